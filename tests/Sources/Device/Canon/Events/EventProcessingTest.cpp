/*
 * Runs the Canon event code against a simulated SDK, checking which handler an event reaches, on
 * which thread, and who ends up owning the item it carries. Tests that need a camera open one,
 * connect its events, cause something in the simulator and let either the pump thread or a direct
 * GetEvent call deliver it; the dispatch test calls Dispatch with bare numbers instead. Item
 * ownership is checked through the simulator's count of live handles. Results from the pump thread
 * pass through a locked Inbox.
 */
#include "Sources/Device/Canon/Events/EventProcessing.h"
#include "Sources/Device/Canon/Sdk/SimEds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace canon {
namespace {

using sdk::EdsRef;

// Opens the first simulated camera.
EdsRef OpenCamera(sdk::SimEds& eds)
{
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros return without a value and so
    // need a void function. The list is released here; the camera reference passes to the caller,
    // who must release it.
    EdsRef list = nullptr, camera = nullptr;
    EXPECT_EQ(eds.InitializeSdk(), 0u);
    EXPECT_EQ(eds.GetCameraList(&list), 0u);
    EXPECT_EQ(eds.GetChildAtIndex(list, 0, &camera), 0u);
    eds.Release(list);
    EXPECT_EQ(eds.OpenSession(camera), 0u);
    return camera;
}

// Waits for values pushed from another thread.
template <typename T>
struct Inbox
{
    // Guards values: handlers push on the pump thread while the test thread waits and copies.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<T> values;

    void Push(T value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        values.push_back(value);
        changed.notify_all();
    }
    // The predicate looks at the stored count, so a push made before the wait began still counts.
    // Returns false if fewer than count values have arrived after 20 seconds, so a lost event
    // fails the test instead of hanging it.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return values.size() >= count; });
    }
    std::vector<T> Snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return values;
    }
};

TEST(EventProcessingTest, PumpDeliversCameraEventsOnItsThread)
{
    sdk::SimEds eds;
    const EdsRef camera = OpenCamera(eds);
    EventProcessing events(eds);
    Inbox<uint32_t> changed;
    Inbox<EdsRef> pictures;
    std::thread::id handlerThread;
    events.SetPropertyChangedHandler([&](uint32_t id) {
        // Stored before Push, so the lock taken there and again in WaitFor orders this write
        // before the test thread reads it.
        handlerThread = std::this_thread::get_id();
        changed.Push(id);
    });
    events.SetPictureItemHandler([&](EdsRef item) { pictures.Push(item); });
    ASSERT_TRUE(events.ConnectCameraEvents(camera));

    // The dial is turned before the pump starts, so the change has to wait for the pump to be
    // delivered, and it must then arrive exactly once.
    eds.TurnDial(0, sdk::prop::kIsoSpeed, 0x60);
    events.StartPump();
    events.StartPump();
    EXPECT_EQ(events.PumpStartCount(), 1) << "a second start runs no second loop";
    ASSERT_TRUE(changed.WaitFor(1));
    ASSERT_EQ(eds.SendCommand(camera, sdk::command::kTakePicture, 3), 0u);
    ASSERT_TRUE(pictures.WaitFor(1));
    events.StopPump();
    events.StopPump();
    EXPECT_FALSE(events.IsPumpRunning());
    EXPECT_EQ(changed.Snapshot(), std::vector<uint32_t>{sdk::prop::kIsoSpeed}) << "once";
    EXPECT_NE(handlerThread, std::this_thread::get_id());

    eds.Release(pictures.Snapshot()[0]); // the handler's item
    eds.Release(camera);
    EXPECT_EQ(eds.LiveHandles(), 0);
}

TEST(EventProcessingTest, ItemsNobodyTakesAreReleased)
{
    sdk::SimEds eds;
    const EdsRef camera = OpenCamera(eds);
    EventProcessing events(eds);
    ASSERT_TRUE(events.ConnectCameraEvents(camera));

    // An empty picture slot: the item is released at delivery.
    ASSERT_EQ(eds.SendCommand(camera, sdk::command::kTakePicture, 3), 0u);
    // Two live handles: the camera and the undelivered picture item. GetEvent delivers the item,
    // and with no handler set only the camera's handle is left.
    EXPECT_EQ(eds.LiveHandles(), 2);
    eds.GetEvent(camera);
    EXPECT_EQ(eds.LiveHandles(), 1);

    // Another object event releases its item and calls no handler.
    int called = 0;
    events.SetPictureItemHandler([&](EdsRef) { ++called; });
    events.SetVideoItemHandler([&](EdsRef) { ++called; });
    std::vector<EdsRef> items;
    // Takes the object events away from the EventProcessing object and keeps the item in a vector,
    // so the test can hand it to OnObjectEvent itself under another event number.
    ASSERT_EQ(eds.SetObjectEventHandler(camera, sdk::event::kObjectAll,
                                        [](uint32_t, EdsRef item, void* context) -> sdk::EdsError {
                                            static_cast<std::vector<EdsRef>*>(context)->push_back(item);
                                            return 0;
                                        },
                                        &items),
              0u);
    ASSERT_EQ(eds.SendCommand(camera, sdk::command::kTakePicture, 3), 0u);
    eds.GetEvent(camera);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(EventProcessing::OnObjectEvent(0x20C, items[0], &events), 0u);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(eds.LiveHandles(), 1);

    EXPECT_EQ(EventProcessing::OnObjectEvent(sdk::event::kObjectPictureItem, nullptr, &events), 0u);
    EXPECT_EQ(called, 0) << "no null item is passed on";
    // The last argument is the context that normally points to the EventProcessing object. With
    // null there, all three callbacks must return 1 rather than use it.
    EXPECT_EQ(EventProcessing::OnPropertyEvent(0x101, 0x402, 0, nullptr), 1u);
    EXPECT_EQ(EventProcessing::OnObjectEvent(0x208, nullptr, nullptr), 1u);
    EXPECT_EQ(EventProcessing::OnStateEvent(0x301, 0, nullptr), 1u);
    eds.Release(camera);
    EXPECT_EQ(eds.LiveHandles(), 0);
}

TEST(EventProcessingTest, DispatchTable)
{
    sdk::SimEds eds;
    EventProcessing events(eds);
    std::vector<std::string> calls;
    events.SetPropertyChangedHandler([&](uint32_t id) { calls.push_back("changed " + std::to_string(id)); });
    events.SetDownloadProgressHandler([&](uint32_t p) { calls.push_back("progress " + std::to_string(p)); });
    events.SetShutdownHandler([&] { calls.push_back("shutdown"); });
    events.SetCommandFailedHandler([&](CommandType t) { calls.push_back(std::string("failed ") + CommandNameOf(t)); });

    // 0x402 is 1026 in decimal, which is the text expected below. The 7 given with the shutdown is
    // dropped, since that handler takes no argument.
    EXPECT_TRUE(events.Dispatch(EventProcessing::kPropertyChanged, 0x402));
    EXPECT_TRUE(events.Dispatch(EventProcessing::kDownloadProgress, 40));
    EXPECT_TRUE(events.Dispatch(EventProcessing::kShutdown, 7));
    EXPECT_TRUE(events.Dispatch(EventProcessing::kCommandFailed, kTakePicture));
    for (int32_t nothing : std::initializer_list<int32_t>{10, 15, -1, EventProcessing::kPictureItem, EventProcessing::kFileReceived})
        EXPECT_FALSE(events.Dispatch(nothing, 1)) << nothing;
    EXPECT_EQ(calls, (std::vector<std::string>{"changed 1026", "progress 40", "shutdown", "failed TakePicture"}));

    events.ClearHandlers();
    EXPECT_FALSE(events.Dispatch(EventProcessing::kPropertyChanged, 1));
    EXPECT_STREQ(CommandNameOf(6), "Unknown command");
    EXPECT_STREQ(CommandNameOf(11), "StarLiveView");
    EXPECT_STREQ(CommandNameOf(20), "Unknown command");
}

TEST(EventProcessingTest, FailedRegistrationStopsAndReportsCritical)
{
    sdk::SimEds eds;
    const EdsRef camera = OpenCamera(eds);
    // The fault hits one call only: the second ConnectCameraEvents further down succeeds without
    // it being removed.
    eds.AddFault("SetObjectEventHandler", sdk::code::kDeviceReservedA);
    EventProcessing events(eds);
    std::string text;
    int32_t code = 0;
    bool critical = false;
    events.SetErrorHandler([&](const std::string& t, int32_t c, bool k) {
        text = t;
        code = c;
        critical = k;
    });
    // A null camera is refused without a report, so the error text is still empty.
    EXPECT_FALSE(events.ConnectCameraEvents(nullptr));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(events.ConnectCameraEvents(camera));
    EXPECT_EQ(text, "Canon: Couldn't connect event listeners to Canon device");
    EXPECT_EQ(code, 0x87);
    EXPECT_TRUE(critical);
    const std::vector<std::string> log = eds.CallLog();
    // Registration ends at the first failure, so the state handler was never asked for. The log is
    // copied before the second connect, which gets past that point.
    EXPECT_EQ(std::count(log.begin(), log.end(), "SetCameraStateEventHandler"), 0);

    // A shut-down camera's state event arrives through the pump.
    int shutdowns = 0;
    events.SetShutdownHandler([&] { ++shutdowns; });
    ASSERT_TRUE(events.ConnectCameraEvents(camera));
    eds.Unplug(0);
    // The test calls GetEvent itself, so the handler runs on this thread and a plain int is
    // enough.
    eds.GetEvent(camera);
    EXPECT_EQ(shutdowns, 1);
    eds.Release(camera);
}

} // namespace
} // namespace canon
