/*
 * Drives file fusion end to end on small recordings written into a temporary folder. A test
 * normally calls Init with a preset and calibration path, opens recordings, then calls
 * PrepareFrames and CreateVolume before starting the worker. The worker reports its end through a
 * listener event, and the tests then compare frame counts, shots and log lines. The log and the
 * simulated hardware are shared by the process, so the fixture resets them around each test.
 */
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"

#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"
#include "tests/Sources/Mesh/FileFusion/SceneRecordings.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using filefusiontest::Arc;
using fusiontest::LogLines;
using filefusiontest::WriteRecording;

// Records event codes under a mutex, since they are read by the test thread while the worker may
// still be delivering them.
struct Events : IOrbFusionListener
{
    void OnFusionEvent(int code) override
    {
        std::lock_guard<std::mutex> hold(lock);
        codes.push_back(code);
        changed.notify_all();
    }
    bool WaitFor(int code)
    {
        std::unique_lock<std::mutex> hold(lock);
        // The predicate searches all the codes received so far, so an event that came before the
        // wait still counts. After 120 seconds without it the result is false, and a stuck worker
        // fails the test instead of hanging it.
        return changed.wait_for(hold, std::chrono::seconds(120),
                                [&] { return std::find(codes.begin(), codes.end(), code) != codes.end(); });
    }
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> codes;
};

// Keeps the volume small: each side of the box is 0.64 m, which at 100 voxels per metre is 64
// voxels, equal to the MaxGPUVoxels set here.
std::shared_ptr<Preset> SmallPreset()
{
    auto preset = std::make_shared<Preset>();
    // Assigns just the FusionPreset base part. It must come first, because it would overwrite base
    // fields that were set before it.
    static_cast<FusionPreset&>(*preset) = trackertest::DefaultPreset();
    preset->UseVolumeCylinder = false;
    preset->MaxGPUVoxels = 64;
    preset->VoxelsPerMeter = 100;
    preset->VolumeBoxMinX = preset->VolumeBoxMinY = -0.32f;
    preset->VolumeBoxMaxX = preset->VolumeBoxMaxY = 0.32f;
    preset->VolumeBoxMinZ = 0.38f;
    preset->VolumeBoxMaxZ = 1.02f;
    preset->GrabTextureByAngle = 0;
    preset->FusionStartTime = 0;
    return preset;
}

// Answers a scripted rotation in place of the tracker's.
class TurnedFileFusion : public OrbFileFusion
{
public:
    // Set by the test before each call that reads the rotation.
    float degrees = 0;

protected:
    // The override has to answer in radians, while the tests script whole degrees.
    float TotalRotation() const override { return float(degrees * 3.141592653589793 / 180.0); }
};

// The fusion layer is set up once for the suite. TearDown puts the built-in hardware back, so a
// scripted face installed by one test cannot reach the next.
class FileFusionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(trackertest::InitFusionLayer()); }
    static void TearDownTestSuite() { trackertest::ReleaseFusionLayer(); }
    // The log collector outlives a test, so counts would otherwise include lines from earlier
    // ones.
    void SetUp() override { LogLines::Instance().Clear(); }
    void TearDown() override { simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware()); }

    // The indices in blank name the frames to be written without usable content, which is how a
    // test provokes lost tracking.
    QString Record(const QString& name, const QString& serial, int frames, const std::set<int>& blank = {})
    {
        const QString path = QString::fromStdString(m_dir.File(name.toStdString()));
        EXPECT_TRUE(WriteRecording(path, serial, Arc(0, frames), blank));
        return path;
    }
    // The file name is fixed, so a test that calls this again reuses the same path in its folder.
    QString Calibration(const MultiFusionCalibration& store, bool fullBody)
    {
        const QString path = QString::fromStdString(m_dir.File(MultiFusionCalibration::kFileName));
        EXPECT_TRUE(fullBody ? store.SaveFullBody(path) : store.Save(path));
        return path;
    }
    // Runs the worker to its event 4.
    void Run(OrbFileFusion& fusion, Events& events)
    {
        // The listener is added before Start so that a run that ends at once cannot finish
        // unheard. The thread is stopped before the listener is removed, and events then no longer
        // arrives from this run.
        fusion.AddListener(&events);
        fusion.Start();
        ASSERT_TRUE(events.WaitFor(ProcessingDone));
        fusion.StopThread();
        fusion.RemoveListener(&events);
    }

    velmoratest::TempDir m_dir;
};

TEST_F(FileFusionTest, OpenSkipsTheStartTimeAndTakesThePairOfItsSerial)
{
    const QString a = Record("a.vxv", "A", 8);
    const QString b = Record("b.vxv", "B", 8);
    MultiFusionCalibration store;
    // The value 0.1 at index 12 is what device 1 must report below.
    store.AddPair(filefusiontest::Pair("A", "B", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0.1f, 0, 0, 1}));
    const QString xml = Calibration(store, false);

    OrbFileFusion fusion;
    // Opening needs the calibration store that Init loads, so this is refused and the device count
    // stays at zero.
    EXPECT_FALSE(fusion.Open(a)) << "no calibration store before Init";
    EXPECT_EQ(fusion.GetDeviceCount(), 0);

    struct Case
    {
        int startMs;
        int first;
    };
    // Frames are 33.3 ms apart: the first at or after 100 ms is frame 4.
    for (const Case& c : {Case{0, 0}, Case{100, 4}}) {
        // Frame 3 lies at about 99.9 ms, just short of 100, which is why the range starts at 4.
        auto preset = SmallPreset();
        preset->FusionStartTime = c.startMs;
        ASSERT_TRUE(fusion.Init(preset, xml));
        // The same object serves both passes. Without Close the recordings of the first pass would
        // keep indices 0 and 1, and the checks would read their ranges.
        fusion.Close();
        ASSERT_TRUE(fusion.Open(a));
        ASSERT_TRUE(fusion.Open(b));
        EXPECT_EQ(fusion.GetFrameRange(0), std::make_pair(c.first, 7)) << c.startMs << " ms";
        EXPECT_EQ(fusion.GetFrameRange(1), std::make_pair(c.first, 7)) << c.startMs << " ms";
    }
    // The first recording is the reference and gets the identity; the second gets its transform
    // from the pair stored for its serial.
    EXPECT_EQ(fusion.GetDeviceTransform(0), (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(fusion.GetDeviceTransform(1)[12], 0.1f);
    EXPECT_FLOAT_EQ(fusion.GetDepthCamera(1).fx, float(fusionscene::Lens(320).fx));
    EXPECT_EQ(fusion.GetDevicePath(1), b);
    EXPECT_EQ(fusion.GetDeviceKind(0), 11);

    // Two recordings are open, so index 2 is the first invalid one.
    EXPECT_FALSE(fusion.SetFrameRange(2, 0, 1));
    EXPECT_FALSE(fusion.SetFrameRange(-1, 0, 1));
    EXPECT_TRUE(fusion.SetFrameRange(1, 2, 4));
    EXPECT_EQ(fusion.GetFrameRange(1), std::make_pair(2, 4));

    // A file that exists but holds no recording must fail on its content, not on a missing path.
    QFile junk(QString::fromStdString(m_dir.File("junk.vxv")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a stream");
    junk.close();
    EXPECT_FALSE(fusion.Open(junk.fileName()));
    EXPECT_EQ(LogLines::Instance().Count("Can't initialize file device"), 1);
    EXPECT_EQ(fusion.GetDeviceCount(), 2) << "a file that does not open adds nothing";
    fusion.Close();
    EXPECT_EQ(fusion.GetDeviceCount(), 0);
    EXPECT_FALSE(fusion.PrepareFrames());
    EXPECT_FALSE(fusion.CreateVolume());
}

TEST_F(FileFusionTest, DeleteRecordedFilesRemovesOnlyReceivedFilesStillThere)
{
    // Only this folder is handed over as removable; the third recording lies beside it, not in it.
    const QString received = QString::fromStdString(m_dir.File("received"));
    ASSERT_TRUE(QDir().mkpath(received));
    auto recording = [&](const QString& path, const QString& serial) {
        EXPECT_TRUE(WriteRecording(path, serial, Arc(0, 2)));
        return path;
    };
    const QString a = recording(received + "/a.vxv", "A");
    const QString b = recording(received + "/b.vxv", "B");
    const QString outside = recording(QString::fromStdString(m_dir.File("outside.vxv")), "C");

    OrbFileFusion fusion;
    ASSERT_TRUE(fusion.Init(SmallPreset(), QString::fromStdString(m_dir.File("none.xml"))));
    fusion.SetRemovableFolder(received);
    ASSERT_TRUE(fusion.Open(a));
    ASSERT_TRUE(fusion.Open(b));
    ASSERT_TRUE(fusion.Open(outside));
    // The vanished file must not turn the deletion into a failure: the call below still returns
    // true and goes on to remove the other one.
    ASSERT_TRUE(QFile::remove(b)) << "the file vanishes while it is open";
    EXPECT_TRUE(fusion.DeleteRecordedFiles());
    EXPECT_EQ(fusion.GetDeviceCount(), 0);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(outside)) << "only received recordings are removed";

    // The deletion closed all devices, so the outside recording has to be opened again. This time
    // no open file qualifies for removal, and the call still succeeds.
    ASSERT_TRUE(fusion.Open(outside));
    EXPECT_TRUE(fusion.DeleteRecordedFiles()) << "nothing to remove";
    EXPECT_TRUE(QFile::exists(outside));
}

// Shots by angle over a scripted turn of 400 degrees, one degree a frame.
TEST_F(FileFusionTest, ShotsByAngleWithAndWithoutTheTurnLimit)
{
    const QString a = Record("a.vxv", "A", 2);
    // shots is the number of pictures kept, counted the number of angle crossings, whether or not
    // they gave a picture.
    struct Case
    {
        bool limited;
        double step;
        int shots;
        int counted;
    };
    // Limited: the crossing above 0 only counts, then 30 .. 330 (11 shots)
    // and nothing after the full turn. Unlimited: above 0 and then every
    // further 30 degrees (1, 31, .. 391). A step below one degree limits by
    // its own count per turn (one crossing a frame here).
    for (const Case& c : {Case{true, 30, 11, 14}, Case{false, 30, 14, 14}, Case{true, 0.5, 399, 400}}) {
        TurnedFileFusion fusion;
        ASSERT_TRUE(fusion.Init(SmallPreset(), QString::fromStdString(m_dir.File("none.xml"))));
        ASSERT_TRUE(fusion.Open(a));
        ASSERT_TRUE(fusion.PrepareFrames());
        // One colour frame of the size the header gives; its content does not matter here.
        const std::vector<uint8_t> pixels(size_t(fusion.Header().colorBytesPerFrame), 7);
        for (int degrees = 0; degrees <= 400; ++degrees) {
            fusion.degrees = float(degrees);
            fusion.GrabShotOnAngle(0, pixels.data(), c.step, c.limited);
        }
        // For a step of 30 the crossings fall at 1, 31, .. 391, which makes 14. With the limit the
        // first gives no shot, and neither do 361 and 391, leaving 11. For 0.5 a turn has room for
        // 720 crossings, so the 400 here never reach the limit and just the first is left out.
        EXPECT_EQ(int(fusion.FirstShots().size()), c.shots) << c.limited << " " << c.step;
        EXPECT_EQ(fusion.ShotsGrabbed(), c.counted) << c.limited << " " << c.step;
    }
}

TEST_F(FileFusionTest, TheLaterVolumeBaseDeviceGivesTheBaseSerial)
{
    MultiFusionCalibration store;
    // A and C are both marked as volume base and B is not. C comes last both in the store and in
    // the order of opening.
    store.AddCutData(filefusiontest::BaseCut("A", true));
    store.AddCutData(filefusiontest::BaseCut("B", false));
    store.AddCutData(filefusiontest::BaseCut("C", true));
    const QString xml = Calibration(store, false);
    OrbFileFusion fusion;
    ASSERT_TRUE(fusion.Init(SmallPreset(), xml));
    for (const char* serial : {"A", "B", "C"})
        ASSERT_TRUE(fusion.Open(Record(QString(serial) + ".vxv", serial, 2)));
    ASSERT_TRUE(fusion.PrepareFrames());
    ASSERT_TRUE(fusion.CreateVolume());
    EXPECT_EQ(fusion.GetBaseSerial(), "C");
    ASSERT_NE(fusion.GetTracker(), nullptr);
    // The base transform must agree with the pose the tracker starts from, before any frame has
    // been processed.
    EXPECT_EQ(fusion.GetBaseTransform(), fusion.GetTracker()->GetCurrentPose());
}

// Runs over one recording of 6 frames, high camera or not, with a range.
TEST_F(FileFusionTest, RangesAndTheFaceShotOfTheHighCamera)
{
    // The scripted face has to be installed before the runs, since its rectangle is what detection
    // is expected to return.
    simrs::HardwareDescription hw = simrs::BuiltInHardware();
    simrs::ScriptedFace face;
    face.x = 100, face.y = 50, face.width = 40, face.height = 60;
    hw.faces = {face};
    simrs::SimulatedHardware::Instance().Install(hw);
    const QString a = Record("a.vxv", "A", 6);

    struct Case
    {
        const char* name;
        bool fullBody;
        int first, last;
        int frames;
        bool faceShot;
    };
    // The frame count is last - first + 1, so {2, 2} gives one frame. In {5, 4} first lies after
    // last: the range is empty, and with no frame there is no face shot either.
    const Case cases[] = {
        {"whole recording, high camera at index 0", true, 0, 5, 6, true},
        {"range {5, 4}", true, 5, 4, 0, false},
        {"first = last", true, 2, 2, 1, true},
        {"no full-body data", false, 0, 5, 6, false},
    };
    for (const Case& c : cases) {
        LogLines::Instance().Clear();
        MultiFusionCalibration store;
        // The third serial names the high camera, here the only recording. Without this data no
        // camera is treated as high, so no face shot is expected.
        if (c.fullBody)
            store.SetFullBodyData(FullBodyData{"L", "M", "A"});
        const QString xml = Calibration(store, c.fullBody);
        OrbFileFusion fusion;
        ASSERT_TRUE(fusion.Init(SmallPreset(), xml));
        ASSERT_TRUE(fusion.Open(a));
        ASSERT_TRUE(fusion.SetFrameRange(0, c.first, c.last));
        ASSERT_TRUE(fusion.PrepareFrames());
        ASSERT_TRUE(fusion.CreateVolume());
        fusion.Reset(true);
        Events events;
        Run(fusion, events);
        // Comparing the whole list requires exactly one event, also for the run that processes no
        // frame.
        EXPECT_EQ(events.codes, std::vector<int>{ProcessingDone}) << c.name;
        EXPECT_EQ(fusion.FramesProcessed(), c.frames) << c.name;
        EXPECT_EQ(fusion.GetTracker()->FrameCount(), c.frames) << c.name;
        EXPECT_EQ(LogLines::Instance().Count("Grabbing Face Texture"), c.faceShot ? 1 : 0) << c.name;
        EXPECT_EQ(LogLines::Instance().Count("Total Frames Processed: "), 1) << c.name;
        if (c.faceShot) {
            ASSERT_EQ(fusion.FirstShots().size(), 1u) << c.name;
            // The header refers to the face shot by its index in the shot list; -1 in the other
            // branch means there is none.
            EXPECT_EQ(fusion.Header().faceTextureShot, 0) << c.name;
            EXPECT_EQ(fusion.FirstShots()[0].ColourCamera().width, 320) << c.name;
            EXPECT_TRUE(fusion.IsFaceDetected()) << c.name << ": the high camera at index 0 gets face detection";
            EXPECT_EQ(fusion.GetFaceRect(), (std::array<int, 4>{100, 50, 40, 60})) << c.name;
            EXPECT_EQ(LogLines::Instance().Count("Face detected"), 1) << c.name;
        } else {
            EXPECT_TRUE(fusion.FirstShots().empty()) << c.name;
            EXPECT_EQ(fusion.Header().faceTextureShot, -1) << c.name;
            EXPECT_FALSE(fusion.IsFaceDetected()) << c.name;
        }
    }
}

TEST_F(FileFusionTest, ARunEndsWithEventFourAlsoWhenTrackingIsLostOrAFrameIsOutOfReach)
{
    // Frame 3 is blank, so frames 0, 1 and 2 are processed before tracking is lost.
    const QString a = Record("a.vxv", "A", 6, {3});
    const QString b = Record("b.vxv", "B", 6);
    OrbFileFusion fusion;
    ASSERT_TRUE(fusion.Init(SmallPreset(), QString::fromStdString(m_dir.File("none.xml"))));
    ASSERT_TRUE(fusion.Open(a));
    ASSERT_TRUE(fusion.Open(b));
    ASSERT_TRUE(fusion.PrepareFrames());
    ASSERT_TRUE(fusion.CreateVolume());
    Events lost;
    Run(fusion, lost);
    EXPECT_EQ(lost.codes, std::vector<int>{ProcessingDone});
    EXPECT_EQ(LogLines::Instance().Count("Tracking lost!"), 1);
    EXPECT_EQ(fusion.FramesProcessed(), 3) << "the run stops at the lost frame; the next camera is not processed";
    // The totals line belongs to runs that reach their end, so an aborted run must not log it.
    EXPECT_EQ(LogLines::Instance().Count("Total Frames Processed: "), 0);

    LogLines::Instance().Clear();
    // The recording has frames 0 to 5. The range is accepted as given, and the failure appears
    // when the worker tries to fetch frame 9.
    ASSERT_TRUE(fusion.SetFrameRange(1, 9, 9));
    // Stopping at frame 2 keeps the blank frame out, so this time the first camera finishes and
    // the run gets as far as the second.
    ASSERT_TRUE(fusion.SetFrameRange(0, 0, 2));
    Events unreachable;
    Run(fusion, unreachable);
    EXPECT_EQ(unreachable.codes, std::vector<int>{ProcessingDone});
    EXPECT_EQ(LogLines::Instance().Count("Can't retrieve frame"), 1);
    // The count starts afresh with a run: 3 frames from the first camera, not 6 together with the
    // run before.
    EXPECT_EQ(fusion.FramesProcessed(), 3);

    // A smaller recording after the first is refused, not read past its end.
    LogLines::Instance().Clear();
    const QString small = QString::fromStdString(m_dir.File("small.vxv"));
    // The last argument makes this recording smaller than the others, whose camera width is 320.
    ASSERT_TRUE(WriteRecording(small, "S", Arc(0, 3), {}, 160));
    OrbFileFusion mixed;
    ASSERT_TRUE(mixed.Init(SmallPreset(), QString::fromStdString(m_dir.File("none.xml"))));
    ASSERT_TRUE(mixed.Open(b));
    ASSERT_TRUE(mixed.Open(small));
    ASSERT_TRUE(mixed.PrepareFrames());
    ASSERT_TRUE(mixed.CreateVolume());
    Events refused;
    Run(mixed, refused);
    EXPECT_EQ(refused.codes, std::vector<int>{ProcessingDone});
    // All 6 frames come from the first recording; the refused one adds none, yet the event still
    // arrives.
    EXPECT_EQ(mixed.FramesProcessed(), 6);
    EXPECT_EQ(LogLines::Instance().Count("Recording size differs from the first recording"), 1);

    // The reverse run over the second camera alone, from its last frame.
    LogLines::Instance().Clear();
    auto reverse = SmallPreset();
    // Selects the reverse run; the listener must see the same single event as in a forward run.
    reverse->AlternativeFileFuse = true;
    OrbFileFusion backwards;
    ASSERT_TRUE(backwards.Init(reverse, QString::fromStdString(m_dir.File("none.xml"))));
    ASSERT_TRUE(backwards.Open(b));
    ASSERT_TRUE(backwards.PrepareFrames());
    ASSERT_TRUE(backwards.CreateVolume());
    Events done;
    Run(backwards, done);
    EXPECT_EQ(done.codes, std::vector<int>{ProcessingDone});
    EXPECT_EQ(backwards.FramesProcessed(), 6);
    // The prefix includes the number, so this checks the logged total as well as the message.
    EXPECT_EQ(LogLines::Instance().Count("Files Fusion Done. Total Frames Processed: 6"), 1);
}

} // namespace
