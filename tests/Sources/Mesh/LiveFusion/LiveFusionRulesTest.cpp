// The live fusion's frame callback, events and shot rules on the device
// core's fake device, with the tracking step scripted: each frame tracks or
// is lost at a given total rotation.
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"

#include "Sources/Device/CoordinateMapping/Mapper/IIntelMappingSource.h"
#include "Sources/Mesh/RepairHost/MeshRepairHost.h"

#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Mesh/LiveFusion/ComplexFakeDevice.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <thread>

namespace {

using livetest::ComplexFakeDevice;
using livetest::FrameBytes;

constexpr double kPi = 3.14159265358979323846;
constexpr int kLost = OrbLiveFusion::TrackStep::kLost;
constexpr int kTracked = OrbLiveFusion::TrackStep::kTracked;

struct Events : IOrbFusionListener
{
    void OnFusionEvent(int code) override
    {
        codes.push_back(code);
        grabbedAt.push_back(fusion ? fusion->GetGrabbedCount() : 0);
    }
    // Without the events 0 sent on every frame before the first grab.
    std::vector<int> AfterFirstGrab() const
    {
        std::vector<int> kept;
        for (size_t i = 0; i < codes.size(); ++i)
            if (codes[i] != RotationDirectionOk || grabbedAt[i] > 0)
                kept.push_back(codes[i]);
        return kept;
    }
    const OrbLiveFusion* fusion = nullptr;
    std::vector<int> grabbedAt;
    int Count(int code) const { return int(std::count(codes.begin(), codes.end(), code)); }
    void Clear()
    {
        codes.clear();
        grabbedAt.clear();
    }
    std::vector<int> codes;
};

// A live fusion whose tracking step answers from a script.
class ScriptedFusion : public OrbLiveFusion
{
public:
    using OrbLiveFusion::OrbLiveFusion;
    struct Step
    {
        int result;
        double degrees;
    };
    std::deque<Step> script;
    int tracked = 0;

protected:
    TrackStep Track(const FrameView& frame) override
    {
        TrackStep step;
        if (script.empty() || !frame.depth)
            return step;
        step.result = script.front().result;
        // A hair past the scripted angle: a tracker never lands on a
        // boundary exactly, and the round trip through radians may fall
        // short of it.
        const double degrees = script.front().degrees;
        step.totalRotation = (degrees + std::copysign(1e-9, degrees)) * kPi / 180;
        script.pop_front();
        ++tracked;
        return step;
    }
};

struct Rig
{
    explicit Rig(float byAngle, int byTime = 0, int timeCount = 0)
        : device(std::make_shared<ComplexFakeDevice>("R1", 4, 2, 4, 2))
        , fusion([this] { return clock.MakeTimer(); })
    {
        auto preset = std::make_shared<Preset>();
        preset->GrabTextureByAngle = byAngle;
        preset->GrabTextureByTime = byTime;
        preset->GrabTextureByTimeCount = timeCount;
        events.fusion = &fusion;
        fusion.AddListener(&events);
        EXPECT_TRUE(fusion.Init(preset, QStringLiteral("/nonexistent/multifusioncalib.xml")));
        fusion.SetDevice(device);
        EXPECT_TRUE(fusion.PrepareFrames());
        fusion.Start();
        bytes.colour.assign(4 * 2 * 3, 90);
        bytes.depth.assign(4 * 2, 800);
    }
    ~Rig()
    {
        fusion.Stop();
        fusion.RemoveListener(&events);
    }
    // One frame per step, each after the last callback returned.
    void Feed(std::vector<ScriptedFusion::Step> steps)
    {
        for (const auto& step : steps) {
            fusion.script.push_back(step);
            device->Deliver(bytes.View());
        }
    }
    void Turn(double from, double to, double step)
    {
        for (double a = from; step > 0 ? a <= to + 1e-9 : a >= to - 1e-9; a += step)
            Feed({{kTracked, a}});
    }
    int Shots() const { return int(fusion.FirstShots().size()); }

    ManualClock clock;
    std::shared_ptr<ComplexFakeDevice> device;
    ScriptedFusion fusion;
    Events events;
    FrameBytes bytes;
};

TEST(LiveFusionRules, TrackingEventsOnceEachWay)
{
    Rig rig(0); // no grabbing: only tracking events
    rig.Feed({{kTracked, 0}});
    EXPECT_TRUE(rig.events.codes.empty()) << "tracking starts true: no event 2 on the first frame";
    rig.Feed({{kLost, 0}, {kLost, 0}, {kLost, 0}, {kTracked, 1}, {kTracked, 2}, {kLost, 2}, {kTracked, 3}});
    EXPECT_EQ(rig.events.codes, (std::vector<int>{TrackingLost, TrackingAcquired, TrackingLost, TrackingAcquired}));
}

// 30 degree steps: grabs at 30, 60 ... 360, event 0 on every frame before
// the first, the full turn once, shots carrying the frame's colour.
TEST(LiveFusionRules, GrabsByAngleRoundAFullTurn)
{
    Rig rig(30);
    rig.Turn(0, 370, 2);
    EXPECT_EQ(rig.fusion.GetGrabbedCount(), 12);
    EXPECT_EQ(rig.Shots(), 12);
    EXPECT_EQ(rig.fusion.GetCapturedShotCount(), 12);
    EXPECT_EQ(rig.events.Count(FullTurnDone), 1);
    EXPECT_EQ(rig.events.Count(RotationDirectionOk), 16) << "frames at 0, 2, ... 30 degrees, the first grab's too";
    EXPECT_EQ(rig.events.Count(WrongRotationDirection), 0);
    EXPECT_TRUE(rig.fusion.IsFinished());
    EXPECT_EQ(rig.fusion.GetDirection(), 1);
    const FusionShot& shot = rig.fusion.FirstShots().front();
    EXPECT_EQ(shot.Width(), 4);
    EXPECT_EQ(shot.Height(), 2);
    EXPECT_EQ(shot.GetKind(), FusionShot::kCameraShot);
    EXPECT_EQ(shot.Int32At(0), 0) << "source camera: the depth camera";
    EXPECT_EQ(shot.data[0], 90);
    EXPECT_EQ(shot.data[3], 255);

    rig.fusion.Stop();
    EXPECT_EQ(rig.events.codes.back(), ProcessingDone);
    EXPECT_EQ(rig.device->ListenerCount(), 0u);
}

TEST(LiveFusionRules, AngleTables)
{
    struct Case
    {
        const char* name;
        float step;
        std::vector<double> angles;
        int shots;
        std::vector<int> events; // without the events 0 before the first grab
    };
    const Case cases[] = {
        // 360 / 50 = 7.2: N = 7, the full turn at 360 after 7 grabs.
        {"50 degrees", 50, {0, 50, 100, 150, 200, 250, 300, 350, 355, 360, 365}, 7, {FullTurnDone}},
        // Back 6 from the furthest 45: event 9 until within 5 again, then 0.
        {"back over 5", 30, {0, 20, 40, 45, 39, 38, 41, 61}, 2, {WrongRotationDirection, WrongRotationDirection,
                                                                  RotationDirectionOk}},
        // Back by 5 exactly is still the right way.
        {"back by 5", 30, {0, 20, 40, 45, 40, 61}, 2, {}},
        // Negative turning grabs at -30, -60.
        {"negative", 30, {0, -20, -31, -45, -61}, 2, {}},
        // The first grab at 10 comes before 18: no direction, no more grabs.
        {"direction at 18", 10, {0, 12, 20, 30, 40}, 1, {}},
        // At 18 the direction is set before the first grab at 20.
        {"direction set", 20, {0, 18, 20, 40, 60}, 3, {}},
    };
    for (const Case& c : cases) {
        Rig rig(c.step);
        for (double a : c.angles)
            rig.Feed({{kTracked, a}});
        EXPECT_EQ(rig.Shots(), c.shots) << c.name;
        EXPECT_EQ(rig.events.AfterFirstGrab(), c.events) << c.name;
    }
}

TEST(LiveFusionRules, ManualTurntableShotsAtStops)
{
    Rig rig(30);
    rig.fusion.SetManualTurntable(true);
    rig.fusion.SetShotArmed(false);
    rig.fusion.SetRotating(true);
    rig.Turn(0, 30, 5);
    EXPECT_EQ(rig.Shots(), 0) << "no shot while rotating";
    rig.fusion.SetRotating(false);
    rig.Turn(30, 30, 1);
    rig.Turn(30, 30, 1);
    EXPECT_EQ(rig.Shots(), 1) << "one per stop";
    EXPECT_TRUE(rig.fusion.IsShotArmed());

    // First turn: turning back over 5 degrees is wrong.
    rig.Feed({{kTracked, 24}});
    EXPECT_EQ(rig.events.Count(WrongRotationDirection), 1);
    // Between one and two turns it is not.
    rig.events.Clear();
    rig.Turn(30, 540, 30);
    rig.Feed({{kTracked, 530}});
    EXPECT_EQ(rig.events.Count(WrongRotationDirection), 0);
    EXPECT_EQ(rig.events.Count(RotationDirectionOk), 1) << "the earlier 9 is over";

    // Eleven more stops: 12 shots, but no full turn before two turns.
    for (int stop = 0; stop < 11; ++stop) {
        rig.fusion.SetShotArmed(false);
        rig.Feed({{kTracked, 540}});
    }
    EXPECT_EQ(rig.Shots(), 12);
    EXPECT_EQ(rig.events.Count(FullTurnDone), 0);
    rig.Feed({{kTracked, 720}});
    EXPECT_TRUE(rig.fusion.IsTwoTurnsPassed());
    EXPECT_EQ(rig.events.Count(FullTurnDone), 1);
    EXPECT_TRUE(rig.fusion.IsFinished());
}

// Past 200 % the turn has gone too far: event 9 once, however long it lasts.
TEST(LiveFusionRules, ManualTurntablePastTwoTurnsIsWrong)
{
    Rig rig(30);
    rig.fusion.SetManualTurntable(true);
    rig.fusion.SetRotating(true);
    rig.Turn(0, 740, 20);
    rig.Feed({{kTracked, 745}, {kTracked, 750}});
    EXPECT_EQ(rig.events.Count(WrongRotationDirection), 1);
    EXPECT_EQ(rig.Shots(), 0);
}

TEST(LiveFusionRules, GrabsByTimeUpToTheLimit)
{
    Rig rig(0, 500, 8);
    for (int frame = 0; frame < 20; ++frame) {
        rig.clock.Advance(300000);
        rig.Feed({{kTracked, 0}});
    }
    // Every second frame is more than 500 ms after the last shot.
    EXPECT_EQ(rig.Shots(), 8);
    EXPECT_EQ(rig.events.Count(ShotLimitReached), 1);
    EXPECT_TRUE(rig.fusion.IsFinished());

    Rig endless(0, 500, 0);
    for (int frame = 0; frame < 30; ++frame) {
        endless.clock.Advance(600000);
        endless.Feed({{kTracked, 0}});
    }
    EXPECT_EQ(endless.Shots(), 30) << "no count: timed shots never end";
    EXPECT_EQ(endless.events.Count(ShotLimitReached), 0);
}

TEST(LiveFusionRules, AShotAskedWhileLostComesFromTheNextTrackedFrame)
{
    Rig rig(0);
    rig.Feed({{kLost, 0}});
    rig.fusion.MakeShot();
    rig.Feed({{kLost, 0}, {kLost, 0}});
    EXPECT_EQ(rig.Shots(), 0);
    rig.bytes.colour.assign(rig.bytes.colour.size(), 33);
    rig.Feed({{kTracked, 0}});
    ASSERT_EQ(rig.Shots(), 1);
    EXPECT_EQ(rig.fusion.FirstShots()[0].data[0], 33);
    rig.Feed({{kTracked, 0}});
    EXPECT_EQ(rig.Shots(), 1);
}

// An Intel camera whose colour stream the user re-formats while scanning.
class ReformattingCamera : public ComplexFakeDevice, public IIntelMappingSource
{
public:
    ReformattingCamera()
        : ComplexFakeDevice("R1", 4, 2, 4, 2)
    {}
    const float* LockInverseUVMap() override { return nullptr; }
    void UnlockInverseUVMap() override {}
    bool HasNewUVMap() override { return false; }
    void SetColorPointMappingTarget(IColorPointMappingTarget*) override {}
    void RequestColorPointMapping(float, float) override {}
    bool QueryStreamCalibration(int stream, IntelStreamCalibration& out) override
    {
        out.fx = out.fy = stream == 1 ? 2.0f * float(colourWidth) : 3.0f;
        return true;
    }
    void GetColorToDepthTransform(float[3], float[9]) override {}
    float GetDistortionCoefficient(int) override { return 0.0f; }
    void GetFrameSizes(int& cw, int& ch, int& dw, int& dh) override
    {
        cw = colourWidth, ch = colourHeight, dw = 4, dh = 2;
    }
    int ProjectCameraToColor(int, const float*, float*) override { return -1; }
    int ProjectColorToCamera(int, const float*, float*) override { return -1; }
    int MapDepthToColor(int, const float*, float*) override { return -1; }
    std::atomic<int> colourWidth{4}, colourHeight{2};
};

TEST(LiveFusionRules, AShotAfterAModeChangeCarriesTheNewColourModel)
{
    auto camera = std::make_shared<ReformattingCamera>();
    ScriptedFusion fusion;
    ASSERT_TRUE(fusion.Init(std::make_shared<Preset>(), QStringLiteral("/nonexistent/multifusioncalib.xml")));
    fusion.SetDevice(camera);
    ASSERT_TRUE(fusion.PrepareFrames());
    fusion.Start();
    FrameBytes bytes;
    bytes.colour.assign(4 * 2 * 3, 90);
    bytes.depth.assign(4 * 2, 800);
    auto shoot = [&] {
        fusion.MakeShot();
        fusion.script.push_back({kTracked, 0});
        camera->Deliver(bytes.View());
    };
    shoot();
    camera->colourWidth = 8, camera->colourHeight = 6;
    bytes.colour.assign(8 * 6 * 3, 40);
    bytes.colourWidth = 8, bytes.colourHeight = 6;
    shoot();
    fusion.Stop();
    ASSERT_EQ(fusion.FirstShots().size(), 2u);
    const FusionShot& before = fusion.FirstShots()[0];
    const FusionShot& after = fusion.FirstShots()[1];
    EXPECT_EQ(before.ColourCamera().width, 4);
    EXPECT_EQ(before.ColourCamera().fx, 8.0f);
    EXPECT_EQ(after.ColourCamera().width, 8);
    EXPECT_EQ(after.ColourCamera().height, 6);
    EXPECT_EQ(after.ColourCamera().fx, 16.0f);
    EXPECT_EQ(after.data.size(), size_t(8 * 6 * 4));
    EXPECT_EQ(after.data[0], 40);
}

// The capture's own counter must not stand in for the decoded list: the
// texturing, the repairs and the session files count the shots they index
// through the base, whichever fusion they hold.
TEST(LiveFusionRules, TheCapturedCountLeavesTheDecodedListItsOwnCount)
{
    Rig rig(30);
    rig.Turn(0, 370, 2);
    ASSERT_EQ(rig.fusion.GetCapturedShotCount(), 12);
    rig.fusion.ClearShots();
    rig.fusion.AddBlackShot();
    const OrbFusion& base = rig.fusion;
    const MeshRepairHost& host = rig.fusion;
    EXPECT_EQ(base.GetShotCount(), 1);
    EXPECT_EQ(host.GetShotCount(), 1);
    ASSERT_TRUE(rig.fusion.DecodeCapturedShots());
    EXPECT_EQ(rig.fusion.GetShotCount(), 13);
    EXPECT_EQ(base.GetShotCount(), 13);
    EXPECT_EQ(host.GetShotCount(), 13);
    EXPECT_EQ(rig.fusion.GetCapturedShotCount(), 12);
}

TEST(LiveFusionRules, ResetClearsCountersAndShots)
{
    Rig rig(30);
    rig.Turn(0, 370, 10);
    ASSERT_TRUE(rig.fusion.IsFinished());
    rig.fusion.Reset(true);
    EXPECT_EQ(rig.Shots(), 0);
    EXPECT_EQ(rig.fusion.GetGrabbedCount(), 0);
    EXPECT_EQ(rig.fusion.GetCapturedShotCount(), 0);
    EXPECT_EQ(rig.fusion.GetDirection(), 0);
    EXPECT_FALSE(rig.fusion.IsFinished());
    rig.events.Clear();
    rig.Turn(0, 370, 10);
    EXPECT_EQ(rig.Shots(), 12) << "a second turn grabs again";
    EXPECT_EQ(rig.events.Count(FullTurnDone), 1);
}

// With the external-colour option a shot starts and stops the colour
// camera; its next frame becomes the shot (a webcam's pose taken at that
// frame), only that one.
TEST(LiveFusionRules, ExternalColourCameraShotsComeFromItsNextFrame)
{
    auto depth = std::make_shared<ComplexFakeDevice>("R1", 4, 2, 4, 2);
    auto webcam = std::make_shared<ComplexFakeDevice>("W1", 6, 4, 6, 4, std::array<float, 4>{1, 1, 0, 0}, 6);
    ScriptedFusion fusion;
    ASSERT_TRUE(fusion.Init(std::make_shared<Preset>(), QStringLiteral("/nonexistent/multifusioncalib.xml")));
    fusion.SetTexturingOption(true);
    fusion.SetDevice(depth);
    fusion.SetColorDevice(webcam);
    ASSERT_TRUE(fusion.PrepareFrames());
    fusion.Start();
    EXPECT_EQ(webcam->GetColorFrame()->ListenerCount(), 1u);
    FrameBytes bytes;
    bytes.depth.assign(8, 700);
    bytes.colour.assign(24, 1);

    fusion.MakeShot();
    EXPECT_EQ(webcam->startListenCalls, 1);
    EXPECT_EQ(webcam->endListenCalls, 1);
    fusion.script.push_back({kTracked, 0});
    depth->Deliver(bytes.View());
    EXPECT_TRUE(fusion.FirstShots().empty()) << "not from the depth camera's colour";

    std::vector<std::uint8_t> picture(6 * 4 * 3, 200);
    ASSERT_TRUE(webcam->GetColorFrame()->SetData(picture.data(), int(picture.size())));
    ASSERT_EQ(fusion.FirstShots().size(), 1u);
    const FusionShot& shot = fusion.FirstShots()[0];
    EXPECT_EQ(shot.Int32At(0), 1) << "source camera: the external one";
    EXPECT_EQ(shot.Width(), 6);
    EXPECT_EQ(shot.Height(), 4);
    EXPECT_EQ(shot.ColourCamera().fx, 0) << "no calibration records: only the size";
    EXPECT_EQ(shot.data[0], 200);
    EXPECT_EQ(fusion.GetCapturedShotCount(), 1);
    ASSERT_TRUE(webcam->GetColorFrame()->SetData(picture.data(), int(picture.size())));
    EXPECT_EQ(fusion.FirstShots().size(), 1u) << "one frame per shot";

    fusion.Stop();
    EXPECT_EQ(depth->ListenerCount(), 0u);
    fusion.SetTexturingOption(false);
    fusion.MakeShot(); // without the option: the depth camera's colour
    EXPECT_EQ(webcam->startListenCalls, 1);
}

// Worker mode: the worker reprocesses its slot and sends event 4 as it ends.
TEST(LiveFusionRules, WorkerSendsProcessingDoneAsItEnds)
{
    auto device = std::make_shared<ComplexFakeDevice>("R1", 4, 2, 4, 2);
    ScriptedFusion fusion;
    Events events;
    fusion.AddListener(&events);
    fusion.SetPreset(std::make_shared<Preset>());
    fusion.SetDevice(device);
    fusion.SetWorkerMode(true);
    ASSERT_TRUE(fusion.PrepareFrames());
    for (int i = 0; i < 1000; ++i)
        fusion.script.push_back({kTracked, 0});
    fusion.Start();
    FrameBytes bytes;
    bytes.depth.assign(8, 700);
    device->Deliver(bytes.View());
    fusion.Stop();
    EXPECT_EQ(events.codes, std::vector<int>{ProcessingDone});
    EXPECT_EQ(device->ListenerCount(), 0u);
    fusion.RemoveListener(&events);
}

TEST(LiveFusionRules, DevicesAndKind)
{
    OrbLiveFusion fusion;
    EXPECT_EQ(fusion.GetDeviceCount(), 0);
    EXPECT_EQ(fusion.GetDevice(0), nullptr);
    EXPECT_FALSE(fusion.PrepareFrames());
    fusion.Start(); // nothing to listen to
    EXPECT_FALSE(fusion.IsRunning());
    auto depth = std::make_shared<ComplexFakeDevice>("R1", 4, 2, 4, 2);
    auto colour = std::make_shared<ComplexFakeDevice>("C1", 6, 4, 6, 4, std::array<float, 4>{1, 1, 0, 0}, 6);
    fusion.SetColorDevice(colour);
    EXPECT_EQ(fusion.GetDevice(1), nullptr) << "no depth camera yet";
    fusion.SetDevice(depth);
    EXPECT_EQ(fusion.GetDeviceCount(), 2);
    EXPECT_EQ(fusion.GetDevice(0), depth.get());
    EXPECT_EQ(fusion.GetDevice(1), colour.get());
    EXPECT_EQ(fusion.GetDevice(2), nullptr);
    EXPECT_EQ(fusion.GetDeviceKind(1), 6);
    EXPECT_EQ(fusion.GetKind(), OrbFusion::kLive);
}

} // namespace

namespace {

// The listener lives on the device: a started fusion keeps it alive.
TEST(LiveFusionRules, AStartedFusionKeepsItsDeviceUntilItGoes)
{
    auto device = std::make_shared<ComplexFakeDevice>("R1", 4, 2, 4, 2);
    auto fusion = std::make_unique<OrbLiveFusion>();
    fusion->SetDevice(device);
    fusion->Start();
    EXPECT_TRUE(fusion->IsRunning());
    EXPECT_EQ(device->ListenerCount(), 1u);
    std::weak_ptr<ComplexFakeDevice> watched = device;
    device.reset();
    EXPECT_FALSE(watched.expired()) << "the started fusion holds its device";
    fusion.reset();
    EXPECT_TRUE(watched.expired());
}

} // namespace
