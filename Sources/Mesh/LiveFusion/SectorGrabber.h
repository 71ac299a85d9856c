#pragma once

#include "render/timer/PerfTimer.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class OrbFusion;
class FusionPreset;

// 4x4 rotation (column by column) about `axis` through the origin by
// `angle` radians; identity and false when the axis is shorter than 1e-20.
bool RotationAboutAxis(const std::array<float, 3>& axis, float angle, std::array<float, 16>& out);

// Guides a hand-held live scan: target camera poses on a ring (or several
// rings) around the volume centre, then optional targets above the head and
// below the chin. Update, called by the scan screen's timer, aims the next
// target from the fusion's current camera pose, says when the camera is too
// near, too far or off centre, and asks the fusion for a shot once the
// camera has been held at the target long enough. Poses are camera to
// volume: the camera's x, y (up) and z (viewing) axes, then its position.
// GUI thread only.
class SectorGrabber
{
public:
    using Mat4 = std::array<float, 16>;
    using Float3 = std::array<float, 3>;
    enum Hint { kNoHint = 0, kTooNear = 1, kTooFar = 2, kOutOfCentre = 3 };

    // Neither is owned; both outlive the grabber. The clock drives the hold
    // time (null: the monotonic clock).
    SectorGrabber(OrbFusion* fusion, const FusionPreset* preset, std::shared_ptr<vutil::ITimer> clock = nullptr);

    // One ring of targets round `centre`, "SectorGrabberAngle" apart, the last
    // a full turn; head targets for the head angles above 0.
    void Setup(const Float3& centre);
    // `count` rings (count <= 1: Setup); the fused view colours them by
    // height. No head targets are made here.
    void SetupLevels(const Float3& centre, float height, int count);
    void Update();
    void ClearState();

    // Where the camera pose comes from; the fusion's current pose unless
    // replaced.
    void SetPoseSource(std::function<Mat4()> source) { m_poseSource = std::move(source); }

    const Mat4& GetTargetPose() const { return m_targetPose; }
    const Float3& GetArrowOffset() const { return m_arrowOffset; }
    const Float3& GetArrowScale() const { return m_arrowScale; }
    int GetRingCount() const { return m_ringCount; }
    int GetHeadCount() const { return m_headCount; }
    int GetRingIndex() const { return m_ringIndex; }
    int GetHeadIndex() const { return m_headIndex; }
    int GetHint() const { return m_hint; }
    bool IsFinished() const { return m_finished; }
    bool IsHolding() const { return m_holding; }
    const std::vector<float>& GetRingAngles() const { return m_ringAngles; }
    const std::vector<float>& GetHeadAngles() const { return m_headAngles; }
    const std::array<float, 4>& GetLevels() const { return m_levels; }
    int GetLevelCount() const { return m_levelCount; }

private:
    Mat4 CurrentPose() const;
    // The turned pose re-aimed at `lookAt`, keeping its up axis as near as
    // the new viewing axis allows.
    Mat4 Aim(const Mat4& turned, const Float3& lookAt) const;
    bool IsNearTarget(const Mat4& current) const;
    // True when the hold time has passed at the target (a shot is due).
    bool Hold(const Mat4& current);
    void UpdateRing();
    void UpdateHead();
    int RingTargets(float& step) const;

    OrbFusion* m_fusion;
    const FusionPreset* m_preset;
    std::function<Mat4()> m_poseSource;
    bool m_holding = false;
    bool m_finished = false;
    int m_ringIndex = 0;
    int m_headIndex = 0;
    Float3 m_centre{0, 0, 0};
    std::vector<float> m_ringAngles;
    std::vector<float> m_headAngles;
    Mat4 m_targetPose{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int m_ringCount = 0;
    int m_headCount = 0;
    PerfTimer m_holdTimer;
    Float3 m_arrowOffset{0, 0, 0};
    Float3 m_arrowScale{0, 0, 0};
    int m_hint = kNoHint;
    int m_levelCount = 1;
    std::array<float, 4> m_levels{0, 0, 0, 0};
};
