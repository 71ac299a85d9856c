#pragma once

#include "Sources/Device/Canon/Controller/CanonDeviceProperties.h"
#include "Sources/Device/IColorDeviceObservable.h"
#include "Sources/Device/IRecColorDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/Observers/ThreadSafeObserver.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace canon {
class CameraController;
class RetrieveLiveViewThread;
} // namespace canon

namespace vstreams {
class ITempFolder;
}

// The capture device of one connected Canon camera (kind 2). Requests go to
// the camera's controller, which only queues commands; the controller's
// reports become observer calls, live-view JPEGs become colour frames, and
// after a shot kept on the camera or a video the device waits for the
// downloaded file (30 s, restarted by every progress report). Must be owned
// by a shared pointer: live view holds a weak reference to it.
class RecCanonDevice : public IRecColorDevice, public std::enable_shared_from_this<RecCanonDevice>
{
public:
    // Whole seconds of a steady clock; the file wait counts down with it.
    using SecondsClock = std::function<int64_t()>;

    static constexpr int64_t kFileWaitSeconds = 30;

    // controller may be null: the device then does nothing. The controller
    // belongs to the manager and must outlive the device. An empty clock is
    // the steady clock.
    explicit RecCanonDevice(canon::CameraController* controller, SecondsClock clock = {});
    ~RecCanonDevice() override;
    RecCanonDevice(const RecCanonDevice&) = delete;
    RecCanonDevice& operator=(const RecCanonDevice&) = delete;

    // Starting listening opens a host session; ending it closes the session.
    bool StartListen() override;
    bool EndListen() override;
    RecFrame* GetColorFrame() override { return &m_colorFrame; }
    // Never filled.
    RecFrame* GetDepthFrame() override { return &m_depthFrame; }
    int GetColorResolution() override { return m_mode; }
    const RecDeviceInfo* GetDeviceInfo() const override { return &m_info; }
    RecDeviceInfo* GetDeviceInfo() override { return &m_info; }
    bool IsListening() override { return m_started.load(); }
    RecFrame* GetFrame(int streamType) override;
    bool StartStream(int streamType) override;
    bool IsStreamStarted(int streamType) override;
    bool StopStream(int streamType) override;
    void SetEmitterEnabled(bool) override {}
    bool IsEmitterEnabled() override { return false; }
    void SetEmitterAllowed(bool) override {}
    bool IsEmitterAllowed() override { return false; }
    void RequestNextFrame() override {}
    bool SetParameter(int, int) override { return false; }
    bool SetParameterTransient(int, int) override { return false; }
    void GetIntrinsic(int, float*) override {}
    int GetParameter(int) override { return 0; }
    void SaveIntrinsicsToConfig() override {}
    bool IsDistortionCorrectionOn() override { return false; }
    void SetTempFolder(std::shared_ptr<vstreams::ITempFolder> folder) override;

    bool TakePicture() override;
    void OpenSession() override;
    void CloseSession() override;
    bool IsSessionOpened() override;
    bool IsMovieMode() override;
    // Live view with pictures sent to the computer (a host session).
    bool StartLiveView() override;
    bool StartLiveViewToCamera() override;
    void StopLiveView() override;
    // True pauses the live-view requests, false resumes them.
    void PauseLiveView(bool paused) override;
    bool StartVideoRecording() override;
    // Stops the recording on a thread of its own and waits for the video
    // file; may wait for a file wait still running (up to its countdown).
    void StopVideoRecording() override;
    bool IsVideoRecording() override;
    void AddObserver(std::shared_ptr<IColorDeviceObservable> observer) override;
    void RemoveObserver(std::shared_ptr<IColorDeviceObservable> observer) override;
    IColorDeviceProperties* GetProperties() override { return &m_properties; }
    canon::CanonDeviceProperties& CanonProperties() { return m_properties; }
    // Queues one live-view download while live view is on.
    bool RequestLiveViewImage() override;
    // Seconds the file wait has left (0 when none was started).
    int64_t FileWaitCountdown() const { return m_countdown.load(); }

protected:
    bool OpenImpl(bool flagA, bool flagB, int mode) override;
    // Stops live view, waiting for a live-view step under way, and ends the
    // session: once closed, the device no longer calls its controller from
    // another thread.
    void CloseImpl() override;

private:
    void InstallCallbacks();
    bool StartLiveViewWith(bool toCamera);
    void OnLiveViewImage(const std::vector<uint8_t>& jpeg);
    void OnPictureData(const std::vector<uint8_t>& jpeg);
    void OnFileReceived(const QString& path);
    // Blocks until a file wait or stop-recording thread still running ends.
    void JoinWorker();
    void StartFileWait(int64_t seconds);
    void RunFileWait(int64_t start);
    void ClearPendingName();

    std::unique_ptr<canon::RetrieveLiveViewThread> m_liveView;
    canon::CanonDeviceProperties m_properties;
    int m_mode = 0;
    RecFrame m_colorFrame;
    RecFrame m_depthFrame;
    RecDeviceInfo m_info;
    canon::CameraController* m_controller;
    vutil::ThreadSafeObserver<IColorDeviceObservable> m_observers;
    std::thread m_worker;
    QString m_pendingName;
    std::atomic<int64_t> m_countdown{0};
    std::mutex m_nameMutex;
    std::mutex m_waitMutex;
    SecondsClock m_clock;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_colorStream{false};
    std::atomic<bool> m_saveToCamera{false};
    std::atomic<bool> m_liveViewOn{false};
};
