#pragma once

#include "Sources/Device/Canon/Commands/CommandProcessor.h"
#include "Sources/Device/Canon/Controller/CallbackSlot.h"
#include "Sources/Device/IColorDeviceProperties.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vstreams {
class ITempFolder;
}

namespace canon {

// The program's handle on one connected camera: turns requests into queued
// commands, keeps the session, live-view and recording state, and turns
// command reports and camera events into the owner's callbacks. Callbacks
// from command reports run on the camera's command thread; those from
// camera events on the thread that pumps the SDK's events.
class CameraController
{
public:
    // camera may be null: the controller is then unavailable. It takes the
    // camera reference and releases it when destroyed.
    CameraController(sdk::IEds& eds, sdk::EdsRef camera);
    ~CameraController();
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    static constexpr int kCameraSession = 1;
    static constexpr int kHostSession = 2;

    bool OpenSession(int mode);
    bool OpenHostSession() { return OpenSession(kHostSession); }
    bool OpenCameraSession() { return OpenSession(kCameraSession); }
    bool CloseSession();
    bool StartLiveView();
    // Whether live view was running.
    bool StopLiveView();
    void RequestLiveViewImage();
    bool StartRecording();
    bool StopRecording();
    void TakePicture();

    void SetValue(int kind, int value);
    int GetValue(int kind) const;
    ColorDevicePropertyDesc GetValueDesc(int kind) const;

    bool IsAvailable() const { return m_available.load(); }
    bool IsSessionOpen() const { return m_sessionOpen.load(); }
    bool IsLiveViewRunning() const { return m_liveViewRunning.load(); }
    bool IsRecording() const { return m_recording.load(); }
    bool IsMovieMode() const;
    std::string GetProductName() const;
    std::string GetBodyId() const;

    // Where pictures and videos are downloaded.
    void SetTempFolder(std::shared_ptr<vstreams::ITempFolder> folder);

    void SetShutdownCallback(std::function<void()> callback, const void* owner = nullptr);
    void SetRecordingFailedCallback(std::function<void()> callback, const void* owner = nullptr);
    void SetTakePictureFailedCallback(std::function<void()> callback, const void* owner = nullptr);
    void SetDownloadStartedCallback(std::function<void()> callback, const void* owner = nullptr);
    void SetPictureDataCallback(std::function<void(const std::vector<uint8_t>&)> callback,
                                const void* owner = nullptr);
    void SetLiveViewImageCallback(std::function<void(const std::vector<uint8_t>&)> callback,
                                  const void* owner = nullptr);
    void SetFileReceivedCallback(std::function<void(const QString&)> callback, const void* owner = nullptr);
    // owner tags a callback so that ReleaseCallbacksOf the same owner
    // removes it, and only while nobody has replaced it since.
    void SetValueChangedCallback(IColorDeviceProperties::ValueChangedCallback callback, const void* owner = nullptr);
    void SetDescChangedCallback(IColorDeviceProperties::DescChangedCallback callback, const void* owner = nullptr);
    // Empties every callback that owner installed and still holds its slot.
    void ReleaseCallbacksOf(const void* owner);
    void SetDownloadProgressCallback(std::function<void(uint32_t)> callback, const void* owner = nullptr);

    // Logs a camera error and, for errors that mean the camera is gone or
    // its card is unusable, marks it unavailable and tells the user.
    void ReportError(const std::string& name, int32_t code, bool critical);

    // For tests and the device: the parts the controller drives.
    CameraModel& Model() const { return *m_model; }
    CommandProcessor& Processor() const { return *m_processor; }
    EventProcessing& Events() const { return *m_events; }

private:
    void Identify();
    void InstallHandlers();
    std::string DownloadFolder() const;
    void OnItem(sdk::EdsRef item, bool video);
    void OnPropertyChanged(uint32_t id);
    void OnPropertyRead(uint32_t id);
    void OnPropertyDescRead(uint32_t id);
    void OnCommandSucceeded(CommandType type);
    void OnCommandFailed(CommandType type);
    void OnFileReceived();

    sdk::IEds& m_eds;
    sdk::EdsRef m_camera;
    std::shared_ptr<CameraModel> m_model;
    std::shared_ptr<EventProcessing> m_events;
    std::unique_ptr<CommandProcessor> m_processor;

    CallbackSlot<> m_shutdown;
    CallbackSlot<> m_recordingFailed;
    CallbackSlot<> m_takePictureFailed;
    CallbackSlot<> m_downloadStarted;
    CallbackSlot<const std::vector<uint8_t>&> m_pictureData;
    CallbackSlot<const std::vector<uint8_t>&> m_liveViewImage;
    CallbackSlot<const QString&> m_fileReceived;
    CallbackSlot<ColorDeviceProperty, long> m_valueChanged;
    CallbackSlot<ColorDeviceProperty, ColorDevicePropertyDesc> m_descChanged;
    CallbackSlot<uint32_t> m_downloadProgress;

    std::atomic<bool> m_sessionRequested{false};
    std::atomic<bool> m_sessionOpen{false};
    std::atomic<bool> m_recording{false};
    std::atomic<bool> m_liveViewRequested{false};
    std::atomic<bool> m_liveViewRunning{false};
    std::atomic<bool> m_available{false};
    std::atomic<int> m_sessionMode{0};

    mutable std::mutex m_folderMutex;
    std::shared_ptr<vstreams::ITempFolder> m_tempFolder;
};

} // namespace canon
