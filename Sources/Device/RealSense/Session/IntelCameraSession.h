#pragma once

#include "Sources/Device/RealSense/Samples/IntelSampleBuffers.h"
#include "Sources/Device/RealSense/Simulated/PXCCapture.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PXCSession;
class PXCSenseManager;
class PXCProjection;
class IntelSegmentation;
class IntelStreamPipeline;
class FaceTrackingModule;
class IntelRestarter;
class IntelCameraSession;
namespace inteldeviceparameter {
class ParameterRegistry;
}

// Told on the sensor thread after every processed frame, with the session's
// buffers freshly filled.
class IIntelFrameListener
{
public:
    virtual void OnIntelFrame(IntelCameraSession* session) = 0;

protected:
    ~IIntelFrameListener() = default;
};

// The connection to one Intel depth camera through the RealSense SDK: the
// session, the camera chosen among those connected, its capture module and
// capture device, and the camera's name and serial.
class IntelCameraSession
{
public:
    // Mode bits.
    enum Mode : int { FaceTracking = 1, Segmentation3D = 2, BackgroundReplacement = 4 };

    // One camera of a supported model as the SDK lists it.
    struct Candidate
    {
        int implementation = -1; // implementation identifier of its capture module
        int deviceIndex = -1;    // index within that module
        int model = 0;
    };

    IntelCameraSession();
    ~IntelCameraSession();
    IntelCameraSession(const IntelCameraSession&) = delete;
    IntelCameraSession& operator=(const IntelCameraSession&) = delete;

    // Opens the SDK session and picks a camera. False without an SDK runtime
    // or without a camera of a supported model.
    bool Init();

    // Starts the pipeline of the current modes, reads the calibration,
    // starts the sensor thread and pushes the model parameters.
    bool StartStreaming();
    // After a stop: sizes recomputed, then as StartStreaming, then the
    // R200 stereo thresholds pushed again (a restarted matcher forgets them).
    bool ResumeStreaming();
    // Stops the sensor thread and the pipeline and frees the buffers and the
    // capture device. Always true.
    bool StopStreaming();
    // One pipeline step; false when not streaming or when the sensor is lost
    // (a restart is then queued).
    bool ProcessFrame();

    // Mode bits on and off, with a stop and a resume; refused when a bit is
    // already on (off), and segmentation on an R200.
    bool EnableModes(int bits);
    bool DisableModes(int bits);
    bool IsModeEnabled(int bits) const { return (m_modes & bits) == bits; }

    bool IsStreaming() const { return m_streaming; }
    void SetStreamingFlag(bool on) { m_streaming = on; }
    bool IsRestartPending() const { return m_restartPending; }
    void SetRestartPending(bool on);
    IntelRestarter* Restarter() const { return m_restarter.get(); }

    void AddFrameListener(IIntelFrameListener* listener);
    void RemoveFrameListener(IIntelFrameListener* listener);
    void ClearFrameListeners();

    IntelSampleBuffers& Buffers() { return m_buffers; }
    PXCSenseManager* SenseManager() const { return m_senseManager; }
    IntelSegmentation* Segmentation() const { return m_segmentation.get(); }
    // The face questions; zeros and false unless face tracking is on.
    FaceTrackingModule* FaceModule() const;
    // Colour and depth calibration as read at the stream start.
    void GetColorIntrinsics(float* fx, float* fy, float* cx, float* cy) const;
    void GetDepthIntrinsics(float* fx, float* fy, float* cx, float* cy) const;

    // Lists the connected cameras of a supported model, chooses one (see the
    // source) and creates its device; answers how many were listed.
    int EnumerateDevices();
    // Recreates the capture device from the chosen identifiers when there is
    // none; true when one exists.
    bool EnsureDevice();

    // The camera's option registry; null before Init.
    inteldeviceparameter::ParameterRegistry* Registry() const { return m_registry.get(); }
    // The depth stream's lens coefficients k1, k2, p1, p2, k3 through
    // librealsense; false (and zeros) when it has none for this camera.
    bool QueryDepthDistortion(float coefficients[5]) const;

    // The SDK model code of the capture device, 0 without one.
    int GetModel() const;
    // "F200", "R200", "SR300", else (and without a device) "Unknown".
    const char* GetModelName() const;
    const std::string& Serial() const { return m_serial; }
    const std::string& Name() const { return m_name; }
    // Reads the device information again into the serial and name texts.
    void RefreshSerial();

    // The R200 stereo thresholds through the DS camera library; false
    // without a capture device.
    bool PushDepthControl();

    const Candidate& Chosen() const { return m_chosen; }
    PXCCapture::Device* CaptureDevice() const { return m_device; }

    // Which candidate the session takes: the last of the configured model,
    // else the last R200, else the last SR300, else the last F200; -1 for an
    // empty list.
    static int ChooseCandidate(const std::vector<Candidate>& candidates, const std::string& configuredModel);
    static bool IsSupportedModel(int model);

private:
    void CreateDevice(int implementation, int deviceIndex);
    void ReleaseDevice();
    bool StartPipeline();
    void StartSensorThread();
    void StopSensorThread();
    void SensorLoop();
    void RefreshSizes();

    PXCSenseManager* m_senseManager = nullptr;
    PXCProjection* m_projection = nullptr;
    float m_colourIntrinsics[4] = {0, 0, 0, 0};
    float m_depthIntrinsics[4] = {0, 0, 0, 0};
    int m_modes = 0;
    std::atomic<bool> m_streaming{false};
    std::atomic<bool> m_restartPending{false};
    std::unique_ptr<IntelSegmentation> m_segmentation;
    std::unique_ptr<IntelStreamPipeline> m_pipeline;
    std::shared_ptr<inteldeviceparameter::ParameterRegistry> m_registry;
    std::unique_ptr<FaceTrackingModule> m_face;
    std::unique_ptr<IntelRestarter> m_restarter;
    IntelSampleBuffers m_buffers;

    // The sensor thread sleeps on m_wake while there is nothing to do.
    std::thread m_sensorThread;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_stopSensor = false;
    std::mutex m_frameStepMutex;

    std::mutex m_listenersMutex;
    std::vector<IIntelFrameListener*> m_listeners;

    PXCSession* m_session = nullptr;
    PXCCapture* m_capture = nullptr;
    PXCCapture::Device* m_device = nullptr;
    Candidate m_chosen;
    std::string m_serial;
    std::string m_name;
};
