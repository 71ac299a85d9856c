#pragma once

#include "Sources/Device/RecFrame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class IRecDevice;
class Preset;
class FaceSelectVolumeMode;
struct ComplexFrame;

// Watches a depth camera's combined frames before a scan starts: from the
// camera's face tracking (or a fixed rectangle for objects) and the depth
// pixels it finds a box round the subject in camera space (x right, y up,
// z along the view, metres), tells whether enough depth points lie in the
// detection rectangle, and masks the colour pixels whose depth point lies
// in the scan volume for the face volume selection mode.
//
// Frames arrive on the device's stream thread; the status and the box are
// handed to the GUI thread as one copy under a lock. Attach, detach and the
// setters belong to the GUI thread.
class OrbFaceProcessor
{
public:
    enum StatusBit { kFaceFound = 1, kFaceCentred = 2, kEnoughDepth = 4 };
    using Float3 = std::array<float, 3>;

    // The preset is not owned and outlives the processor. The mask goes to
    // `mode` (null: the render record's, while there is one).
    explicit OrbFaceProcessor(const Preset* preset, FaceSelectVolumeMode* mode = nullptr);
    ~OrbFaceProcessor();
    OrbFaceProcessor(const OrbFaceProcessor&) = delete;
    OrbFaceProcessor& operator=(const OrbFaceProcessor&) = delete;

    void AttachDevice(IRecDevice* device);
    void DetachDevice();

    int GetStatus() const;
    Float3 GetBoxMin() const;
    Float3 GetBoxMax() const;
    void SetObjectRect(int mode, float x0, float y0, float x1, float y1);
    void SetVolumeBox(float width, float height, float depth, float nearDistance);
    void SetForced(int forced) { m_forced = forced; }
    float GetMargin() const { return m_margin; }

    void ProcessFrame(const ComplexFrame& frame);

private:
    class ComplexFrameListener;
    struct Box
    {
        Float3 min{0, 0, 0};
        Float3 max{0, 0, 0};
    };

    void StoreStatus(bool found, bool centred, bool ready);
    // Pass 1: the subject box and the depth count; false for a model
    // without a box rule (the stored box is kept).
    bool ComputeBox(const ComplexFrame& frame, const int rect[4], Box& box, bool& ready) const;
    void ComputeMask(const ComplexFrame& frame);

    IRecDevice* m_device = nullptr;
    std::unique_ptr<ComplexFrameListener> m_listener;
    const Preset* m_preset;
    FaceSelectVolumeMode* m_mode;
    mutable std::mutex m_resultLock;
    std::array<std::uint8_t, 3> m_status{0, 0, 0};
    Box m_box;
    float m_fx = 0, m_fy = 0, m_cx = 0, m_cy = 0;
    int m_rectMode = 0;
    float m_objectRect[4] = {0, 0, 0, 0};
    int m_forced = 0;
    float m_margin = 0;
    int m_colourWidth = 0, m_colourHeight = 0, m_depthWidth = 0, m_depthHeight = 0;
    std::vector<std::uint8_t> m_mask;
    Box m_volume;
};
