#pragma once

#include "Sources/Device/DeviceWorker.h"
#include "Sources/Device/IRecDeviceImpl.h"
#include "Sources/Device/RecFrame.h"

#include <atomic>
#include <memory>
#include <mutex>

class RecTimeline;
class RecWebDevice;
class WebCameraEntry;

// The webcam device's producer: while the device is open it publishes each
// new camera image (or the recorded picture) into the colour frame, every
// 30 ms, on its own thread.
class WebWorkerEmiters : public DeviceWorker
{
public:
    explicit WebWorkerEmiters(RecWebDevice& device)
        : m_device(device)
    {
    }

protected:
    std::chrono::milliseconds Pass() override;

private:
    RecWebDevice& m_device;
};

// A webcam as a colour device of kind 6 (Web), bound to a camera entry it
// shares with the WebManager (a device may outlive the manager that made
// it, as when the cameras are listed again); or a device replaying the colour picture of a recorded
// timeline's first frame set. Images flow whenever the device is open,
// whatever StartListen and StartStream were told.
class RecWebDevice : public IRecDeviceImpl
{
public:
    explicit RecWebDevice(std::shared_ptr<WebCameraEntry> entry);
    // The recorded form: the info is copied as given (kind included); the
    // timeline is not owned and must outlive the device. A timeline without
    // frame sets gives a device that publishes nothing (logged).
    RecWebDevice(const RecTimeline* timeline, const RecDeviceInfo& info, int width, int height);
    ~RecWebDevice() override;

    bool StartListen() override;
    bool EndListen() override;
    RecFrame* GetColorFrame() override { return &m_colorFrame; }
    RecFrame* GetDepthFrame() override { return &m_depthFrame; }
    int GetColorResolution() override { return 0; }
    const RecDeviceInfo* GetDeviceInfo() const override { return &m_info; }
    RecDeviceInfo* GetDeviceInfo() override { return &m_info; }
    bool IsListening() override { return m_listening; }
    RecFrame* GetFrame(int streamType) override;
    bool StartStream(int streamType) override;
    bool IsStreamStarted(int streamType) override;
    bool StopStream(int streamType) override;
    void SetEmitterEnabled(bool) override {}
    bool IsEmitterEnabled() override { return false; }
    void SetEmitterAllowed(bool) override {}
    bool IsEmitterAllowed() override { return false; }
    void RequestNextFrame() override {}
    bool SetParameter(int, int) override { return true; }
    bool SetParameterTransient(int, int) override { return true; }
    void GetIntrinsic(int, float*) override {}
    int GetParameter(int) override { return 0; }
    void SaveIntrinsicsToConfig() override {}
    bool IsDistortionCorrectionOn() override { return false; }

protected:
    bool OpenImpl(bool flagA, bool flagB, int colorResolution) override;
    void CloseImpl() override;

private:
    friend class WebWorkerEmiters;
    // One publication pass of the worker.
    void PublishOnce();

    RecFrame m_colorFrame;
    RecFrame m_depthFrame;
    RecDeviceInfo m_info;
    std::shared_ptr<WebCameraEntry> m_entry;
    const RecTimeline* m_recorded = nullptr;
    std::atomic<bool> m_colorOn{false};
    std::atomic<bool> m_listening{false};
    // Keeps CloseImpl's listener clearing apart from a publication.
    std::mutex m_frameMutex;
    std::unique_ptr<WebWorkerEmiters> m_worker;
};
