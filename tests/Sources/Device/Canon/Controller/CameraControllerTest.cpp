/*
 * Tests the controller that turns an owner's requests into queued camera commands and turns camera
 * events back into callbacks. A rig gives the controller the first camera of a simulator; requests
 * are judged by the number of commands waiting while the command thread is stopped, or by
 * callbacks and log lines while it runs. Callbacks arrive on that thread, so results are kept
 * under a mutex or in atomics and awaited with Eventually. A log mark has to be taken before the
 * action whose lines are looked for. When a rig ends it destroys the controller and checks that
 * the SDK handles went back.
 */
#include "Sources/Device/Canon/Controller/CameraController.h"
#include "Sources/Device/Canon/Controller/CanonDeviceProperties.h"
#include "Sources/Device/Canon/Sdk/EdsErrorName.h"
#include "Sources/Device/Canon/Sdk/SimEds.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/Sources/Device/Canon/CanonTestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace canon {
namespace {

using namespace std::chrono_literals;

using canontest::Eventually;
using canontest::LogLines;

// A simulator with its first camera handed to a controller.
struct Rig
{
    sdk::SimEds eds;
    std::unique_ptr<CameraController> controller;
    int handlesBefore = 0;

    // The before hook runs when the simulator is ready but the controller is not yet built. That
    // is the one moment at which a fault can still hit the identification done in the constructor.
    explicit Rig(sdk::SimProfile profile = sdk::SimProfile::BuiltIn(),
                 const std::function<void(sdk::SimEds&)>& before = {})
        : eds(std::move(profile))
    {
        LogLines::Get();
        sdk::EdsRef list = nullptr, camera = nullptr;
        eds.InitializeSdk();
        eds.GetCameraList(&list);
        eds.GetChildAtIndex(list, 0, &camera);
        eds.Release(list);
        // The camera is the handle subtracted: it passes to the controller, which has to release
        // it. With 1 live handle here, 0 must remain at the end.
        handlesBefore = eds.LiveHandles() - 1;
        if (before)
            before(eds);
        controller = std::make_unique<CameraController>(eds, camera);
    }
    ~Rig()
    {
        // Destroyed by hand, because members would go after this body and the count would be taken
        // too early. It also works when a test has already reset the controller.
        controller.reset();
        EXPECT_EQ(eds.LiveHandles(), handlesBefore);
    }
    // Steady just while the command thread is stopped; otherwise the thread takes commands out as
    // the test counts.
    size_t Pending() const { return controller->Processor().Queue()->PendingCount(); }
    // Holds the command thread so that posted commands stay countable; the
    // camera's events left from the identification (its save-to setting)
    // are delivered first, and what they posted is dropped.
    void Hold()
    {
        eds.GetEvent(nullptr);
        controller->Processor().Stop();
    }
    // OpenSession merely queues the command, so its true does not mean that the session is open.
    // Mode 1 is used below for a camera session and mode 2 for a host session.
    bool OpenAndWait(int mode)
    {
        return controller->OpenSession(mode) && Eventually([&] { return controller->IsSessionOpen(); });
    }
};

TEST(CameraControllerTest, IdentifiesTheCameraOnConstruction)
{
    Rig rig;
    EXPECT_TRUE(rig.controller->IsAvailable());
    EXPECT_EQ(rig.controller->GetBodyId(), "SIM00001");
    EXPECT_EQ(rig.controller->GetProductName(), "Canon EOS Simulator");
    EXPECT_FALSE(rig.controller->IsSessionOpen());
    EXPECT_EQ(dynamic_cast<CameraModelLegacy*>(&rig.controller->Model()), nullptr);

    sdk::SimProfile legacy = sdk::SimProfile::BuiltIn();
    // A subType of 0 is what selects the legacy model.
    legacy.cameras[0].subType = 0;
    Rig old(legacy);
    EXPECT_NE(dynamic_cast<CameraModelLegacy*>(&old.controller->Model()), nullptr);

    // Without device information the camera counts as a current one.
    Rig unknown(legacy, [](sdk::SimEds& eds) { eds.AddFault("GetDeviceInfo", 0x02); });
    // The profile is the legacy one, yet with GetDeviceInfo failing its subType is not learned,
    // and the current model is used.
    EXPECT_EQ(dynamic_cast<CameraModelLegacy*>(&unknown.controller->Model()), nullptr);

    sdk::SimEds eds;
    // A controller without a camera can be built and destroyed, but is not available and refuses
    // requests.
    CameraController none(eds, nullptr);
    EXPECT_FALSE(none.IsAvailable());
    EXPECT_FALSE(none.StartLiveView());
}

TEST(CameraControllerTest, SessionAndLiveViewRequestsPostOnlyWhatIsNeeded)
{
    Rig rig;
    // Nothing is executed from here on, so the count grows with each command posted and shows
    // which requests post none.
    rig.Hold();
    CameraController& c = *rig.controller;
    EXPECT_FALSE(c.StartLiveView()); // before a session
    EXPECT_TRUE(c.CloseSession());   // without a session: nothing
    EXPECT_FALSE(c.StopLiveView());
    // A mode outside the accepted ones is refused without posting.
    EXPECT_FALSE(c.OpenSession(3));
    EXPECT_EQ(rig.Pending(), 0u);
    EXPECT_TRUE(c.OpenSession(2));
    EXPECT_EQ(rig.Pending(), 1u); // names cached: only the open
    // A repeated open succeeds without a second command, because the first one is still on its
    // way.
    EXPECT_TRUE(c.OpenSession(2));
    EXPECT_EQ(rig.Pending(), 1u);
    // An open that is merely requested is enough to accept live view. The two calls together add
    // two entries, 1 to 3.
    EXPECT_TRUE(c.StartLiveView());
    EXPECT_TRUE(c.StartLiveView());
    EXPECT_EQ(rig.Pending(), 3u);
    // The result tells whether live view was running, not whether a command was posted: this call
    // returns false and still posts one to take back the outstanding request.
    EXPECT_FALSE(c.StopLiveView()); // requested, never running
    EXPECT_EQ(rig.Pending(), 4u);
    c.RequestLiveViewImage(); // not running: nothing
    EXPECT_EQ(rig.Pending(), 4u);
    EXPECT_TRUE(c.StartRecording());
    // The second call finds recording already requested, so the two add one command, 4 to 5.
    // IsRecording is true although the command has not run.
    EXPECT_TRUE(c.StartRecording());
    EXPECT_TRUE(c.IsRecording());
    EXPECT_EQ(rig.Pending(), 5u);
    c.SetValue(9, 5); // a kind without a property sets id 0
    EXPECT_EQ(rig.Pending(), 6u);
    // The session is closed by a command as well, even though its open is still waiting in the
    // queue.
    EXPECT_TRUE(c.CloseSession());
    EXPECT_EQ(rig.Pending(), 7u);
}

TEST(CameraControllerTest, FailedLiveViewStartClearsTheRequest)
{
    Rig rig;
    CameraController& c = *rig.controller;
    ASSERT_TRUE(rig.OpenAndWait(2));
    // Marks the log before the fault, so that lines from earlier tests cannot satisfy the search.
    const size_t mark = LogLines::Get().Mark();
    rig.eds.AddFault("SetPropertyData", 0x02);
    ASSERT_TRUE(c.StartLiveView());
    ASSERT_TRUE(Eventually([&] { return LogLines::Get().Contains(mark, "Failed: StarLiveView"); }));
    EXPECT_TRUE(LogLines::Get().Contains(mark, "Canon Error: StarLiveView , error: EDS_ERR_INTERNAL_ERROR"));
    rig.Hold();
    // In the test above an outstanding request made StopLiveView post a command. Here it posts
    // none, which shows that the failed start took its request back.
    EXPECT_FALSE(c.StopLiveView());
    EXPECT_EQ(rig.Pending(), 0u);
    EXPECT_TRUE(c.IsAvailable());

    // A working start runs live view and its images reach the owner.
    rig.controller->Processor().Start();
    std::mutex mutex;
    std::vector<uint8_t> image;
    c.SetLiveViewImageCallback([&](const std::vector<uint8_t>& bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        image = bytes;
    });
    ASSERT_TRUE(c.StartLiveView());
    // An image request is dropped while live view is not running, so the test has to wait for this
    // state before it asks for one.
    ASSERT_TRUE(Eventually([&] { return c.IsLiveViewRunning(); }));
    c.RequestLiveViewImage();
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !image.empty();
    }));
    // Decoding the bytes proves that a whole JPEG arrived, not just some data.
    EXPECT_FALSE(QImage::fromData(image.data(), static_cast<int>(image.size()), "JPG").isNull());
    // True this time, because live view was running.
    EXPECT_TRUE(c.StopLiveView());
}

TEST(CameraControllerTest, ErrorsDecideAvailabilityAndWhatTheUserSees)
{
    // One error report and its effect: whether the camera stays available, and which line, if one
    // is due, is shown to the user.
    struct Case
    {
        int32_t code;
        bool critical;
        bool available;
        QString userLine; // empty: none
    };
    // The critical flag matters for some codes and not for others. 0x81 keeps the camera in both
    // cases, 0x02 costs it when critical, and 0x8C and 0x08 cost it even when not critical.
    const Case cases[] = {
        {0x81, false, true, {}},
        {0x81, true, true, {}},
        {0x8C, false, false, {}},
        {0x08, false, false, {}},
        {0x02, false, true, {}},
        {0x02, true, false, {}},
        {0x84, false, false, "ERROR: #CanonMemoryFull"},
        {0x87, false, false, "ERROR: #CanonNoDisk"},
        {0x88, false, false, "ERROR: #CanonNoDisk"},
    };
    sdk::SimEds eds;
    sdk::EdsRef list = nullptr, camera = nullptr;
    eds.InitializeSdk();
    eds.GetCameraList(&list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A fresh handle for each row, since the controller of the row takes it over and one that
        // has become unavailable is of no use to the next.
        eds.GetChildAtIndex(list, 0, &camera);
        CameraController controller(eds, camera);
        const size_t mark = LogLines::Get().Mark();
        controller.ReportError("Test", c.code, c.critical);
        EXPECT_EQ(controller.IsAvailable(), c.available);
        const auto lines = LogLines::Get().Since(mark);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].first, QString("Canon Error: Test , error: %1").arg(sdk::EdsErrorName(c.code)));
        // The second member of a log line tells whether the user sees it. The technical line comes
        // first and is not for the user.
        EXPECT_FALSE(lines[0].second);
        const bool shown = std::any_of(lines.begin(), lines.end(), [](const auto& line) { return line.second; });
        EXPECT_EQ(shown, !c.userLine.isEmpty());
        if (shown) {
            // The user's line is the last one logged for the report.
            EXPECT_EQ(lines.back().first, c.userLine);
        }
    }
    eds.Release(list);

    // The same through a failing command: a busy camera stays, 0x8C goes.
    Rig rig;
    rig.eds.AddFault("GetPropertySize", 0x81, 1000000); // busy, by answers, past the command's patience
    EXPECT_FALSE(rig.controller->Processor().ExecuteNow(kGetProperty, 0x406));
    EXPECT_TRUE(rig.controller->IsAvailable());
    // The busy answers left over would otherwise be served before the 0x8C added next.
    rig.eds.ClearFaults();
    rig.eds.AddFault("GetPropertySize", 0x8C);
    EXPECT_FALSE(rig.controller->Processor().ExecuteNow(kGetProperty, 0x406));
    EXPECT_FALSE(rig.controller->IsAvailable());
    // Requests to a controller that has lost its camera. Nothing is compared afterwards: they have
    // to return normally, and the rig then checks the handles.
    rig.controller->OpenSession(2);
    rig.controller->TakePicture();
}

TEST(CameraControllerTest, CameraSideChangesReachTheOwnerOnTheCommandThread)
{
    sdk::SimProfile profile = sdk::SimProfile::BuiltIn();
    // Starts at 1, so that the turn to 4 further down is a change.
    profile.cameras[0].values[0x106] = 1;
    Rig rig(profile);
    CameraController& c = *rig.controller;
    std::mutex mutex;
    std::vector<std::pair<int, long>> values;
    std::vector<std::thread::id> threads;
    std::vector<ColorDevicePropertyDesc> descs;
    c.SetValueChangedCallback([&](ColorDeviceProperty kind, long value) {
        std::lock_guard<std::mutex> lock(mutex);
        values.emplace_back(kind, value);
        threads.push_back(std::this_thread::get_id());
    });
    c.SetDescChangedCallback([&](ColorDeviceProperty kind, ColorDevicePropertyDesc desc) {
        std::lock_guard<std::mutex> lock(mutex);
        // Description reports go into the same list as values, moved up by 100, so their order and
        // number can be checked together: 105 is the description of kind 5.
        values.emplace_back(100 + kind, 0);
        descs.push_back(std::move(desc));
    });
    ASSERT_TRUE(rig.OpenAndWait(2));
    auto count = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return values.size();
    };

    rig.eds.TurnDial(0, 0x406, 0x70);
    ASSERT_TRUE(Eventually([&] { return count() == 1; }));
    EXPECT_EQ(values[0], (std::pair<int, long>(3, 0x70)));
    // Pumping events and calling back is the command thread's work, so an owner's callback must be
    // ready to run off its own thread.
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(c.GetValue(3), 0x70);

    // The white balance: the live-view value is read before the report.
    rig.eds.TurnDial(0, 0x502, 4);
    // Two properties change but one report follows, for kind 5 with the value 4. The count goes
    // from 1 to 2 and is still 3 at the end, after the description.
    rig.eds.TurnDial(0, 0x106, 4);
    ASSERT_TRUE(Eventually([&] { return count() == 2; }));
    EXPECT_EQ(values[1], (std::pair<int, long>(5, 4)));

    c.Processor().Post(kGetPropertyDesc, 0x502);
    ASSERT_TRUE(Eventually([&] { return count() == 3; }));
    EXPECT_EQ(values[2].first, 105);
    // A description requested for 0x502 is reported under kind 5, the kind whose value report
    // followed the change of 0x106.
    EXPECT_EQ(descs[0].values, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 8, 9}));
    EXPECT_EQ(c.GetValueDesc(5).values, descs[0].values);

    // Kinds without a property.
    CanonDeviceProperties properties(&c);
    // Kinds that map to no property read as 0 with an empty description instead of failing.
    for (int kind : {1, 6, 9}) {
        EXPECT_EQ(properties.GetValue(kind), 0);
        EXPECT_TRUE(properties.GetValueDesc(kind).values.empty());
    }
    // Without a controller a set does nothing and a get gives 0.
    CanonDeviceProperties detached(nullptr);
    detached.SetValue(3, 1);
    EXPECT_EQ(detached.GetValue(3), 0);
    std::this_thread::sleep_for(100ms); // no further report arrives
    EXPECT_EQ(count(), 3u);
}

std::string Sha256(const QByteArray& bytes)
{
    // A failed comparison then prints two short hex strings instead of two whole pictures.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so its digest differs from that of a real
    // picture and the comparison fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A camera whose pictures are the files of a folder, and a download folder.
struct PictureRig
{
    QTemporaryDir root;
    QString source;
    QString downloads;
    std::shared_ptr<vstreams::ITempFolder> folder;

    PictureRig()
    {
        source = root.filePath("source");
        // One level deeper than needed, so that a name such as "../x.jpg" would land in
        // "downloads", still inside the temporary root, where a test can look for it.
        downloads = root.filePath("downloads/sub");
        QDir().mkpath(source);
        // A small picture made on the spot; the tests compare its file bytes, not its pixels.
        QImage image(64, 48, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        image.save(source + "/A.jpg", "JPG");
        folder = vstreams::MakeTempFolder(downloads.toStdString());
    }
    sdk::SimProfile Profile(const std::string& itemName = {}) const
    {
        sdk::SimProfile profile = sdk::SimProfile::BuiltIn();
        profile.cameras[0].pictureFolder = source.toStdString();
        // An empty name leaves the simulator's own naming, which gives IMG_0001.JPG for the first
        // shot.
        profile.cameras[0].itemName = itemName;
        return profile;
    }
};

TEST(CameraControllerTest, PictureInACameraSessionBecomesAFile)
{
    // Declared before the rig so that it is destroyed after it: the folders outlast the controller
    // that may still be writing to them.
    PictureRig pictures;
    ASSERT_TRUE(pictures.folder);
    Rig rig(pictures.Profile());
    CameraController& c = *rig.controller;
    std::mutex mutex;
    // Both callbacks write into one list, so the test proves their order and not just that both
    // came.
    std::vector<QString> order;
    c.SetDownloadStartedCallback([&] {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back("started");
    });
    c.SetFileReceivedCallback([&](const QString& path) {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(path);
    });
    c.SetTempFolder(pictures.folder);
    ASSERT_TRUE(rig.OpenAndWait(1));
    c.TakePicture();
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return order.size() == 2;
    }));
    const QString expected = QString::fromStdString(pictures.folder->Path()) + "/IMG_0001.JPG";
    EXPECT_EQ(order, (std::vector<QString>{"started", expected}));
    EXPECT_EQ(Sha256(ReadAll(expected)), Sha256(ReadAll(pictures.source + "/A.jpg")));
    // The model's path is empty again once the file has been reported, so a path is not handed out
    // twice.
    EXPECT_TRUE(c.Model().DownloadedFile().isEmpty());
}

TEST(CameraControllerTest, PictureInAHostSessionArrivesInMemory)
{
    PictureRig pictures;
    Rig rig(pictures.Profile());
    CameraController& c = *rig.controller;
    std::mutex mutex;
    std::vector<uint8_t> received;
    c.SetPictureDataCallback([&](const std::vector<uint8_t>& bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        received = bytes;
    });
    ASSERT_TRUE(rig.OpenAndWait(2));
    c.TakePicture();
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !received.empty();
    }));
    const QByteArray bytes(reinterpret_cast<const char*>(received.data()), static_cast<int>(received.size()));
    EXPECT_EQ(Sha256(bytes), Sha256(ReadAll(pictures.source + "/A.jpg")));
    // No download folder was given to the controller in this test, and a host session writes no
    // file.
    EXPECT_TRUE(QDir(pictures.downloads).isEmpty());

    // A download that fails is a failed shot.
    std::atomic<int> failed{0};
    c.SetTakePictureFailedCallback([&] { ++failed; });
    // Puts a second picture into the source folder before the second shot.
    QFile::copy(pictures.source + "/A.jpg", pictures.source + "/B.jpg");
    // The shot itself succeeds and the transfer fails, yet the owner hears of it through the same
    // callback as for a failed shot.
    rig.eds.AddFault("Download", 0xA0);
    c.TakePicture();
    ASSERT_TRUE(Eventually([&] { return failed.load() == 1; }));
}

TEST(CameraControllerTest, CameraFileNamesLeavingTheFolderWriteNothing)
{
    for (const char* name : {"../x.jpg", "a/b"}) {
        SCOPED_TRACE(name);
        PictureRig pictures;
        Rig rig(pictures.Profile(name));
        CameraController& c = *rig.controller;
        std::atomic<int> received{0};
        c.SetFileReceivedCallback([&](const QString&) { ++received; });
        c.SetTempFolder(pictures.folder);
        ASSERT_TRUE(rig.OpenAndWait(1));
        const size_t mark = LogLines::Get().Mark();
        c.TakePicture();
        // The log line is the sign that the refused command has ended; the checks for missing
        // files would mean nothing before that.
        ASSERT_TRUE(Eventually([&] { return LogLines::Get().Contains(mark, "Failed: Unknown command"); }));
        EXPECT_TRUE(LogLines::Get().Contains(mark, "Canon Error: Unknown command , error: EDS_ERR_FILE_NAMING_NA"));
        EXPECT_EQ(received.load(), 0);
        EXPECT_TRUE(QDir(pictures.downloads).isEmpty());
        // Lists files alone, because "sub" itself is a directory in this place. A name that
        // climbed one level would show up here.
        EXPECT_EQ(QDir(pictures.root.path() + "/downloads").entryList(QDir::Files).size(), 0);
        EXPECT_FALSE(QFile::exists(pictures.root.filePath("downloads/x.jpg")));
        EXPECT_TRUE(c.IsAvailable()); // a naming fault is not the camera's end
    }
}

TEST(CameraControllerTest, PictureBeforeADownloadFolderIsReleased)
{
    PictureRig pictures;
    Rig rig(pictures.Profile());
    CameraController& c = *rig.controller;
    // A camera session without SetTempFolder, so the picture has no place to go. That its item is
    // released is checked by the rig's handle count when the test ends.
    ASSERT_TRUE(rig.OpenAndWait(1));
    const size_t mark = LogLines::Get().Mark();
    c.TakePicture();
    ASSERT_TRUE(Eventually([&] {
        return LogLines::Get().Contains(mark, "Canon: a picture arrived before a download folder was set; it is dropped");
    }));
}

TEST(CameraControllerTest, DestructionClosesTheSessionAndCallsNoCallback)
{
    auto rig = std::make_unique<Rig>();
    std::atomic<int> calls{0};
    CameraController& c = *rig->controller;
    c.SetValueChangedCallback([&](ColorDeviceProperty, long) { ++calls; });
    c.SetShutdownCallback([&] { ++calls; });
    ASSERT_TRUE(rig->OpenAndWait(2));
    // Opening the session may already have caused reports, so the test compares with this count
    // rather than with 0.
    const int before = calls.load();
    // Leaves a camera event under way while the controller is being destroyed, which is when a
    // late callback would reach an owner that no longer expects it.
    rig->eds.TurnDial(0, 0x406, 0x68);
    const size_t callsLogged = rig->eds.CallLog().size();
    const auto start = std::chrono::steady_clock::now();
    rig->controller.reset();
    // Destruction takes at least a second, so an owner should not expect it to return at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(calls.load(), before);
    const std::vector<std::string> log = rig->eds.CallLog();
    // The test itself does not close the session; the destructor has to. The search starts at the
    // mark, so just calls made during destruction count.
    EXPECT_NE(std::find(log.begin() + static_cast<long>(callsLogged), log.end(), "CloseSession"), log.end());
}

TEST(CameraControllerTest, ShutdownMakesTheCameraUnavailable)
{
    Rig rig;
    std::atomic<int> shutdowns{0};
    rig.controller->SetShutdownCallback([&] { ++shutdowns; });
    ASSERT_TRUE(rig.OpenAndWait(2));
    // Removes the camera on the simulator's side. The controller learns of it through an event,
    // hence the wait.
    rig.eds.Unplug(0);
    ASSERT_TRUE(Eventually([&] { return shutdowns.load() == 1; }));
    EXPECT_FALSE(rig.controller->IsAvailable());
    // The session had been open, so the refusal comes from the lost camera and not from a missing
    // session.
    EXPECT_FALSE(rig.controller->StartLiveView());
}

} // namespace
} // namespace canon
