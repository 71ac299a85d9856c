// The timed shot flow of a Canon calibration: countdowns, listeners, starts
// refused for the wrong devices, failed shots, and whole combined runs on the
// simulated Canon camera and the rig's R200.

#include "tests/Sources/Calibration/CanonCalibration/CanonFlowRig.h"
#include "tests/Sources/Calibration/CanonCalibration/CanonShotFixture.h"
#include "tests/support/calibration_xml/XmlFileCheck.h"

#include "Sources/Device/RecDeviceInfo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <opencv2/calib3d.hpp>

using namespace calibrig;
using namespace canonrig;
using namespace canonflow;

namespace velmoratest {
namespace {

// More views than the run needs: a view the sensor's detection refuses
// (the board too far to its side) is retaken with the next.
constexpr int kViews = 10;
// With ten views, two may be refused before the pictures run out.
constexpr int kRunShots = 8;
constexpr int32_t kDepthKind = RecDeviceInfo::DeviceType::Intel;

// The rig's views, taken once for the suite: the Canon's JPEGs and the
// sensor's combined frames, with the simulated R200 left open.
struct RigViews
{
    Rig rig = MakeRig(kViews);
    std::vector<std::vector<uint8_t>> jpegs;
    std::vector<SensorShot> shots;
    Sensor sensor;
    int32_t kind = 0;
    bool ok = false;
};

// The views are built on the first call and later calls return the same object. It is never
// deleted, so the Sensor destructor, which puts the simulated hardware back, does not run while
// the process is shutting down. A failed shot ends the loop early and leaves fewer than kViews
// entries, so callers must check ok before they index the lists.
RigViews& Views()
{
    static RigViews* views = [] {
        auto* v = new RigViews;
        const BoardTexture board = CharucoTexture();
        v->ok = true;
        for (size_t k = 0; k < size_t(kViews) && v->ok; ++k) {
            SensorShot shot;
            v->ok = v->sensor.Shoot(v->rig, board, k, shot);
            v->shots.push_back(shot);
            v->jpegs.push_back(EncodeJpeg(CanonPicture(v->rig, board, k), 1280, 853));
        }
        // This is read after the loop because each Shoot closes the previous device and opens a
        // new one. The device that stays open is the one of the last view.
        if (v->ok)
            v->kind = v->sensor.Device()->GetDeviceInfo()->Kind();
        return v;
    }();
    return *views;
}

class CanonShotFlow : public CanonShotTest
{
protected:
    // Only quick gets the fixture's event log here. Tests that work with store add a listener
    // themselves.
    void SetUp() override
    {
        CanonShotTest::SetUp();
        quick.LoadSettingsAndFile({dir.filePath(QStringLiteral("none.xml"))});
        quick.AddListener(&events);
    }
    // Several tests end with a run still active, so both stores are stopped here.
    void TearDown() override
    {
        quick.StopCalibration();
        store.StopCalibration();
    }

    // A sensor with the rig's frames that follows the Canon's pictures: the
    // view moves on with each shot taken.
    std::unique_ptr<RigSensor> RigDepthSensor(CanonCalibration& run, EventLog& log)
    {
        RigViews& v = Views();
        auto sensor = std::make_unique<RigSensor>("RIG-R200", v.kind);
        sensor->shots = v.shots;
        sensor->calibrationSource = v.sensor.Device();
        RigSensor* raw = sensor.get();
        // The counter is shared because the hook outlives this function and is copied by callers
        // that wrap it; every copy must advance the same count.
        auto shotsTaken = std::make_shared<size_t>(0);
        log.hook = [raw, shotsTaken](const std::string& event) {
            if (event == "Countdown 0")
                raw->view = (*shotsTaken)++;
        };
        run.AddListener(&log);
        return sensor;
    }

    // Runs the event loop until the run's done event, or 20 minutes.
    static bool WaitForDone(EventLog& log)
    {
        QEventLoop loop;
        auto previous = log.hook;
        log.hook = [&](const std::string& event) {
            if (previous)
                previous(event);
            // Searching backwards from position 0 tests for a prefix, so "Done 0" and "Done 6"
            // match while "ShotsDone" does not.
            if (event.rfind("Done ", 0) == 0 || event == "Shot 2")
                loop.quit();
        };
        // The loop is the timer's context object, so a timer still pending when the wait ends is
        // dropped together with the loop.
        QTimer::singleShot(20 * 60 * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        log.hook = previous;
        return !log.events.empty() && log.events.back().rfind("Done ", 0) == 0;
    }

    // It is built with a shorter picture wait than the 3000 of the combined run, so tests in which
    // no picture comes end soon.
    CanonCalibration quick{300};
    EventLog events;
};

TEST_F(CanonShotFlow, ListenersAreKeptOnceAndTheLastTakesARemovedPlace)
{
    EventLog a, b, c;
    CanonCalibration run;
    run.AddListener(&a);
    // Neither a second add of the same listener nor a null one may change the count.
    run.AddListener(&a);
    run.AddListener(nullptr);
    EXPECT_EQ(run.ListenerCount(), 1);
    run.AddListener(&b);
    run.AddListener(&c);
    // The list is a, b, c before this call. The last entry moves into the freed place, which
    // leaves c, b, so the order of adding does not survive a removal.
    run.RemoveListener(&a);
    ASSERT_EQ(run.ListenerCount(), 2);
    EXPECT_EQ(run.ListenerAt(0), &c);
    EXPECT_EQ(run.ListenerAt(1), &b);
    // Removing a listener that is no longer in the list must change nothing.
    run.RemoveListener(&a);
    EXPECT_EQ(run.ListenerCount(), 2);
    // The 6 ends up in the text of the done event, and the last two numbers reach the listeners as
    // the intrinsics and extrinsics errors.
    run.Notify(CanonCalibration::EvDone, 0, 6, 1.5, 2.5);
    EXPECT_EQ(c.events, std::vector<std::string>{"Done 6"});
    EXPECT_EQ(b.intrinsicsError, 1.5);
    EXPECT_EQ(b.extrinsicsError, 2.5);
    EXPECT_TRUE(a.events.empty());
}

TEST_F(CanonShotFlow, StartsRefuseDevicesOfTheWrongKind)
{
    FakeDevice depth("DEPTH-1", kDepthKind);
    FakeDevice otherDepth("DEPTH-2", kDepthKind);
    // This device reports the Canon kind but is not a RecCanonDevice, so a check of the kind alone
    // would wrongly let it through.
    FakeDevice canonWithoutPhotoCalls("CANON-2", RecDeviceInfo::DeviceType::Canon);
    struct Case
    {
        const char* name;
        IRecDevice* sensor;
        IRecDevice* camera;
    } cases[] = {
        {"depth sensor as camera", &depth, &otherDepth},
        {"camera as sensor", canon.get(), canon.get()},
        {"no sensor", nullptr, canon.get()},
        {"no camera", &depth, nullptr},
        {"camera without photo operations", &depth, &canonWithoutPhotoCalls},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(store.StartCalibrate(c.sensor, c.camera)) << c.name;
        EXPECT_FALSE(store.StartCalibrateExtrinsics(c.sensor, c.camera)) << c.name;
        EXPECT_FALSE(store.IsRunning()) << c.name;
    }
    EXPECT_FALSE(store.StartCalibrateIntrinsics(&depth));
    EXPECT_FALSE(store.StartCalibrateIntrinsics(nullptr));
    // Extrinsics need the camera's intrinsics first.
    EXPECT_FALSE(store.StartCalibrateExtrinsics(&depth, canon.get()));
    EXPECT_FALSE(store.IsRunning());
    // A refused start must end before this line is logged.
    EXPECT_FALSE(Logged("Start Calibrate"));

    // A record with a focal length is enough to let the extrinsics start; no calibration has to
    // have run in this store.
    store.IntrinsicsFor("CANON-1")->fx = 1000.0;
    ASSERT_TRUE(store.StartCalibrateExtrinsics(&depth, canon.get()));
    EXPECT_TRUE(store.IsRunning());
    EXPECT_TRUE(store.IsExtrinsicsMode());
    EXPECT_TRUE(store.HasIntrinsics(canon.get())) << "an extrinsics run keeps the camera's records";
    EXPECT_TRUE(Logged("Start Calibrate extrinsics"));
    // A new start is accepted while the extrinsics run is still active, without a stop in between.
    ASSERT_TRUE(store.StartCalibrate(&depth, canon.get()));
    EXPECT_FALSE(store.HasIntrinsics(canon.get())) << "a combined run forgets the camera first";
    EXPECT_TRUE(Logged("Start Calibrate"));
    store.StopCalibration();
    EXPECT_FALSE(store.IsRunning());
    // Stopping also lets go of the devices and does not merely halt the countdown.
    EXPECT_EQ(store.SensorDevice(), nullptr);
}

TEST_F(CanonShotFlow, CountdownReachesZeroThenARefusedPictureRestartsIt)
{
    FakeDevice depth("DEPTH-1", kDepthKind);
    // A device built on a null camera stands in for one that cannot take the picture.
    RecCanonDevice refusing(nullptr);
    store.AddListener(&events);
    store.ShotsInterval = 10;
    ASSERT_TRUE(store.StartCalibrate(&depth, &refusing));
    ClearLog();
    // The ticks are made by hand and no event loop runs, so the timing of the machine has no
    // influence. Ten ticks from an interval of 10 give the events 9 down to 0, and the last tick
    // also tries the shot.
    for (int tick = 0; tick < 10; ++tick)
        store.TimerShotTest();
    std::vector<std::string> expected;
    for (int s = 9; s >= 0; --s)
        expected.push_back("Countdown " + std::to_string(s));
    expected.push_back("Shot 2");
    EXPECT_EQ(events.events, expected);
    EXPECT_TRUE(Logged("9"));
    EXPECT_TRUE(Logged("0"));
    EXPECT_TRUE(Logged("Shot Failed. Can't get frame from Canon"));
    EXPECT_EQ(store.GetShotsDone(), 0);
    // The failed shot sets the countdown back to the full interval and the run goes on, so the
    // same view can be tried again.
    EXPECT_EQ(store.GetCountdown(), 10);
    EXPECT_TRUE(store.IsRunning());
    // The event log belongs to the derived fixture and is destroyed before store, so it is taken
    // off the list while it still exists.
    store.RemoveListener(&events);
}

TEST_F(CanonShotFlow, IntervalsAndCountsBelowOneAreReadAsOne)
{
    FakeDevice depth("DEPTH-1", kDepthKind);
    RecCanonDevice refusing(nullptr);
    // With an interval of 0 read as 1, the first tick already reaches zero and takes the shot.
    quick.ShotsInterval = 0;
    ASSERT_TRUE(quick.StartCalibrate(&depth, &refusing));
    EXPECT_EQ(quick.GetCountdown(), 1);
    quick.TimerShotTest();
    EXPECT_EQ(events.events, (std::vector<std::string>{"Countdown 0", "Shot 2"}));
    EXPECT_EQ(quick.GetCountdown(), 1);
}

TEST_F(CanonShotFlow, APictureThatNeverComesOrAMissingSensorFrameFailsTheShot)
{
    RigViews& v = Views();
    ASSERT_TRUE(v.ok);
    // An empty folder: the camera accepts the shot and delivers nothing.
    RigCanon silent(dir.filePath(QStringLiteral("empty")));
    ASSERT_TRUE(silent.device->IsSessionOpened());
    RigSensor sensor("RIG-R200", v.kind);
    sensor.shots = v.shots;
    quick.ShotsInterval = 1;
    ASSERT_TRUE(quick.StartCalibrate(&sensor, silent.device.get()));
    ClearLog();
    // This tick waits out the picture time given to quick and then reports 2, the result for a
    // missing Canon picture.
    quick.TimerShotTest();
    EXPECT_EQ(events.events.back(), "Shot 2");
    EXPECT_TRUE(Logged("Shot Failed. Can't get frame from Canon"));

    const QString folder = dir.filePath(QStringLiteral("pictures"));
    // Two pictures are needed: the first is used up by the shot that the sensor fails, the second
    // serves the retry.
    ASSERT_TRUE(WritePictures(folder, {v.jpegs[0], v.jpegs[1]}));
    RigCanon camera(folder);
    ASSERT_TRUE(camera.device->IsSessionOpened());
    // The camera now delivers and the sensor does not, which must give 1 and not 2.
    sensor.streams = false;
    ASSERT_TRUE(quick.StartCalibrate(&sensor, camera.device.get()));
    quick.TimerShotTest();
    EXPECT_EQ(events.events.back(), "Shot 1");
    EXPECT_TRUE(Logged("Shot Failed. Can't get frame from sensor"));
    EXPECT_EQ(quick.GetShotsDone(), 0);
    // The same observer serves the next picture of the camera.
    sensor.streams = true;
    // The two failing shots above end without needing the calibration source, so it is set only
    // for this one.
    sensor.calibrationSource = v.sensor.Device();
    quick.TimerShotTest();
    EXPECT_EQ(events.events.back(), "Shot 0") << LogText();
    EXPECT_EQ(quick.GetShotsDone(), 1);
}

TEST_F(CanonShotFlow, ACanonPictureMissingAMarkerDropsTheSensorHalfOfItsShot)
{
    RigViews& v = Views();
    ASSERT_TRUE(v.ok);
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    // This is view 0 with marker 16 left out. The second picture in the folder is the same view
    // with the whole board, so the retake differs only in the marker.
    const std::vector<uint8_t> sixteen = EncodeJpeg(CanonPicture(v.rig, BoardWithoutMarker(16), 0), 1280, 853);
    ASSERT_TRUE(WritePictures(folder, {sixteen, v.jpegs[0]}));
    RigCanon camera(folder);
    ASSERT_TRUE(camera.device->IsSessionOpened());
    EventLog log;
    std::unique_ptr<RigSensor> sensor = RigDepthSensor(store, log);
    store.ShotsInterval = 1;
    ASSERT_TRUE(store.StartCalibrate(sensor.get(), camera.device.get()));
    store.TimerShotTest();
    // Shot 0 showed view 0 to the sensor; the retake shows it again.
    sensor->view = 0;
    ASSERT_EQ(log.events.back(), "Shot 5") << LogText();
    EXPECT_TRUE(Logged("Shot Failed. Can't get corners from Canon frame"));
    // The sensor's lists and the Canon's are matched by index. If the sensor half of a failed shot
    // stayed behind, each later shot would be paired with the wrong view.
    EXPECT_EQ(store.SensorMarkerCorners.size(), 0u);
    EXPECT_EQ(store.SensorMarkerIds.size(), 0u);
    EXPECT_EQ(store.SensorImages.size(), 0u);
    EXPECT_EQ(store.SensorCharucoCorners.size(), 0u);
    EXPECT_EQ(store.SensorCharucoIds.size(), 0u);
    EXPECT_EQ(store.SensorCorners3D.size(), 0u);
    EXPECT_EQ(store.GetShotsDone(), 0);
    // Without this the next "Countdown 0" would move the sensor on to view 1 while the camera
    // delivers view 0 again.
    log.hook = nullptr;
    store.TimerShotTest();
    ASSERT_EQ(log.events.back(), "Shot 0") << LogText();
    // After one good shot each of these lists must hold exactly one entry, which shows that they
    // grow together.
    for (size_t n : {store.SensorMarkerCorners.size(), store.SensorMarkerIds.size(), store.SensorImages.size(),
                     store.SensorCharucoCorners.size(), store.SensorCharucoIds.size(), store.SensorCorners3D.size(),
                     store.CanonMarkerIds.size()})
        EXPECT_EQ(n, 1u);
    EXPECT_TRUE(Logged("Shots count: 1"));
    // The log is local to this test and store outlives it, so it must not stay registered.
    store.RemoveListener(&log);
}

TEST_F(CanonShotFlow, RefusedIntrinsicsStillRunTheExtrinsics)
{
    RigViews& v = Views();
    ASSERT_TRUE(v.ok);
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    ASSERT_TRUE(WritePictures(folder, v.jpegs));
    RigCanon camera(folder);
    ASSERT_TRUE(camera.device->IsSessionOpened());
    EventLog log;
    std::unique_ptr<RigSensor> sensor = RigDepthSensor(store, log);
    store.ShotsInterval = 1;
    // No real calibration gets this close.
    store.IntrinsicsError = 1e-9f;
    ASSERT_TRUE(store.StartCalibrate(sensor.get(), camera.device.get()));
    // With an interval of 1 each tick is a whole shot. The loop ends at the done event, or after
    // the last picture if too many views were refused.
    for (int shot = 0; shot < kViews && !log.Has("Done 6"); ++shot)
        store.TimerShotTest();
    ASSERT_EQ(log.events.back(), "Done 6") << LogText();
    EXPECT_GT(log.intrinsicsError, 0.0);
    // Both results are reported: the extrinsics' line first, then the
    // intrinsics'.
    const QString ext = QString::asprintf("Error value extrinsic: %f", log.extrinsicsError);
    const QString intrinsic = QString::asprintf("%f", log.intrinsicsError);
    // Logged compares whole lines, so the text must be built exactly as the store writes it, with
    // the same six decimals and no space between the two parts.
    EXPECT_TRUE(Logged(("Extrinsic Calibration FAILED. EError value intrinsic: " + intrinsic + ext).toUtf8().constData()))
        << LogText();
    EXPECT_TRUE(Logged(("Intrinsic Calibration FAILED. EError value intrinsic: " + intrinsic + ext).toUtf8().constData()))
        << LogText();
    EXPECT_FALSE(store.IsRunning());
    // The refused intrinsics are reported in the event but not kept as a record.
    EXPECT_FALSE(store.HasIntrinsics(camera.device.get()));
    store.RemoveListener(&log);
}

// The product is the rotation that leads from a to b, and the length of its Rodrigues vector is
// the angle in radians. Equal matrices give the identity and so 0; turns of 10 and 12 degrees
// about one axis give about 0.035.
double AngleBetween(const cv::Matx33d& a, const cv::Matx33d& b)
{
    cv::Vec3d delta;
    cv::Rodrigues(a.t() * b, delta);
    return cv::norm(delta);
}

TEST_F(CanonShotFlow, CombinedRunOnTimersCalibratesTheCanonBesideTheSensor)
{
    RigViews& v = Views();
    ASSERT_TRUE(v.ok);
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    ASSERT_TRUE(WritePictures(folder, v.jpegs));
    RigCanon camera(folder);
    ASSERT_TRUE(camera.device->IsSessionOpened());
    // A short wait: a shot that would wait for a picture the folder no
    // longer has fails the test quickly.
    CanonCalibration run{3000};
    run.LoadSettingsAndFile({dir.filePath(QStringLiteral("none.xml"))});
    EventLog log;
    std::unique_ptr<RigSensor> sensor = RigDepthSensor(run, log);
    run.ShotsInterval = 1;
    run.ShotsCount = kRunShots;
    ASSERT_TRUE(run.StartCalibrate(sensor.get(), camera.device.get()));
    // The capture copies the old hook before the assignment replaces it, and calling it first
    // keeps the sensor's view in step. No timer can fire before WaitForDone runs the event loop,
    // so replacing the hook after the start loses no tick.
    log.hook = [previous = log.hook, &run](const std::string& event) {
        previous(event);
        // Out of pictures: every shot from here would fail.
        if (event == "Shot 2")
            run.StopCalibration();
    };
    const bool finished = WaitForDone(log);
    // The countdown events are left out, so that a failure message shows only the results of the
    // shots.
    std::string seen;
    for (const std::string& e : log.events)
        if (e.rfind("Countdown", 0) != 0)
            seen += e + " ";
    ASSERT_TRUE(finished) << seen << "\n" << LogText();
    EXPECT_EQ(log.events.back(), "Done 0") << LogText();
    // Refused views may lie between the good ones, so only the good shots are counted, not the
    // attempts.
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "Shot 0"), kRunShots);
    EXPECT_TRUE(log.Has("ShotsDone"));
    // The run has ended: no further countdown comes.
    EXPECT_FALSE(run.IsRunning());
    const QString done = QString::asprintf("Calibration done. Error value intrinsic: %f", log.intrinsicsError) +
                         QString::asprintf("Error value extrinsic: %f", log.extrinsicsError);
    EXPECT_TRUE(Logged(done.toUtf8().constData())) << LogText();

    const CanonIntrinsicsRecord* k = run.FindIntrinsics(camera.device.get());
    ASSERT_NE(k, nullptr);
    EXPECT_NEAR(k->fx / v.rig.canon.K(0, 0), 1.0, 0.003);
    EXPECT_NEAR(k->fy / v.rig.canon.K(1, 1), 1.0, 0.003);
    EXPECT_NEAR(k->cx, v.rig.canon.K(0, 2), 3.0);
    EXPECT_NEAR(k->cy, v.rig.canon.K(1, 2), 3.0);
    const CanonExtrinsicsRecord* e = run.FindExtrinsics(camera.device.get());
    ASSERT_NE(e, nullptr);
    // The record stores its matrix by columns while Matx takes rows, so the first row is m[0],
    // m[4], m[8]. The translation is the fourth column, m[12] to m[14].
    const cv::Matx33d R(e->m[0], e->m[4], e->m[8], e->m[1], e->m[5], e->m[9], e->m[2], e->m[6], e->m[10]);
    const cv::Vec3d t(e->m[12], e->m[13], e->m[14]);
    // The stored matrix leads from the Canon to the depth camera, so it is compared with the rig's
    // transform in that direction: within 0.2 degrees here and 0.003 in length below.
    EXPECT_LT(AngleBetween(R, v.rig.DepthFromCanonR()), 0.2 * CV_PI / 180.0);
    EXPECT_LT(cv::norm(t - v.rig.DepthFromCanonT()), 0.003);

    const QString path = dir.filePath(QStringLiteral("canoncalib.xml"));
    ASSERT_TRUE(run.SaveFile(path));
    EXPECT_EQ(XmlLintProblem(path.toStdString()), "");
    // A fresh store has no records of its own, so what it finds must have come from the saved
    // file.
    CanonCalibration reloaded;
    ASSERT_TRUE(reloaded.LoadSettingsAndFile({path}));
    const CanonIntrinsicsRecord* k2 = reloaded.FindIntrinsics(camera.device.get());
    const CanonExtrinsicsRecord* e2 = reloaded.FindExtrinsics(camera.device.get());
    ASSERT_NE(k2, nullptr);
    ASSERT_NE(e2, nullptr);
    // The tolerance for the focal length is relative, as a value of 1000 may differ by 0.001. The
    // distortion coefficient below is small and gets an absolute limit.
    EXPECT_NEAR(k2->fx, k->fx, 1e-6 * k->fx);
    EXPECT_NEAR(k2->cy, k->cy, 1e-6 * k->cy);
    EXPECT_NEAR(k2->k1, k->k1, 1e-6);
    // The sensor is the base of the extrinsics, so its serial must survive the file as well.
    EXPECT_EQ(e2->BaseSerial, "RIG-R200");
    for (int n = 0; n < 16; ++n)
        EXPECT_NEAR(e2->m[size_t(n)], e->m[size_t(n)], 1e-6) << n;
    // The log is destroyed before run, which was declared earlier, so it is unregistered first.
    run.RemoveListener(&log);
}

} // namespace
} // namespace velmoratest
