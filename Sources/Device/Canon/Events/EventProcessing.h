#pragma once

#include "Sources/Device/Canon/Events/CommandType.h"
#include "Sources/Device/Canon/Events/EventThread.h"
#include "Sources/Device/Canon/Sdk/IEds.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>

namespace canon {

// One camera's event hub: the SDK's callbacks and the commands' reports
// reach the handlers the camera controller installs. A handler runs on the
// thread that raises its event, under its slot's shared lock, so replacing
// or clearing a slot waits for the calls running in it.
class EventProcessing
{
public:
    enum Event : int32_t
    {
        kPictureItem = 0,
        kVideoItem = 1,
        kPropertyChanged = 2,
        kPropertyDescChanged = 3,
        kShutdown = 4,
        kPictureBytesReady = 5,
        kLiveViewImageReady = 6,
        kFileReceived = 7,
        kDownloadStarted = 8,
        kDownloadProgress = 9,
        kPropertyRead = 11,
        kPropertyDescRead = 12,
        kCommandSucceeded = 13,
        kCommandFailed = 14,
    };

    using ItemHandler = std::function<void(sdk::EdsRef item)>;
    using IdHandler = std::function<void(uint32_t)>;
    using SignalHandler = std::function<void()>;
    using CommandHandler = std::function<void(CommandType)>;
    using ErrorHandler = std::function<void(const std::string& text, int32_t code, bool critical)>;

    explicit EventProcessing(sdk::IEds& eds);
    ~EventProcessing();
    EventProcessing(const EventProcessing&) = delete;
    EventProcessing& operator=(const EventProcessing&) = delete;

    // An item handed to PictureItem or VideoItem belongs to the handler,
    // which releases it.
    void SetPictureItemHandler(ItemHandler handler);
    void SetVideoItemHandler(ItemHandler handler);
    void SetPropertyChangedHandler(IdHandler handler);
    void SetPropertyDescChangedHandler(IdHandler handler);
    void SetShutdownHandler(SignalHandler handler);
    void SetPictureBytesReadyHandler(SignalHandler handler);
    void SetLiveViewImageReadyHandler(SignalHandler handler);
    void SetFileReceivedHandler(SignalHandler handler);
    void SetDownloadStartedHandler(SignalHandler handler);
    void SetDownloadProgressHandler(IdHandler handler);
    void SetPropertyReadHandler(IdHandler handler);
    void SetPropertyDescReadHandler(IdHandler handler);
    void SetCommandSucceededHandler(CommandHandler handler);
    void SetCommandFailedHandler(CommandHandler handler);
    void SetErrorHandler(ErrorHandler handler);

    // Calls the event's slot on this thread. Items (0, 1) pass only when
    // not null; numbers without a slot (10, above 14) do nothing. Returns
    // whether a handler ran.
    bool Dispatch(int32_t event, uintptr_t argument = 0);
    // Reports through Error (the text, a code, whether it is critical).
    void ReportError(const std::string& text, int32_t code, bool critical);

    // Registers the property, object and state callbacks for camera,
    // stopping at the first failure, which goes to Error as critical. The
    // pump then also delivers this camera's SDK events.
    bool ConnectCameraEvents(sdk::EdsRef camera);

    void StartPump();
    void StopPump();
    bool IsPumpRunning() const { return m_thread->IsRunning(); }
    int PumpStartCount() const { return m_thread->StartCount(); }

    // Stops the pump and empties every slot.
    void ClearHandlers();

    // The SDK callbacks; context is the EventProcessing. Without one they
    // answer 1.
    static sdk::EdsError OnPropertyEvent(uint32_t event, uint32_t id, uint32_t parameter, void* context);
    static sdk::EdsError OnObjectEvent(uint32_t event, sdk::EdsRef item, void* context);
    static sdk::EdsError OnStateEvent(uint32_t event, uint32_t parameter, void* context);

    struct Slots;

private:
    sdk::IEds& m_eds;
    std::atomic<sdk::EdsRef> m_camera{nullptr};
    std::unique_ptr<Slots> m_slots;
    std::unique_ptr<canonevents::EventThread> m_thread;
};

} // namespace canon
