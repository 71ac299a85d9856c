#pragma once

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Device/CoordinateMapping/StreamCameraParams.h"
#include "Sources/Device/RecFrame.h"
#include "render/timer/PerfTimer.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IRecDevice;
struct ComplexFrame;

// The fusion of a live depth scan. Each combined frame of the depth camera
// is tracked and integrated on the stream thread inside the frame callback
// (under the fusion lock); tracking changes become events 1 and 2, and
// colour shots are grabbed by turntable angle (events 0, 9, 10), by the
// manual-turntable rule or by time (event 11). Shots come from the depth
// camera's own colour stream or from an external colour camera calibrated
// against it. Stop sends event 4; mesh creation and texturing follow as for
// every fusion.
//
// Calling order: AddListener, Init (or SetPreset + Initialize), the
// external-colour option, SetDevice, SetColorDevice, PrepareFrames, a volume
// operation (CreateVolume, FitVolumeToDepth, SetVolumeBox, SetVolumeSize),
// Start; MakeShot, Reset and volume operations while running; Stop. Every
// operation belongs to one thread (the GUI thread); frames arrive on the
// devices' threads.
//
// A worker mode (off by default) hands frames through two slots to a
// worker thread that reprocesses its slot without waiting.
class OrbLiveFusion : public OrbFusion
{
public:
    using TimerFactory = std::function<std::shared_ptr<vutil::ITimer>()>;
    // What one tracking step gave: the frame was skipped (no tracker), the
    // track was lost, or it held; with the total rotation in radians.
    struct TrackStep
    {
        enum Result { kSkipped = -1, kLost = 0, kTracked = 1 };
        int result = kSkipped;
        double totalRotation = 0;
    };
    // One frame as the per-frame step reads it.
    struct FrameView
    {
        const std::uint8_t* colour = nullptr;
        size_t colourBytes = 0;
        const std::uint16_t* depth = nullptr;
        size_t depthBytes = 0;
        const std::uint8_t* aux = nullptr; // colour mapped to depth, 4 bytes a depth pixel
        size_t auxBytes = 0;
    };

    // The clocks of the shot timer and the pause handshake come from the
    // factory (null: the monotonic clock).
    explicit OrbLiveFusion(TimerFactory clocks = nullptr);
    ~OrbLiveFusion() override;

    Kind GetKind() const override { return kLive; }

    // ---- Devices ----
    // Keeps the device (not owned; a started fusion holds it until it
    // stops) and reads its colour and depth stream models. Ignored when
    // null.
    void SetDevice(std::weak_ptr<IRecDevice> device);
    void SetColorDevice(std::weak_ptr<IRecDevice> device);
    std::shared_ptr<IRecDevice> GetDevice() const { return m_device.lock(); }
    // 0 the depth camera, 1 the colour camera, else null; null for every
    // index without a depth camera.
    IRecDevice* GetDevice(int index) const;
    int GetDeviceCount() const override;
    bool HasDepthDistortion() const override;
    // 1 while the camera corrects its own lens distortion (its depth
    // frames arrive undistorted, so texturing projects them as a pinhole).
    int DeviceUsesMapperProjection(int index) const override;

    // ---- Switches (before Start) ----
    void SetWorkerMode(bool on) { m_workerMode = on; }
    bool IsWorkerMode() const { return m_workerMode; }
    void SetFaceShotMode(bool on) { m_faceShotMode = on; }
    void SetGrabFaceShot(bool on) { SetFaceShotMode(on); }
    bool IsGrabFaceShot() const { return m_faceShotMode; }

    // The manual turntable, driven by the scan screen.
    void SetManualTurntable(bool on) { m_manualTurntable = on; }
    void SetRotating(bool on) { m_rotating = on; }
    void SetShotArmed(bool on) { m_shotArmed = on; }
    void SetDirectionNegative(bool on) { m_directionNegative = on; }
    void SetDirectionUnknown(bool on) { m_directionUnknown = on; }
    void SetTwoTurnsPassed(bool on) { m_twoTurnsPassed = on; }
    bool IsShotArmed() const { return m_shotArmed; }
    // Back to the first turn of a hand-turned scan: not rotating, no shot
    // due, direction unknown, two turns not passed.
    void ResetManualGrabState();
    // Drops the last shot of a hand-turned scan that was taken out of place,
    // with its count, under the fusion lock.
    void DiscardLastManualShot();
    bool IsTwoTurnsPassed() const { return m_twoTurnsPassed; }

    // ---- Session ----
    // Binds the preset set before (Init). False without one.
    bool Initialize();
    // PrepareFrames under its older name.
    bool Prepare() { return PrepareFrames(); }
    // The frame format of the depth camera's colour and depth frames and
    // the two frame slots. False without a depth camera.
    bool PrepareFrames() override;
    // A tracker for the depth camera (on its calibrated cylinder or in the
    // preset's box). False when the old tracker cannot be released.
    bool CreateVolume() override;
    // Registers the frame callback (and the colour listener); nothing
    // without a depth camera. May be repeated.
    void Start() override;
    // Unregisters the frame callback and sends event 4 (in worker mode the
    // worker sends it as it ends).
    void Stop() override;
    bool IsRunning() const { return m_running; }
    // Clears the tracker (and the volume when asked), the shots and every
    // grabbing counter.
    void Reset(bool clearVolume) override;
    // From the external colour camera when the option is set and one is
    // bound, else from the next tracked frame's colour.
    void MakeShot() override;

    // ---- Volume placement ----
    // Fitted to what stands on the calibrated turntable in the depth frame.
    // False, the old tracker kept, without a cut-data entry for the depth
    // camera, when no depth point lies inside its cylinder, or when the old
    // tracker cannot be released.
    bool FitVolumeToDepth(const RecFrame& depthFrame);
    bool SetVolumeBox(const std::array<float, 3>& min, const std::array<float, 3>& max);
    // sx x sy x sz metres, the camera centred on the front face, `d` before it.
    bool SetVolumeSize(float sx, float sy, float sz, float d);
    // The pause handshake before a tracker goes: waits (33 ms polls, at most
    // 5 s) until the frame callback has dropped a frame. False, the pause
    // request kept, when no frame came.
    bool ReleaseTracker();

    // ---- Frames ----
    void OnComplexFrame(const ComplexFrame& frame);
    // One step of the worker: processes the slot the callback is not
    // writing and flips the slots.
    void ProcessPendingSlot();

    // ---- Read-outs ----
    int GetGrabbedCount() const { return m_grabbedCount; }
    // The colour shots this scan captured. Named apart from the decoded
    // list's GetShotCount(), which the texturing, the repairs and the session
    // files read through the base.
    int GetCapturedShotCount() const { return m_shotCount; }
    int GetDirection() const { return m_direction; }
    bool IsFinished() const { return m_finished; }
    bool IsTracking() const { return m_tracking; }
    bool IsPaused() const { return m_pauseRequested; }
    long long DroppedFrames() const { return m_droppedFrames; }
    long long ProcessedFrames() const { return m_processedFrames; }
    const StreamCameraParams& ColourCalibration() const { return m_colourCalibration; }
    const StreamCameraParams& DepthCalibration() const { return m_depthCalibration; }

protected:
    // One tracking and integration step over the frame; the tracker's
    // unless a test replaces it. Called with the fusion lock held in
    // direct mode.
    virtual TrackStep Track(const FrameView& frame);

private:
    class ComplexFrameListener;
    class ColorFrameFusionListener;
    struct FrameSlot
    {
        std::vector<std::uint8_t> colour;
        std::vector<std::uint16_t> depth;
        std::vector<std::uint8_t> aux;
        size_t colourBytes = 0, depthBytes = 0, auxBytes = 0;
    };

    void ProcessFrame(const FrameView& frame);
    void GrabByAngle(double a);
    void GrabByManualTurn(double a);
    void GrabByTime();
    bool WrongDirection(double a) const;
    void UpdateExtreme(double a);
    void AddFrameShot(const FrameView& frame);
    void AddExternalShot(RecFrame* frame);
    void RecordShotPose();
    void DetachDepthListener();
    void DetachColorListener();
    void WorkerLoop();
    void StopWorker();
    void ReadDepthIntrinsics(float& fx, float& fy, float& cx, float& cy) const;
    void UpdateDeviceKinds();
    // Releases the old tracker and puts the new one in place under the
    // fusion lock; false when the handshake fails.
    bool ReplaceTracker(const std::function<bool()>& build);
    // A new tracker over the layout with the depth camera's fx, fy, cx, cy;
    // false when its volume does not fit the device.
    bool BuildTracker(const volumeplacement::Layout& layout, const std::array<float, 4>& intrinsics);
    FrameView SlotView(const FrameSlot& slot) const;
    std::unique_ptr<PerfTimer> NewTimer() const;

    TimerFactory m_clocks;
    std::weak_ptr<IRecDevice> m_device;
    std::weak_ptr<IRecDevice> m_colorDevice;
    // Held while started: the listeners live on these devices.
    std::shared_ptr<IRecDevice> m_listenedDevice;
    std::shared_ptr<IRecDevice> m_listenedColorDevice;
    int m_grabbedCount = 0;
    int m_direction = 0;
    double m_extremeAngle = 0;
    std::atomic<int> m_shotCount{0};
    bool m_wrongDirection = false;
    bool m_finished = false;
    std::mutex m_handOffLock;
    FrameSlot m_slots[2];
    int m_slotIndex = 0;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_pauseRequested{false};
    std::atomic<bool> m_pauseAcknowledged{false};
    int m_distortionsOption = 0;
    std::unique_ptr<ComplexFrameListener> m_complexListener;
    std::unique_ptr<ColorFrameFusionListener> m_colorListener;
    std::atomic<bool> m_tracking{true};
    std::atomic<bool> m_rotating{false};
    std::atomic<bool> m_shotArmed{true};
    std::atomic<bool> m_manualTurntable{false};
    std::atomic<bool> m_directionNegative{false};
    std::atomic<bool> m_directionUnknown{true};
    std::atomic<bool> m_twoTurnsPassed{false};
    std::atomic<bool> m_shotRequest{false};
    std::atomic<bool> m_shotPoseRecorded{false};
    std::mutex m_shotPoseLock;
    std::array<float, 16> m_shotPose{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool m_workerMode = false;
    StreamCameraParams m_colourCalibration;
    StreamCameraParams m_depthCalibration;
    std::unique_ptr<PerfTimer> m_shotTimer;
    bool m_faceShotMode = false;
    std::atomic<bool> m_running{false};
    std::atomic<long long> m_droppedFrames{0};
    std::atomic<long long> m_processedFrames{0};
    // The worker: its thread, stop flag, and a lock it holds while it
    // processes a slot, so a tracker replacement waits until it is idle.
    std::thread m_worker;
    std::atomic<bool> m_workerStop{false};
    std::mutex m_workerBusy;
};
