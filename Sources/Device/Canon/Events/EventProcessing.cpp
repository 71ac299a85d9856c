/*
 * Routes camera events to replaceable handlers, each kept in a slot with its own reader-writer
 * lock. The SDK calls the three static callbacks with the object as context; they translate SDK
 * event codes into slot numbers and pass them to Dispatch, which is also open to direct calls. The
 * pump thread polls the SDK for the connected camera, and the camera handle is atomic because that
 * thread reads it while ConnectCameraEvents may store it. Clearing and destruction stop the pump
 * before the slots are emptied.
 */
#include "Sources/Device/Canon/Events/EventProcessing.h"

#include <mutex>
#include <utility>

namespace canon {

namespace {

// Shared locking lets several threads run the same handler at once, so a handler must tolerate
// overlapping calls. It must not call Set on its own slot: the exclusive lock would wait for the
// shared one its own thread holds.
template <typename Function>
struct Slot
{
    Function function;
    mutable std::shared_timed_mutex lock;

    void Set(Function replacement)
    {
        std::unique_lock<std::shared_timed_mutex> exclusive(lock);
        function = std::move(replacement);
    }
    template <typename... Args>
    bool Call(Args&&... args) const
    {
        std::shared_lock<std::shared_timed_mutex> shared(lock);
        // The test and the call happen under one lock, so Set cannot empty the function between
        // them.
        if (!function)
            return false;
        function(std::forward<Args>(args)...);
        return true;
    }
    bool IsSet() const
    {
        std::shared_lock<std::shared_timed_mutex> shared(lock);
        return static_cast<bool>(function);
    }
};

} // namespace

// With a lock per slot, replacing one handler waits only for calls in that slot: a new shutdown
// handler can go in while a picture handler is still busy.
struct EventProcessing::Slots
{
    Slot<ItemHandler> pictureItem;
    Slot<ItemHandler> videoItem;
    Slot<IdHandler> propertyChanged;
    Slot<IdHandler> propertyDescChanged;
    Slot<SignalHandler> shutdown;
    Slot<SignalHandler> pictureBytesReady;
    Slot<SignalHandler> liveViewImageReady;
    Slot<SignalHandler> fileReceived;
    Slot<SignalHandler> downloadStarted;
    Slot<IdHandler> downloadProgress;
    Slot<IdHandler> propertyRead;
    Slot<IdHandler> propertyDescRead;
    Slot<CommandHandler> commandSucceeded;
    Slot<CommandHandler> commandFailed;
    Slot<ErrorHandler> error;
};

EventProcessing::EventProcessing(sdk::IEds& eds)
    : m_eds(eds), m_slots(std::make_unique<Slots>()), m_thread(std::make_unique<canonevents::EventThread>([this] {
          // Read once, so that the check and GetEvent use the same handle. It is null until
          // ConnectCameraEvents succeeds, and until then the turn does nothing.
          if (sdk::EdsRef camera = m_camera.load())
              m_eds.GetEvent(camera);
      }))
{
}

// The pump's turn captures this, so its thread is stopped and destroyed while the slots and the
// camera handle still exist. ClearHandlers has already stopped it, which makes the second Stop
// return at once.
EventProcessing::~EventProcessing()
{
    ClearHandlers();
    m_thread->Stop();
    m_thread.reset();
}

void EventProcessing::SetPictureItemHandler(ItemHandler handler) { m_slots->pictureItem.Set(std::move(handler)); }
void EventProcessing::SetVideoItemHandler(ItemHandler handler) { m_slots->videoItem.Set(std::move(handler)); }
void EventProcessing::SetPropertyChangedHandler(IdHandler handler) { m_slots->propertyChanged.Set(std::move(handler)); }
void EventProcessing::SetPropertyDescChangedHandler(IdHandler handler)
{
    m_slots->propertyDescChanged.Set(std::move(handler));
}
void EventProcessing::SetShutdownHandler(SignalHandler handler) { m_slots->shutdown.Set(std::move(handler)); }
void EventProcessing::SetPictureBytesReadyHandler(SignalHandler handler)
{
    m_slots->pictureBytesReady.Set(std::move(handler));
}
void EventProcessing::SetLiveViewImageReadyHandler(SignalHandler handler)
{
    m_slots->liveViewImageReady.Set(std::move(handler));
}
void EventProcessing::SetFileReceivedHandler(SignalHandler handler) { m_slots->fileReceived.Set(std::move(handler)); }
void EventProcessing::SetDownloadStartedHandler(SignalHandler handler)
{
    m_slots->downloadStarted.Set(std::move(handler));
}
void EventProcessing::SetDownloadProgressHandler(IdHandler handler)
{
    m_slots->downloadProgress.Set(std::move(handler));
}
void EventProcessing::SetPropertyReadHandler(IdHandler handler) { m_slots->propertyRead.Set(std::move(handler)); }
void EventProcessing::SetPropertyDescReadHandler(IdHandler handler)
{
    m_slots->propertyDescRead.Set(std::move(handler));
}
void EventProcessing::SetCommandSucceededHandler(CommandHandler handler)
{
    m_slots->commandSucceeded.Set(std::move(handler));
}
void EventProcessing::SetCommandFailedHandler(CommandHandler handler)
{
    m_slots->commandFailed.Set(std::move(handler));
}
void EventProcessing::SetErrorHandler(ErrorHandler handler) { m_slots->error.Set(std::move(handler)); }

// The argument is read in the form its event needs: a number, an item handle or a command code. A
// false result matters for items, since OnObjectEvent then still has to release the handle;
// kPictureItem with argument 0 gives false without looking at the slot.
bool EventProcessing::Dispatch(int32_t event, uintptr_t argument)
{
    const uint32_t number = static_cast<uint32_t>(argument);
    const auto item = reinterpret_cast<sdk::EdsRef>(argument);
    const auto command = static_cast<CommandType>(static_cast<int32_t>(argument));
    switch (event) {
    case kPictureItem: return item && m_slots->pictureItem.Call(item);
    case kVideoItem: return item && m_slots->videoItem.Call(item);
    case kPropertyChanged: return m_slots->propertyChanged.Call(number);
    case kPropertyDescChanged: return m_slots->propertyDescChanged.Call(number);
    case kShutdown: return m_slots->shutdown.Call();
    case kPictureBytesReady: return m_slots->pictureBytesReady.Call();
    case kLiveViewImageReady: return m_slots->liveViewImageReady.Call();
    case kFileReceived: return m_slots->fileReceived.Call();
    case kDownloadStarted: return m_slots->downloadStarted.Call();
    case kDownloadProgress: return m_slots->downloadProgress.Call(number);
    case kPropertyRead: return m_slots->propertyRead.Call(number);
    case kPropertyDescRead: return m_slots->propertyDescRead.Call(number);
    case kCommandSucceeded: return m_slots->commandSucceeded.Call(command);
    case kCommandFailed: return m_slots->commandFailed.Call(command);
    default: return false;
    }
}

// With an empty error slot the report is dropped, and the caller is not told.
void EventProcessing::ReportError(const std::string& text, int32_t code, bool critical)
{
    m_slots->error.Call(text, code, critical);
}

// Each registration runs only if the one before returned kOk, so code ends up holding the first
// failure. A null camera returns false without a report.
bool EventProcessing::ConnectCameraEvents(sdk::EdsRef camera)
{
    if (!camera)
        return false;
    sdk::EdsError code = m_eds.SetPropertyEventHandler(camera, sdk::event::kPropertyAll, OnPropertyEvent, this);
    if (code == sdk::code::kOk)
        code = m_eds.SetObjectEventHandler(camera, sdk::event::kObjectAll, OnObjectEvent, this);
    if (code == sdk::code::kOk)
        code = m_eds.SetCameraStateEventHandler(camera, sdk::event::kStateAll, OnStateEvent, this);
    if (code != sdk::code::kOk) {
        ReportError("Canon: Couldn't connect event listeners to Canon device", static_cast<int32_t>(code), true);
        return false;
    }
    // Stored last, so the pump asks for this camera's events only once all three callbacks are in
    // place.
    m_camera = camera;
    return true;
}

void EventProcessing::StartPump()
{
    m_thread->Start();
}

void EventProcessing::StopPump()
{
    m_thread->Stop();
}

// The pump goes first, so its thread raises no event while the slots are emptied one by one.
// Afterwards Dispatch returns false and ReportError stays silent until new handlers are set.
void EventProcessing::ClearHandlers()
{
    StopPump();
    m_slots->pictureItem.Set(nullptr);
    m_slots->videoItem.Set(nullptr);
    m_slots->propertyChanged.Set(nullptr);
    m_slots->propertyDescChanged.Set(nullptr);
    m_slots->shutdown.Set(nullptr);
    m_slots->pictureBytesReady.Set(nullptr);
    m_slots->liveViewImageReady.Set(nullptr);
    m_slots->fileReceived.Set(nullptr);
    m_slots->downloadStarted.Set(nullptr);
    m_slots->downloadProgress.Set(nullptr);
    m_slots->propertyRead.Set(nullptr);
    m_slots->propertyDescRead.Set(nullptr);
    m_slots->commandSucceeded.Set(nullptr);
    m_slots->commandFailed.Set(nullptr);
    m_slots->error.Set(nullptr);
}

// The id passes through Dispatch's uintptr_t argument and is cut back to the same 32 bits there.
// Other property events are ignored and answered with 0.
sdk::EdsError EventProcessing::OnPropertyEvent(uint32_t event, uint32_t id, uint32_t, void* context)
{
    auto* self = static_cast<EventProcessing*>(context);
    if (!self)
        return 1;
    if (event == sdk::event::kPropertyChanged)
        self->Dispatch(kPropertyChanged, id);
    else if (event == sdk::event::kPropertyDescChanged)
        self->Dispatch(kPropertyDescChanged, id);
    return 0;
}

sdk::EdsError EventProcessing::OnObjectEvent(uint32_t event, sdk::EdsRef item, void* context)
{
    auto* self = static_cast<EventProcessing*>(context);
    if (!self)
        return 1;
    if (!item)
        return 0;
    // -1 stands for no slot, and the test below then skips Dispatch and goes straight to the
    // release.
    const int32_t slot = event == sdk::event::kObjectPictureItem ? kPictureItem
                         : event == sdk::event::kObjectVideoItem ? kVideoItem
                                                                 : -1;
    // An item nobody takes (another event, or an empty slot) is released
    // here, so the camera's handles do not leak.
    if (slot < 0 || !self->Dispatch(slot, reinterpret_cast<uintptr_t>(item)))
        self->m_eds.Release(item);
    return 0;
}

sdk::EdsError EventProcessing::OnStateEvent(uint32_t event, uint32_t, void* context)
{
    auto* self = static_cast<EventProcessing*>(context);
    if (!self)
        return 1;
    if (event == sdk::event::kStateShutdown)
        self->Dispatch(kShutdown);
    return 0;
}

} // namespace canon
