#pragma once

#include "Sources/Device/CoordinateMapping/StreamCameraParams.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"

#include <QString>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class RecIntelFileDevice;
class OrbFileFusionThread;

// Fuses recorded stream files of the cameras of a multi-camera station into
// one volume: every frame of every file, camera after camera, each camera
// starting from its calibrated pose ("multifusioncalib.xml" pair of its
// serial) on the volume's base camera. Colour shots are taken by rotation
// angle, one face shot from the high camera of the full-body rig, and face
// detection runs on that shot's frame afterwards. Processing runs on a
// worker thread and always ends with event 4.
//
// Calling order: Init (loads the calibration Open needs), Close, Open per
// recording, SetFrameRange, PrepareFrames, CreateVolume, Reset, Start; wait
// for event 4; then mesh creation and texturing. Open, Close, SetFrameRange
// and DeleteRecordedFiles must not run while the worker runs.
class OrbFileFusion : public OrbFusion
{
public:
    OrbFileFusion();
    ~OrbFileFusion() override;

    Kind GetKind() const override { return kFile; }

    // Opens one recording as the next device: paused, not real time, at its
    // first frame after the preset's "FusionStartTime" (milliseconds).
    // False without a calibration store (Init not called) or when the file
    // does not open ("Can't initialize file device"); nothing is added.
    bool Open(const QString& path);
    // Deletes every device and empties the per-device lists.
    void Close();
    // False (nothing stored) for an index outside the devices.
    bool SetFrameRange(int index, int first, int last);
    std::pair<int, int> GetFrameRange(int index) const;
    // Closes the devices, then removes the recordings that could still be
    // opened and lie inside the removable folder (others are kept). True
    // when none was left to remove; otherwise whether every removal
    // succeeded.
    bool DeleteRecordedFiles();
    // Where received recordings live; empty (the default): none is removed.
    void SetRemovableFolder(const QString& folder) { m_removableFolder = folder; }
    QString GetDevicePath(int index) const;

    int GetDeviceCount() const override { return int(m_devices.size()); }
    int32_t GetDeviceKind(int index) const override;
    RecIntelFileDevice* GetDevice(int index) const;
    const std::array<float, 16>& GetBaseTransform() const { return m_baseTransform; }
    const std::array<float, 16>& GetDeviceTransform(int index) const { return m_transforms.at(size_t(index)); }
    const StreamCameraParams& GetColourCamera(int index) const { return m_colourCameras.at(size_t(index)); }
    const StreamCameraParams& GetDepthCamera(int index) const { return m_depthCameras.at(size_t(index)); }
    // The serial the volume was based on by the last CreateVolume.
    const std::string& GetBaseSerial() const { return m_baseSerial; }

    // ---- Session ----
    bool PrepareFrames() override;
    bool CreateVolume() override;
    void Start() override;
    void Stop() override { StopThread(); }
    void Reset(bool clearVolume) override;
    void MakeShot() override {}
    // Waits for a running worker and deletes it.
    void StopThread();

    // ---- The worker's run ----
    bool Process();
    bool ProcessReverse();
    // A shot when the rotation passed the next multiple of `step` degrees;
    // limited: the first crossing only counts and none after a full turn.
    bool GrabShotOnAngle(int device, const uint8_t* pixels, double step, bool limited);
    bool GrabShot(int device, const uint8_t* pixels);

    // ---- Read-outs of the last run ----
    int FramesProcessed() const { return m_framesProcessed; }
    int ShotsGrabbed() const { return m_shotsGrabbed; }
    bool IsFaceDetected() const { return IsFaceShotTaken(); }

protected:
    // The tracker's total rotation in radians (0 without a tracker).
    virtual float TotalRotation() const;

private:
    // Seconds spent seeking and fusing in one run.
    struct Timings
    {
        double playback = 0;
        double fusing = 0;
    };
    bool ProcessDevices(bool reverse, Timings* timings);
    // Per device of a run: the start pose, the cut switch and the first
    // seek; false ("Can't retrieve frame") when the first frame cannot be
    // reached.
    bool BeginDevice(int n);
    // One frame: seek, track (false: "Can't retrieve frame" or "Tracking
    // lost!"). Times add up in timings when given.
    bool FuseFrame(int n, int i, Timings* timings);
    bool IsHighCamera(int n) const;
    void TakeFaceShot(int n, bool angleShotTaken);
    void DetectFace(int device, int frame);

    std::vector<std::unique_ptr<RecIntelFileDevice>> m_devices;
    std::vector<StreamCameraParams> m_colourCameras;
    std::vector<StreamCameraParams> m_depthCameras;
    std::vector<std::array<float, 16>> m_transforms;
    std::vector<std::pair<int, int>> m_ranges;
    std::array<float, 16> m_baseTransform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::string m_baseSerial;
    QString m_removableFolder;
    int m_framesProcessed = 0;
    int m_shotsGrabbed = 0;
    std::unique_ptr<OrbFileFusionThread> m_thread;
};
