/*
 * Drives RecCanonDevice over a simulated camera and checks what its observers and frame listeners
 * get: live-view frames, pictures in memory, downloaded files, failures and a shutdown. DeviceRig
 * builds the camera, the device and its clock, Recorder notes the device's calls as text, and
 * FrameCounter notes live-view frames. Those calls may come from other threads, so both guard
 * their data with a mutex and the tests poll with Eventually. The file wait is tested by moving
 * the rig's clock by hand. Two later tests replace the live-view step to hold it at a known point
 * while the device is dropped or closed.
 */
#include "Sources/Device/Canon/RecCanonDevice.h"

#include "Sources/Device/Canon/Controller/CameraController.h"
#include "Sources/Device/Canon/Events/EventProcessing.h"
#include "Sources/Device/Canon/RetrieveLiveViewThread.h"
#include "Sources/Device/IColorDeviceObservable.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/Sources/Device/Canon/CanonCameraRig.h"
#include "tests/Sources/Device/Canon/CanonTestSupport.h"
#include "tests/Sources/Device/Canon/JpegTestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using canontest::Eventually;

// What a screen hears from the camera, in order.
class Recorder : public IColorDeviceObservable
{
public:
    void OnShutdown() override { Add("shutdown"); }
    void OnTakePictureFailed() override { Add("take picture failed"); }
    void OnRecordingFailed() override { Add("recording failed"); }
    void OnDownloadStarted() override { Add("download started"); }
    void OnDownloadProgress(int percent) override { Add("progress " + std::to_string(percent)); }
    // The event and the picture's fields are stored under one lock, so once Heard("picture") is
    // true they are complete, and a test may read them without locking as long as no second
    // picture is on its way.
    void OnPictureTaken(const uint8_t*, int size, int width, int height, double mm, double px) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back("picture");
        pictureSize = size;
        pictureWidth = width;
        pictureHeight = height;
        focalMm = mm;
        focalPx = px;
    }
    // The path is stored together with the event, so File() is filled as soon as Heard("file") is
    // true.
    void OnFileReceived(QString path) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back("file");
        file = path;
    }
    void OnFileReceiveFailed() override { Add("file failed"); }

    // Returns a copy, so callers can search it without holding the lock that the device's calls
    // need.
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    bool Heard(const std::string& event)
    {
        const std::vector<std::string> events = Events();
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    QString File()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return file;
    }

    int pictureSize = 0, pictureWidth = 0, pictureHeight = 0;
    double focalMm = 0, focalPx = 0;

private:
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_events;
    QString file;
};

// Live-view frames as a frame listener sees them, with the queue depth of
// the camera's commands at each frame.
class FrameCounter : public RecFrame::INewDataListener
{
public:
    explicit FrameCounter(canon::CameraController& controller) : m_controller(controller) {}
    // What the test compares later is copied out of the frame under the lock, so it stays readable
    // after the next frame has replaced the picture.
    void OnNewData(RecFrame* frame) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++frames;
        info = frame->Info();
        bytes = frame->Data().size();
        // Other commands may still wait behind a slow start; downloads of
        // the live-view picture are never queued twice.
        maxPending = std::max(maxPending, m_controller.Processor().Queue()->PendingCountOf(canon::kDownloadLiveViewImage));
    }
    int Frames()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return frames;
    }

    std::mutex mutex;
    int frames = 0;
    RecFrameInfo info;
    size_t bytes = 0;
    size_t maxPending = 0;

private:
    canon::CameraController& m_controller;
};

// A simulated camera whose pictures are the files of a folder (a 6000 px
// wide JPEG whose EXIF gives 35 mm on a 40 mm sensor: 5250 px), a download
// sub-folder, an injectable clock and the device over it.
struct DeviceRig
{
    // Members are destroyed in reverse order, so the temporary folder outlives the camera and the
    // device that read and write in it.
    QTemporaryDir root;
    QString downloads;
    std::shared_ptr<vstreams::ITempFolder> folder;
    std::atomic<int64_t> now{1000};
    std::unique_ptr<canontest::CameraRig> camera;
    std::shared_ptr<RecCanonDevice> device;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    // movie: the camera's mode dial stands at Movie.
    explicit DeviceRig(bool movie = false)
    {
        const QString source = root.filePath("source");
        QDir().mkpath(source);
        // 6000 pixels at 1500 per centimetre (unit 3) make a sensor 4 cm or 40 mm wide, and 35 /
        // 40 * 6000 = 5250 pixels.
        jpegtest::FocalTags tags{35, 6000, 1500, 3, false};
        // Eight rows of one component keep the encoding cheap, while the width stays that of a
        // large picture.
        const std::vector<unsigned char> jpeg =
            jpegtest::EncodeJpeg(jpegtest::Gradient(6000, 8, 1), 6000, 8, 1, 80, jpegtest::MakeExif(tags));
        QFile file(source + "/A.jpg");
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<qint64>(jpeg.size()));
        file.close();
        // Both pictures have the same bytes, so a size check against A.jpg holds whichever of them
        // the camera sends.
        QFile::copy(source + "/A.jpg", source + "/B.jpg");
        downloads = root.filePath("temp/sub");
        folder = vstreams::MakeTempFolder(downloads.toStdString());
        canon::sdk::SimProfile profile = canon::sdk::SimProfile::BuiltIn();
        profile.cameras[0].pictureFolder = source.toStdString();
        // The dial position is part of the profile, so it has to be set before the camera is made
        // from it.
        if (movie)
            profile.cameras[0].values[canon::sdk::prop::kAeModeSelect] = canon::sdk::prop::kMovieMode;
        camera = std::make_unique<canontest::CameraRig>(profile);
        // The device reads its time here, in seconds, and that time stands still until a test adds
        // to now. The lambda reaches now through the rig's address, so the device must not call it
        // once the rig is gone.
        device = std::make_shared<RecCanonDevice>(camera->controller.get(), [this] { return now.load(); });
        device->AddObserver(recorder);
    }
    ~DeviceRig()
    {
        // The device works on the controller that the camera rig owns, so it is let go first.
        device.reset();
        camera.reset();
    }
    canon::CameraController& Controller() { return *camera->controller; }
    // StartLiveView can return before the controller reports live view as running, so tests wait
    // here before they shoot or record.
    bool LiveViewRunning()
    {
        return Eventually([&] { return Controller().IsLiveViewRunning(); });
    }
};

TEST(RecCanonDeviceTest, FramesStreamsAndListening)
{
    DeviceRig rig;
    RecCanonDevice& d = *rig.device;
    EXPECT_EQ(d.GetFrame(IRecDevice::ColorStream), d.GetColorFrame());
    EXPECT_EQ(d.GetFrame(IRecDevice::DepthStream), d.GetDepthFrame());
    EXPECT_TRUE(d.GetDepthFrame()->Data().empty());
    // Streams the device doesn't have give a null frame, unlike depth, which has a frame that
    // stays empty.
    EXPECT_EQ(d.GetFrame(IRecDevice::InfraredStream), nullptr);
    EXPECT_EQ(d.GetFrame(IRecDevice::PointCloudStream), nullptr);
    EXPECT_EQ(d.GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::Canon);
    EXPECT_EQ(d.GetDeviceInfo()->Identifier(), "SIM00001");
    EXPECT_EQ(d.GetDeviceInfo()->ModelName(), "Canon EOS Simulator");

    EXPECT_TRUE(d.Open(true, true, 7));
    EXPECT_EQ(d.GetColorResolution(), 7);
    EXPECT_TRUE(d.IsStreamStarted(IRecDevice::ColorStream));
    EXPECT_TRUE(d.StopStream(IRecDevice::ColorStream));
    EXPECT_FALSE(d.IsStreamStarted(IRecDevice::ColorStream));
    EXPECT_FALSE(d.IsStreamStarted(IRecDevice::DepthStream));

    // EndListen returns false when nothing is listening, whereas a second StartListen still
    // returns true.
    EXPECT_FALSE(d.EndListen());
    EXPECT_TRUE(d.StartListen());
    EXPECT_TRUE(d.StartListen());
    EXPECT_TRUE(Eventually([&] { return d.IsSessionOpened(); }));
    EXPECT_TRUE(d.IsListening());
    d.Close();
    EXPECT_FALSE(d.IsListening());
    // Listening is over when Close returns, but the session may end a little later, so only the
    // session is polled.
    EXPECT_TRUE(Eventually([&] { return !d.IsSessionOpened(); }));

    // With no controller the actions return false instead of reaching through a null pointer,
    // while Open still succeeds.
    RecCanonDevice none(nullptr);
    EXPECT_FALSE(none.StartListen());
    EXPECT_FALSE(none.TakePicture());
    EXPECT_FALSE(none.StartVideoRecording());
    EXPECT_FALSE(none.RequestLiveViewImage());
    EXPECT_TRUE(none.Open(false, false, 0));
    // Not owned by a shared pointer: refused, nothing thrown.
    EXPECT_FALSE(none.StartLiveView());
}

TEST(RecCanonDeviceTest, LiveViewFramesAreJpegColourFramesPulledOneAtATime)
{
    DeviceRig rig;
    RecCanonDevice& d = *rig.device;
    FrameCounter counter(rig.Controller());
    // The frame is given the counter's address, and the counter is destroyed before the rig, so it
    // has to be removed again at the end of the test.
    d.GetColorFrame()->AddListener(&counter);
    ASSERT_TRUE(d.StartLiveView());
    ASSERT_TRUE(rig.LiveViewRunning());
    // Only one live view can run on a device: a second start is refused and leaves the first one
    // running.
    EXPECT_FALSE(d.StartLiveView());
    ASSERT_TRUE(Eventually([&] { return counter.Frames() >= 10; }));
    {
        // The lock must end with this block, because Frames() below takes the same mutex, which is
        // not recursive.
        std::lock_guard<std::mutex> lock(counter.mutex);
        EXPECT_EQ(counter.info.PixelType(), RecFrameInfo::Encoded);
        EXPECT_EQ(counter.info.StreamType(), RecFrameInfo::ColorStream);
        EXPECT_EQ(counter.info.Identifier(), "SIM00001");
        EXPECT_EQ(GetResolutionX(counter.info), 960);
        EXPECT_EQ(GetResolutionY(counter.info), 640);
        double value = -1;
        // Only the presence of the two focal attributes is checked; their values are left open.
        EXPECT_TRUE(counter.info.GetAttribute("PROP_FOCAL_LENGTH", &value));
        EXPECT_TRUE(counter.info.GetAttribute("PROP_FOCAL_LENGTH_PX", &value));
        EXPECT_GT(counter.bytes, 0u);
        EXPECT_LE(counter.maxPending, 1u);
    }

    // Pausing returns once the loop has acknowledged; resuming goes on.
    d.PauseLiveView(true);
    const int paused = counter.Frames();
    d.PauseLiveView(false);
    // More than three further frames must come, so a single late one from before the pause is not
    // taken for a resumed live view.
    ASSERT_TRUE(Eventually([&] { return counter.Frames() > paused + 3; }));

    d.StopLiveView();
    EXPECT_TRUE(Eventually([&] { return !d.IsSessionOpened(); }));
    d.GetColorFrame()->RemoveListener(&counter);
}

TEST(RecCanonDeviceTest, HostSessionPictureArrivesInMemoryWithoutAFileWait)
{
    DeviceRig rig;
    RecCanonDevice& d = *rig.device;
    d.SetTempFolder(rig.folder);
    ASSERT_TRUE(d.StartLiveView());
    ASSERT_TRUE(rig.LiveViewRunning());
    ASSERT_TRUE(d.TakePicture());
    // A picture sent to the host arrives as bytes, so the shot starts no file wait and the
    // countdown stays at 0. In a session that saves to the camera the same call starts it at 30.
    EXPECT_EQ(d.FileWaitCountdown(), 0);
    ASSERT_TRUE(Eventually([&] { return rig.recorder->Heard("picture"); }));
    EXPECT_EQ(rig.recorder->pictureWidth, 6000);
    EXPECT_EQ(rig.recorder->pictureHeight, 8);
    EXPECT_NEAR(rig.recorder->focalMm, 35.0, 1e-6);
    EXPECT_NEAR(rig.recorder->focalPx, 5250.0, 0.01);
    // The picture must be reported once, in memory, and not a second time as a received or failed
    // file.
    EXPECT_FALSE(rig.recorder->Heard("file"));
    EXPECT_FALSE(rig.recorder->Heard("file failed"));
    d.StopLiveView();
}

TEST(RecCanonDeviceTest, CameraSessionPictureIsReportedAsAFileInTheSubFolder)
{
    DeviceRig rig;
    RecCanonDevice& d = *rig.device;
    d.SetTempFolder(rig.folder);
    ASSERT_TRUE(d.StartLiveViewToCamera());
    ASSERT_TRUE(rig.LiveViewRunning());
    ASSERT_TRUE(d.TakePicture());
    ASSERT_TRUE(Eventually([&] { return rig.recorder->Heard("file"); }));
    const QFileInfo file(rig.recorder->File());
    // Both sides are turned into absolute paths, so the comparison doesn't depend on how the
    // folder was written.
    EXPECT_EQ(file.absolutePath(), QFileInfo(QString::fromStdString(rig.folder->Path())).absoluteFilePath());
    EXPECT_TRUE(file.isFile());
    // An equal size shows that the download was complete when it was reported, not still being
    // written.
    EXPECT_EQ(file.size(), QFileInfo(rig.root.filePath("source/A.jpg")).size());
    EXPECT_TRUE(rig.recorder->Heard("download started"));
    EXPECT_FALSE(rig.recorder->Heard("file failed"));
    d.StopLiveView();
}

TEST(RecCanonDeviceTest, FileWaitEndsAfterThirtySecondsWithoutProgress)
{
    DeviceRig rig;
    RecCanonDevice& d = *rig.device;
    // No download folder: the camera's picture is dropped and no file comes.
    ASSERT_TRUE(d.StartLiveViewToCamera());
    ASSERT_TRUE(rig.LiveViewRunning());
    ASSERT_TRUE(d.TakePicture());
    // The clock has not moved since the shot, so the full 30 seconds are left.
    EXPECT_EQ(d.FileWaitCountdown(), 30);

    rig.now += 20;
    // 30 - 20 = 10. The countdown may lag behind the clock, so it is polled rather than read once.
    ASSERT_TRUE(Eventually([&] { return d.FileWaitCountdown() == 10; }));
    // Progress sets the wait back to 30 seconds.
    rig.Controller().Events().Dispatch(canon::EventProcessing::kDownloadProgress, 40);
    // No polling here: the handlers have run by the time Dispatch returns.
    EXPECT_EQ(d.FileWaitCountdown(), 30);
    // 30 - 25 = 5. The shot is now 45 seconds old, yet nothing has failed, because the wait counts
    // from the last progress.
    rig.now += 25;
    ASSERT_TRUE(Eventually([&] { return d.FileWaitCountdown() == 5; }));
    EXPECT_FALSE(rig.recorder->Heard("file failed"));
    // The last 5 seconds bring the wait to 0, which is reported as a failed file.
    rig.now += 5;
    ASSERT_TRUE(Eventually([&] { return rig.recorder->Heard("file failed"); }));
    EXPECT_TRUE(rig.recorder->Heard("progress 40"));
    EXPECT_FALSE(rig.recorder->Heard("file"));

    // A file reported while no wait runs is kept for the next wait, unless
    // a shot clears it first.
    rig.Controller().Model().SetDownloadedFile(QStringLiteral("/kept/IMG_0009.JPG"));
    rig.Controller().Events().Dispatch(canon::EventProcessing::kFileReceived);
    // The shot clears the path reported just before, so its wait starts with no file and must run
    // out like the first one. If the old path were kept, it would be reported as the new picture.
    ASSERT_TRUE(d.TakePicture());
    rig.now += 30;
    // The first failure is still in the list, so the second wait has ended only when the count
    // reaches two.
    ASSERT_TRUE(Eventually([&] {
        const std::vector<std::string> events = rig.recorder->Events();
        return std::count(events.begin(), events.end(), "file failed") == 2;
    }));
    d.StopLiveView();
}

TEST(RecCanonDeviceTest, RecordedVideoArrivesAsAnMp4File)
{
    // The simulated camera refuses to record outside movie mode, so the rig is built with the dial
    // at Movie.
    DeviceRig rig(true);
    RecCanonDevice& d = *rig.device;
    d.SetTempFolder(rig.folder);
    ASSERT_TRUE(d.StartLiveViewToCamera());
    ASSERT_TRUE(rig.LiveViewRunning());
    ASSERT_TRUE(d.StartVideoRecording());
    EXPECT_TRUE(d.IsVideoRecording());
    // Some live-view pictures pass while the camera records.
    FrameCounter counter(rig.Controller());
    d.GetColorFrame()->AddListener(&counter);
    // Five frames give the recording some length before it is stopped, and show that live view
    // goes on meanwhile.
    ASSERT_TRUE(Eventually([&] { return counter.Frames() >= 5; }));
    d.StopVideoRecording();
    // Waiting for either outcome lets a failed download end the test at once instead of after the
    // full polling time; the next line then insists on the file.
    ASSERT_TRUE(Eventually([&] { return rig.recorder->Heard("file") || rig.recorder->Heard("file failed"); }));
    ASSERT_TRUE(rig.recorder->Heard("file"));
    const QString path = rig.recorder->File();
    EXPECT_TRUE(path.startsWith(QString::fromStdString(rig.folder->Path()) + "/"));
    EXPECT_FALSE(d.IsVideoRecording());

    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                           QStringLiteral("stream=codec_type"), QStringLiteral("-of"),
                                           QStringLiteral("csv=p=0"), path});
    // This is false too when ffprobe could not be started, so a missing tool fails here and not in
    // the checks of its output.
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(probe.readAllStandardOutput()).contains(QStringLiteral("video")));
    d.StopLiveView();
    d.GetColorFrame()->RemoveListener(&counter);
}

// Three observers are registered: one already destroyed, one removed and the rig's recorder. Only
// the recorder may be told, and the destroyed one must not stop the call from reaching it.
TEST(RecCanonDeviceTest, UnpluggedCameraIsReportedAsShutdown)
{
    DeviceRig rig;
    RecCanonDevice& d = *rig.device;
    auto gone = std::make_shared<Recorder>();
    d.AddObserver(gone);
    gone.reset(); // dropped without RemoveObserver: skipped
    auto removed = std::make_shared<Recorder>();
    d.AddObserver(removed);
    d.RemoveObserver(removed);
    ASSERT_TRUE(d.StartListen());
    ASSERT_TRUE(Eventually([&] { return d.IsSessionOpened(); }));
    rig.camera->eds.Unplug(0);
    ASSERT_TRUE(Eventually([&] { return rig.recorder->Heard("shutdown"); }));
    // Checked only after the recorder has heard the shutdown, since before that an empty list
    // would prove nothing.
    EXPECT_TRUE(removed->Events().empty());
}

// A device whose live-view step holds the last reference: the test lets go
// while the step runs, so the device is destroyed on the live-view thread.
class HandOverDevice : public RecCanonDevice
{
public:
    // The flags belong to the test and are held by reference, because destroyed is read after the
    // device itself is gone.
    HandOverDevice(canon::CameraController* controller, std::atomic<bool>& entered, std::atomic<bool>& release,
                   std::atomic<bool>& destroyed)
        : RecCanonDevice(controller), m_entered(entered), m_release(release), m_destroyed(destroyed)
    {
    }
    ~HandOverDevice() override { m_destroyed = true; }
    // Runs as the live-view step. It signals that it has begun and then holds until released,
    // which gives the test time to drop its own reference. The base request then runs on an object
    // that only the step keeps alive.
    bool RequestLiveViewImage() override
    {
        m_entered = true;
        while (!m_release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return RecCanonDevice::RequestLiveViewImage();
    }

private:
    std::atomic<bool>& m_entered;
    std::atomic<bool>& m_release;
    std::atomic<bool>& m_destroyed;
};

TEST(RecCanonDeviceTest, LastReferenceDroppedOnTheLiveViewThreadEndsCleanly)
{
    canontest::CameraRig camera;
    std::atomic<bool> entered{false}, release{false}, destroyed{false};
    // The count covers loops of the whole process, so the test compares with the number before it
    // started its own.
    const int loopsBefore = canon::RetrieveLiveViewThread::Alive();
    auto device = std::make_shared<HandOverDevice>(camera.controller.get(), entered, release, destroyed);
    ASSERT_TRUE(device->StartLiveView());
    ASSERT_TRUE(Eventually([&] { return entered.load(); }));
    device.reset();
    // The test's reference is gone but the device still lives, which shows that the step holds one
    // of its own.
    EXPECT_FALSE(destroyed.load());
    release = true;
    ASSERT_TRUE(Eventually([&] { return destroyed.load(); }));
    // A thread can't join itself, so here the loop has to finish by itself after the device is
    // destroyed, and its end is polled.
    ASSERT_TRUE(Eventually([&] { return canon::RetrieveLiveViewThread::Alive() == loopsBefore; }));
}

// A device whose first live-view step stays inside its request for as long
// as the device keeps asking for pictures, or until the test has seen Close
// return.
class ParkedStepDevice : public RecCanonDevice
{
public:
    explicit ParkedStepDevice(canon::CameraController* controller) : RecCanonDevice(controller) {}
    bool RequestLiveViewImage() override
    {
        // exchange lets only the first call park. Later calls, including the one the test makes
        // after Close, go straight to the base class.
        if (!m_park.exchange(false))
            return RecCanonDevice::RequestLiveViewImage();
        entered = true;
        bool asking = true;
        // Ends when the base refuses a picture, which leaves asking false, or when the test has
        // seen Close return. The second condition keeps the step from spinning forever if Close
        // doesn't wait for it.
        while (!closeReturned.load() && (asking = RecCanonDevice::RequestLiveViewImage()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Set as the last act of the step, so finding it true right after Close means that Close
        // waited.
        stepEnded = true;
        return asking;
    }

    std::atomic<bool> entered{false};
    std::atomic<bool> stepEnded{false};
    std::atomic<bool> closeReturned{false};

private:
    std::atomic<bool> m_park{true};
};

// The registry closes its devices and then destroys the manager that owns
// their controllers; a step holds its device, so one that outlived Close
// called into a destroyed controller.
TEST(RecCanonDeviceTest, CloseEndsLiveViewAndWaitsForTheStepUnderWay)
{
    canontest::CameraRig camera;
    auto device = std::make_shared<ParkedStepDevice>(camera.controller.get());
    ASSERT_TRUE(device->Open(true, true, 0));
    ASSERT_TRUE(device->StartLiveView());
    ASSERT_TRUE(Eventually([&] { return device->entered.load(); }));
    device->Close();
    // Read before closeReturned is set. In the other order the step could end because of that
    // flag, and the check would no longer say anything about Close.
    EXPECT_TRUE(device->stepEnded.load()) << "a live-view step still ran after Close";
    device->closeReturned = true;
    EXPECT_FALSE(device->RequestLiveViewImage()) << "live view stays off once closed";
}

TEST(RecCanonDeviceTest, DestroyingADeviceWithLiveViewOnJoinsItsLoop)
{
    DeviceRig rig;
    const int loopsBefore = canon::RetrieveLiveViewThread::Alive();
    ASSERT_TRUE(rig.device->StartLiveView());
    // The loop is already counted when StartLiveView returns, so this needs no polling.
    EXPECT_EQ(canon::RetrieveLiveViewThread::Alive(), loopsBefore + 1);
    rig.device.reset();
    // Compared directly, because here the device is destroyed from another thread than its loop
    // and must have joined it by the time reset returns.
    EXPECT_EQ(canon::RetrieveLiveViewThread::Alive(), loopsBefore);
}

} // namespace
