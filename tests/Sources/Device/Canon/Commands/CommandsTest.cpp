/*
 * Runs camera commands against a simulated SDK and checks three traces of each run: the SDK calls
 * made, the numbered events raised and the errors reported. The fixture holds one camera with its
 * model, event hub and processor, and a reset marks the point from which calls, events and
 * failures count. Commands run either directly through ExecuteNow, whose result is checked at
 * once, or posted to the processor's thread, where a test polls the recorded events until the
 * command has ended. Handlers write from that thread, so the records share one mutex. Teardown
 * compares live SDK handles with the count at the start, which makes a leaked item, stream or
 * image fail the test that caused it.
 */
#include "Sources/Device/Canon/Commands/CommandProcessor.h"
#include "Sources/Device/Canon/Sdk/SimEds.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace canon {
namespace {

using sdk::EdsRef;

// More busy answers than a command can meet within its patience.
constexpr int kBusyForever = 1000000;

// One error report as the processor's error handler received it. The handler's third argument, a
// bool, is not kept.
struct Failure
{
    std::string name;
    int32_t code;
};

// One simulated camera in an open host session, with its model, its event
// hub (recording every event raised) and its command processor.
class CommandsTest : public ::testing::Test
{
protected:
    explicit CommandsTest(sdk::SimProfile profile = sdk::SimProfile::BuiltIn()) : eds(std::move(profile)) {}

    void SetUp() override
    {
        EdsRef list = nullptr;
        ASSERT_EQ(eds.InitializeSdk(), 0u);
        ASSERT_EQ(eds.GetCameraList(&list), 0u);
        ASSERT_EQ(eds.GetChildAtIndex(list, 0, &camera), 0u);
        eds.Release(list);
        // Counted after the list is released and while the camera is still held, so the baseline
        // includes the camera's handle. TearDown must therefore compare before it releases the
        // camera.
        handlesAtStart = eds.LiveHandles();
        model = std::make_shared<CameraModel>(eds, camera);
        events = std::make_shared<EventProcessing>(eds);
        processor = std::make_unique<CommandProcessor>(model, events);
        processor->SetErrorHandler([this](const std::string& name, int32_t code, bool) {
            std::lock_guard<std::mutex> lock(mutex);
            failures.push_back({name, code});
        });
        // Events are stored as a number and an argument, so a test can compare a whole sequence
        // with a short list of integers. The lock is needed because posted commands raise events
        // on the processor's thread while the test polls.
        auto note = [this](int event, uint32_t argument) {
            std::lock_guard<std::mutex> lock(mutex);
            raised.emplace_back(event, argument);
        };
        // The numbers chosen here are what the expected lists below refer to: a successful
        // property read, for example, is 11 followed by 13, and a failed one is a lone 14. Events
        // without an argument are stored with 0.
        events->SetPropertyReadHandler([note](uint32_t id) { note(11, id); });
        events->SetPropertyDescReadHandler([note](uint32_t id) { note(12, id); });
        events->SetCommandSucceededHandler([note](CommandType type) { note(13, static_cast<uint32_t>(type)); });
        events->SetCommandFailedHandler([note](CommandType type) { note(14, static_cast<uint32_t>(type)); });
        events->SetDownloadStartedHandler([note] { note(8, 0); });
        events->SetDownloadProgressHandler([note](uint32_t percent) { note(9, percent); });
        events->SetFileReceivedHandler([note] { note(7, 0); });
        events->SetPictureBytesReadyHandler([note] { note(5, 0); });
        events->SetLiveViewImageReadyHandler([note] { note(6, 0); });
        // Delivery happens while ShootItem pumps GetEvent, so the item is in place when that call
        // returns.
        events->SetPictureItemHandler([this](EdsRef item) { offered = item; });
        ASSERT_TRUE(events->ConnectCameraEvents(camera));
    }

    void TearDown() override
    {
        // The processor goes first because it was built on the other two. Objects that still held
        // SDK handles would spoil the count that follows.
        processor.reset();
        events.reset();
        model.reset();
        // Every item, stream and image a command made went back.
        EXPECT_EQ(eds.LiveHandles(), handlesAtStart);
        eds.Release(camera);
    }

    void OpenSession()
    {
        ASSERT_TRUE(processor->ExecuteNow(kOpenSessionToHost));
        // Drops the calls and events of opening, so that a test's expectations begin with its own
        // first command.
        Reset();
    }

    // A picture the camera offers (its item).
    EdsRef ShootItem()
    {
        // Cleared first so that an item left from an earlier shot cannot pass for the new one.
        offered = nullptr;
        EXPECT_EQ(eds.SendCommand(camera, sdk::command::kTakePicture, 3), 0u);
        eds.GetEvent(camera);
        EXPECT_NE(offered, nullptr);
        // The shutter call and its events are forgotten here, so a following Calls() starts with
        // the download. The item still holds a handle, and the command it is posted to has to give
        // it back or TearDown fails.
        Reset();
        return offered;
    }

    // Starts a new observation. The simulator's call log is not cleared; its present length
    // becomes the mark from which Calls() reads. This takes the mutex, so it must not be called
    // with the mutex held.
    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex);
        raised.clear();
        failures.clear();
        callsBefore = eds.CallLog().size();
    }

    std::vector<std::string> Calls() const
    {
        std::vector<std::string> all = eds.CallLog();
        // Copies the tail of the log after the mark: with 12 entries at the last Reset and 18 now,
        // the result is the last 6.
        return std::vector<std::string>(all.begin() + static_cast<long>(callsBefore), all.end());
    }

    // Returns a copy of the event numbers in the order raised, made under the lock so that a
    // polling loop can call it while a command runs.
    std::vector<int> EventNumbers()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<int> numbers;
        for (const auto& event : raised)
            numbers.push_back(event.first);
        return numbers;
    }

    sdk::SimEds eds;
    EdsRef camera = nullptr;
    int handlesAtStart = 0;
    size_t callsBefore = 0;
    std::shared_ptr<CameraModel> model;
    std::shared_ptr<EventProcessing> events;
    std::unique_ptr<CommandProcessor> processor;
    std::mutex mutex;
    // Event number first, argument second; the argument is a property id, a command type or a
    // percentage, depending on the event.
    std::vector<std::pair<int, uint32_t>> raised;
    std::vector<Failure> failures;
    EdsRef offered = nullptr;
};

TEST_F(CommandsTest, CallOrdersOfSessionPictureAndLiveView)
{
    // Takes a mark of its own, since callsBefore is still 0 here and Calls() would also return the
    // calls made by SetUp.
    const size_t before = eds.CallLog().size();
    ASSERT_TRUE(processor->ExecuteNow(kOpenSessionToHost));
    const std::vector<std::string> all = eds.CallLog();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              (std::vector<std::string>{"OpenSession", "SetPropertyData", "SendStatusCommand", "SetCapacity",
                                        "SendStatusCommand"}));

    QTemporaryDir folder;
    const EdsRef item = ShootItem();
    // Posted before the thread is started, so the command waits in the queue until Start picks it
    // up.
    processor->PostDownloadPictureToFile(item, folder.path().toStdString() + "/");
    processor->Start();
    // A download to a file raises exactly three events (8, 7, 13), without the progress reports
    // that the in-memory download gives. The third one marks the command's end, after which the
    // calls are complete.
    while (EventNumbers().size() < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The two releases at the end return the file stream and the picture item.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GetDirectoryItemInfo", "CreateFileStream", "Download",
                                                 "DownloadComplete", "Release", "Release"}));
    EXPECT_EQ(EventNumbers(), (std::vector<int>{8, 7, 13}));
    EXPECT_EQ(raised.back().second, static_cast<uint32_t>(kDownloadPictureToFile));
    const QString path = model->DownloadedFile();
    EXPECT_EQ(path, folder.path() + "/IMG_0001.JPG");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // FF D8 is the marker that opens a JPEG file, so the right kind of data was written, not just
    // a file of the right name.
    EXPECT_EQ(file.read(2), QByteArray("\xFF\xD8", 2));

    Reset();
    ASSERT_TRUE(processor->ExecuteNow(kDownloadLiveViewImage));
    // The image is read through a memory stream: its length is asked for, the position set back,
    // and then the bytes are taken by pointer. The two releases return the stream and the image
    // reference made at the top.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"CreateMemoryStream", "CreateEvfImageRef", "DownloadEvfImage",
                                                 "GetPropertyData", "GetPropertyData", "GetLength", "Seek",
                                                 "GetPointer", "Release", "Release"}));
    EXPECT_EQ(EventNumbers(), (std::vector<int>{6, 13}));
    const std::vector<uint8_t> jpeg = model->LiveViewBuffer();
    ASSERT_GT(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
}

TEST_F(CommandsTest, PropertyReadsStoreWhatTheModelKeeps)
{
    OpenSession();
    // 0xFFFF asks for a set of properties in one command. Although several values are stored, the
    // set raises a single 11, as the event list at the end of this test shows.
    ASSERT_TRUE(processor->ExecuteNow(kGetProperty, 0xFFFF));
    EXPECT_EQ(model->Value(0x406), 0x60);
    EXPECT_EQ(model->Value(0x100), 0x0013ff0f);
    ASSERT_TRUE(processor->ExecuteNow(kGetProperty, 0x502));
    ASSERT_TRUE(processor->ExecuteNow(kGetProperty, 0x2));
    ASSERT_TRUE(processor->ExecuteNow(kGetProperty, 0x15));
    EXPECT_EQ(model->ProductName(), "Canon EOS Simulator");
    EXPECT_EQ(model->BodyId(), "SIM00001");
    ASSERT_TRUE(processor->ExecuteNow(kGetPropertyDesc, 0x406));
    const sdk::EdsPropertyDesc desc = model->Desc(0x406);
    EXPECT_EQ(desc.numElements, 8);
    // The fourth of the eight listed values is 0x60, the same value the read above stored for this
    // property.
    EXPECT_EQ(desc.propDesc[3], 0x60);
    // Four reads give four pairs of 11 and 13; the description read gives 12 and 13.
    EXPECT_EQ(EventNumbers(), (std::vector<int>{11, 13, 11, 13, 11, 13, 11, 13, 12, 13}));
}

TEST_F(CommandsTest, InMemoryPictureDownload)
{
    OpenSession();
    const EdsRef item = ShootItem();
    processor->PostDownloadPicture(item);
    processor->Start();
    // Four is the least a good download raises: 8, one 9, 5 and 13. With more progress reports the
    // count is reached before the end, so the check of the last two numbers relies on Stop letting
    // the running command finish.
    while (EventNumbers().size() < 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    processor->Stop();
    // 8, the progress reports, 5, 13.
    const std::vector<int> numbers = EventNumbers();
    EXPECT_EQ(numbers.front(), 8);
    EXPECT_EQ(numbers[1], 9);
    EXPECT_EQ(std::vector<int>(numbers.end() - 2, numbers.end()), (std::vector<int>{5, 13}));
    const std::vector<uint8_t> bytes = model->PictureBuffer();
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
}

TEST_F(CommandsTest, PictureDownloadWhoseStreamReadFailsLeavesNoPicture)
{
    OpenSession();
    // These are the three calls that take the bytes out of the stream, so the fault strikes after
    // the download itself has gone through.
    for (const char* call : {"GetLength", "Seek", "GetPointer"}) {
        SCOPED_TRACE(call);
        const EdsRef item = ShootItem();
        eds.AddFault(call, 0xA7);
        processor->Start();
        processor->PostDownloadPicture(item);
        // The start and progress events come before the failure, so the loop waits for 14 as the
        // last event rather than for a number of events. The test for empty must come first,
        // because back() on an empty vector is undefined.
        while (EventNumbers().empty() || EventNumbers().back() != 14)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        processor->Stop();
        EXPECT_TRUE(model->PictureBuffer().empty());
        const std::vector<int> numbers = EventNumbers();
        // Event 5 would tell the owner that picture bytes are ready, so it must be absent along
        // with the bytes.
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 5), 0);
        // One report per pass, because ShootItem cleared the failures of the pass before.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].code, 0xA7);
        EXPECT_EQ(failures[0].name, "DownloadPicture");
    }
}

TEST_F(CommandsTest, CameraFileNamesThatLeaveTheFolderAreRefused)
{
    OpenSession();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    // One name climbs out of the folder, one goes into a subfolder and one is an absolute path.
    for (const char* name : {"../x.jpg", "a/b", "/etc/x.jpg"}) {
        SCOPED_TRACE(name);
        sdk::SimProfile profile = sdk::SimProfile::BuiltIn();
        // A camera of its own that names its pictures so.
        profile.cameras[0].itemName = name;
        sdk::SimEds other(profile);
        EdsRef list = nullptr, otherCamera = nullptr;
        other.InitializeSdk();
        other.GetCameraList(&list);
        other.GetChildAtIndex(list, 0, &otherCamera);
        other.Release(list);
        other.OpenSession(otherCamera);
        auto otherModel = std::make_shared<CameraModel>(other, otherCamera);
        // This processor reports its events to the fixture's hub, while otherEvents below serves
        // just to catch the item the second camera offers.
        CommandProcessor otherProcessor(otherModel, events);
        std::mutex codesMutex;
        std::vector<int32_t> codes;
        otherProcessor.SetErrorHandler([&](const std::string&, int32_t code, bool) {
            std::lock_guard<std::mutex> lock(codesMutex);
            codes.push_back(code);
        });
        EdsRef item = nullptr;
        EventProcessing otherEvents(other);
        otherEvents.SetPictureItemHandler([&item](EdsRef offeredItem) { item = offeredItem; });
        ASSERT_TRUE(otherEvents.ConnectCameraEvents(otherCamera));
        // Taken before the shot, so the same count after the command proves that the refused item
        // was released.
        const int handles = other.LiveHandles();
        ASSERT_EQ(other.SendCommand(otherCamera, sdk::command::kTakePicture, 3), 0u);
        other.GetEvent(otherCamera);
        ASSERT_NE(item, nullptr);
        otherProcessor.Start();
        otherProcessor.PostDownloadPictureToFile(item, folder.path().toStdString() + "/sub/");
        // The error code is the sign that the command has ended. The inner block frees the lock
        // before the sleep, otherwise the error handler could not get in to store the code.
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(codesMutex);
                if (!codes.empty())
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        otherProcessor.Stop();
        EXPECT_EQ(codes, (std::vector<int32_t>{0x2E}));
        EXPECT_EQ(other.LiveHandles(), handles); // the item went back
        const QStringList written = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // The target is the folder's "sub", so "../x.jpg" would have landed beside it. Finding
        // nothing but "sub" here shows that no file got out, and the next line shows that none was
        // written inside either.
        EXPECT_EQ(written, QStringList{"sub"});
        EXPECT_TRUE(QDir(folder.path() + "/sub").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_FALSE(QFile::exists("/etc/x.jpg"));
        other.Release(otherCamera);
    }
}

TEST_F(CommandsTest, EdgeCases)
{
    OpenSession();
    // One row of the table: the text names the row in a failing test's output, run does the work
    // and returns the command's result, and the rest is what must come of it.
    struct Case
    {
        const char* what;
        std::function<bool()> run;
        bool succeeds;
        std::vector<int> events;
        std::vector<Failure> failures;
    };
    // The lambdas are stored here and run later in the loop, so a fault is planted just before the
    // command it is meant for. The names in the failure lists are the exact strings the commands
    // report, such as "StarLiveView".
    const std::vector<Case> cases = {
        {"a property the camera lacks",
         [&] { return processor->ExecuteNow(kGetProperty, 0x1403); }, false, {14}, {{"GetProperty", 0x50}}},
        {"busy for 0.9 s, then answered",
         [&] {
             // Answers 0x81 for 900 ms. The command keeps asking, outlasts it and ends with 11 and
             // 13, and no failure is reported for the busy answers on the way.
             eds.AddFault("GetPropertySize", 0x81, 1, 900);
             return processor->ExecuteNow(kGetProperty, 0x406);
         },
         true, {11, 13}, {}},
        {"busy past the command's patience",
         [&] {
             // Busy by answers, not by time: a camera busy for a time just
             // past the patience raced it on a loaded machine, where the
             // first answer came late and the patience ran out after it.
             eds.AddFault("GetPropertySize", 0x81, kBusyForever);
             const bool done = processor->ExecuteNow(kGetProperty, 0x406);
             // Most of the million answers are still unused, and would make later rows that read a
             // property size busy too.
             eds.ClearFaults();
             return done;
         },
         false, {14}, {{"GetProperty", 0x81}}},
        {"live view start refused",
         [&] {
             eds.AddFault("SetPropertyData", 0x02);
             return processor->ExecuteNow(kStartLiveView);
         },
         false, {14}, {{"StarLiveView", 0x02}}},
        {"picture to file whose information read fails",
         [&] {
             const EdsRef item = ShootItem();
             eds.AddFault("GetDirectoryItemInfo", 0x61);
             processor->PostDownloadPictureToFile(item, "/tmp/");
             processor->Start();
             while (EventNumbers().empty())
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
             processor->Stop();
             // A posted command hands no result back, so the row returns the false that its
             // succeeds column expects; the real outcome is checked through the events and
             // failures.
             return false;
         },
         false, {14}, {{"Unknown command", 0x61}}},
        {"shutter press fails",
         [&] {
             eds.AddFault("SendCommand", 0x8D01);
             const bool result = processor->ExecuteNow(kTakePicture);
             const std::vector<std::string> calls = Calls();
             // The failed press is followed by a second SendCommand, the release, so a shutter
             // button is not left held down after an error.
             EXPECT_EQ(std::count(calls.begin(), calls.end(), "SendCommand"), 2);
             eds.GetEvent(camera); // the release made no picture
             return result;
         },
         false, {14}, {{"TakePicture", 0x8D01}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one camera and one session, so the records of the row before must go first.
        Reset();
        EXPECT_EQ(c.run(), c.succeeds);
        EXPECT_EQ(EventNumbers(), c.events);
        // Taken after EventNumbers, which locks the same mutex; std::mutex is not recursive, and
        // locking it twice on one thread is undefined.
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(failures.size(), c.failures.size());
        for (size_t i = 0; i < failures.size(); ++i) {
            EXPECT_EQ(failures[i].name, c.failures[i].name);
            EXPECT_EQ(failures[i].code, c.failures[i].code);
        }
    }
}

TEST_F(CommandsTest, ExposureSetStopsAtTheFirstFailedRead)
{
    OpenSession();
    // Faults on one call are used up in the order added. Code 0 twice lets two reads through, then
    // 0x50 fails the third.
    eds.AddFault("GetPropertySize", 0, 2); // two reads pass
    eds.AddFault("GetPropertySize", 0x50, 1);
    EXPECT_FALSE(processor->ExecuteNow(kGetProperty, 0xFFFF));
    // The two reads that passed, 0x436 and 0x406, keep their values, while 0x405 stays 0. No 11 is
    // raised for this partial result, just the 14.
    EXPECT_EQ(model->Value(0x436), 1);
    EXPECT_EQ(model->Value(0x406), 0x60);
    EXPECT_EQ(model->Value(0x405), 0);
    EXPECT_EQ(EventNumbers(), (std::vector<int>{14}));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].name, "GetProperty");
}

TEST_F(CommandsTest, UnlistedUnsignedPropertyIsReadButNotStored)
{
    // 0x507 is an unsigned property outside the list a read stores.
    OpenSession();
    ASSERT_TRUE(processor->ExecuteNow(kGetProperty, 0x507));
    // Value gives 0 for a property that has not been stored. The read still counts as a success
    // and the event carries the id.
    EXPECT_EQ(model->Value(0x507), 0);
    EXPECT_EQ(EventNumbers(), (std::vector<int>{11, 13}));
    EXPECT_EQ(raised[0].second, 0x507u);
}

TEST_F(CommandsTest, LiveViewStartKeepsACachedMode)
{
    OpenSession();
    // These go into the model's cache, not to the camera, so the camera's own values show what the
    // command really sent.
    model->SetValue(0x501, 3);
    model->SetValue(0x500, 1);
    ASSERT_TRUE(processor->ExecuteNow(kStartLiveView));
    const std::vector<std::string> calls = Calls();
    // The single write is the one to 0x500: the cached 1 with 2 added gives 3. The cached 0x501 is
    // non-zero, so it is not written and the camera still has 0 there.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetPropertyData"), 1);
    uint32_t value = 0;
    ASSERT_EQ(eds.GetPropertyData(camera, 0x500, 0, 4, &value), 0u);
    EXPECT_EQ(value, 3u);
    ASSERT_EQ(eds.GetPropertyData(camera, 0x501, 0, 4, &value), 0u);
    EXPECT_EQ(value, 0u);
}

TEST_F(CommandsTest, VideoDownloadReportsProgressAndAlwaysClosesTheItem)
{
    OpenSession();
    QTemporaryDir folder;
    const std::string target = folder.path().toStdString() + "/";
    processor->Start();

    processor->PostDownloadVideo(ShootItem(), target);
    // The number of progress reports varies, so the loop asks for the closing 13 as well as for
    // the least count of 8, 9, 7 and 13.
    while (EventNumbers().size() < 4 || EventNumbers().back() != 13)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<int> numbers = EventNumbers();
    EXPECT_EQ(numbers.front(), 8);
    EXPECT_EQ(std::vector<int>(numbers.end() - 2, numbers.end()), (std::vector<int>{7, 13}));
    // Everything except 8, 7 and 13 must be a progress report: with 7 events in total, 4 of them
    // are 9.
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 9), static_cast<long>(numbers.size()) - 3);
    EXPECT_EQ(raised.back().second, static_cast<uint32_t>(kDownloadVideo));
    std::vector<std::string> calls = Calls();
    auto finish = std::find(calls.begin(), calls.end(), "FinishVideoItem");
    ASSERT_NE(finish, calls.end());
    EXPECT_EQ(*(finish - 1), "Release"); // the stream first
    EXPECT_EQ(*(finish + 1), "Release"); // then the item

    const EdsRef item = ShootItem();
    // The failure comes before a stream exists. FinishVideoItem is still called and the one
    // release is the item's, so the camera is not left with an open item.
    eds.AddFault("GetDirectoryItemInfo", 0x61);
    processor->PostDownloadVideo(item, target);
    while (EventNumbers().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    processor->Stop();
    EXPECT_EQ(EventNumbers(), (std::vector<int>{14}));
    calls = Calls();
    EXPECT_EQ(calls, (std::vector<std::string>{"GetDirectoryItemInfo", "FinishVideoItem", "Release"}));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].name, "DownloadVideo");
}

TEST_F(CommandsTest, FactoriesMakeOnlyTheirCodes)
{
    // The range runs past both ends of the known codes. The two factories share no code: 4 gets a
    // null from CreateCommand and a command from CreateParamCommand, and 6 gets null from both.
    for (int32_t code = -1; code <= 21; ++code) {
        const bool plain = code == 0 || code == 1 || code == 2 || code == 3 || code == 8 || code == 11 ||
                           code == 12 || code == 13 || code == 16 || code == 17;
        const bool param = code == 4 || code == 5 || code == 14 || code == 15 || code == 19;
        EXPECT_EQ(processor->CreateCommand(code) != nullptr, plain) << code;
        EXPECT_EQ(processor->CreateParamCommand(code, 1) != nullptr, param) << code;
        // Limited to codes that neither factory knows, since a known one would really run on the
        // camera.
        if (!plain && !param) {
            EXPECT_FALSE(processor->ExecuteNow(code)) << code;
        }
    }
    EXPECT_STREQ(CommandNameOf(6), "Unknown command");
    EXPECT_STREQ(CommandNameOf(11), "StarLiveView");
}

TEST_F(CommandsTest, CommandWhoseModelIsGoneReportsNothing)
{
    std::unique_ptr<ICommand> command = processor->CreateParamCommand(kGetProperty, 0x406);
    // The processor was given the model too, so both have to let go before it is destroyed. The
    // command outlives them, and its Run must fail quietly, without an event or an error report.
    // TearDown's later resets of the empty pointers do nothing.
    processor.reset();
    model.reset();
    EXPECT_FALSE(command->Run());
    EXPECT_TRUE(EventNumbers().empty());
    EXPECT_TRUE(failures.empty());
}

} // namespace
} // namespace canon
