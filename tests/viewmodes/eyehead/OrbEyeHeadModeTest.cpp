#include "viewmodes/eyehead/OrbEyeHeadMode.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/system/RenderSystem.h"
#include "render/views/DeviceView.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"
#include "tests/widgets/devicesuitability/FakeDepthCamera.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using fusiontest::LogLines;
using velmoratest::FakeDepthCamera;
using Kind = RecDeviceInfo::DeviceType;

const QString kPresetPath = QStringLiteral("VexaPresets/Turntable/EyeHead/R200");

// What the mesh mode's first scene and camera show at one moment.
struct MeshView
{
    bool solid = false, lighted = false, textured = false, wireframe = false, visible = false;
    float modelRotation = 0.0f, cameraYaw = 0.0f, cameraPitch = 0.0f;

    static MeshView Of(const MeshMode& mesh)
    {
        MeshView view;
        view.solid = mesh.IsSolid(0);
        view.lighted = mesh.IsLighted(0);
        view.textured = mesh.IsTextured(0);
        view.wireframe = mesh.IsWireframe(0);
        view.visible = mesh.IsVisible(0);
        view.modelRotation = mesh.GetModelRotation(0);
        const MeshCameraPose pose = mesh.GetCameraPose();
        view.cameraYaw = pose.yaw;
        view.cameraPitch = pose.pitch;
        return view;
    }
};

// A live fusion whose capture ends with a sphere in the volume and, when
// asked, one red colour shot that sees its near half; the mesh is built
// with a quick plain preset, keeping the view angles of the mode's preset.
class SphereFusion : public OrbLiveFusion
{
public:
    explicit SphereFusion(bool withShot)
        : m_withShot(withShot)
    {
    }
    ~SphereFusion() override
    {
        StopMeshThread();
        StopTexturingThread();
    }
    bool ExtractTrianglePoints(std::vector<fusiontest::Point4>& points) override
    {
        points = fusiontest::SphereSoup({0, 0, 1}, 0.2f, 24, 32);
        return true;
    }
    void Stop() override
    {
        auto preset = fusiontest::PlainPreset();
        preset->TextureMesh = 1;
        preset->FaceTexturingThresholdAngle = 60.0f;
        preset->ViewControlsStartYaw = GetPreset()->ViewControlsStartYaw;
        preset->ViewControlsStartPitch = GetPreset()->ViewControlsStartPitch;
        SetPreset(preset);
        if (m_withShot)
            FirstShots().push_back(RedShot());
        OrbLiveFusion::Stop();
    }

private:
    static FusionShot RedShot()
    {
        StreamCameraParams camera;
        camera.width = 64;
        camera.height = 48;
        camera.fx = camera.fy = 50.0f;
        camera.cx = 31.5f;
        camera.cy = 23.5f;
        FusionShot shot = FusionShot::Default();
        shot.SetSize(64, 48);
        shot.SetColourCamera(camera);
        shot.SetDepthCamera(camera);
        std::vector<uint8_t> pixels(64 * 48 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i + 2] = 255; // B, G, R, A
            pixels[i + 3] = 255;
        }
        shot.SetData(std::move(pixels));
        return shot;
    }

    bool m_withShot;
};

// Remembers when the fusion was stopped.
class TimedFusion : public OrbLiveFusion
{
public:
    explicit TimedFusion(qint64* stoppedAt, const QElapsedTimer* clock)
        : m_stoppedAt(stoppedAt)
        , m_clock(clock)
    {
    }
    void Stop() override
    {
        *m_stoppedAt = m_clock->elapsed();
        OrbLiveFusion::Stop();
    }

private:
    qint64* m_stoppedAt;
    const QElapsedTimer* m_clock;
};

class EyeHeadMode : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            RenderSystem::Instance().Init();
    }
    static void TearDownTestSuite() { RenderSystem::Instance().Release(); }
    void SetUp() override
    {
        if (!RenderSystem::Instance().GetRenderModes())
            GTEST_SKIP() << "the render record needs OpenGL through an X server (DISPLAY)";
        RecDeviceManager::Instance().ClearDevices();
        SetPresetTimes(40, 60);
        LogLines::Instance().Clear();
        Render().SwitchMode(NoRenderMode);
    }
    void TearDown() override { RecDeviceManager::Instance().ClearDevices(); }

    static RenderModes& Render() { return *RenderSystem::Instance().GetRenderModes(); }
    static int ShownMode() { return Render().GetCurrentModeIndex(); }

    static void SetPresetTimes(int sleep, int fusion)
    {
        SettingsStore* store = SettingsStore::Instance();
        std::lock_guard<std::recursive_mutex> hold(store->TreeMutex());
        SettingsNode& preset = store->FindNode(kPresetPath);
        ASSERT_FALSE(preset.IsNull());
        preset.GetOrCreateChild(QStringLiteral("TurnTableTimeSleep")).SetInt(sleep);
        preset.GetOrCreateChild(QStringLiteral("FusionTime")).SetInt(fusion);
    }

    std::shared_ptr<FakeDepthCamera> SelectR200()
    {
        auto device = std::make_shared<FakeDepthCamera>("R1", Kind::Intel, 1);
        EXPECT_TRUE(RecDeviceManager::Instance().AddDevice(device));
        return device;
    }
};

TEST_F(EyeHeadMode, ReadyOnlyForAnR200WhoseColourModeItSwitchesOn)
{
    struct Case
    {
        std::int32_t kind;
        int model;
    };
    for (const Case c : {Case{Kind::Intel, 0}, Case{Kind::Intel, 2}, Case{Kind::Intel, 3}, Case{Kind::Sensor, 1},
                         Case{Kind::Web, 1}, Case{Kind::None, 0}}) {
        RecDeviceManager::Instance().ClearDevices();
        std::shared_ptr<FakeDepthCamera> device;
        if (c.kind != Kind::None) {
            device = std::make_shared<FakeDepthCamera>("D1", c.kind, c.model);
            RecDeviceManager::Instance().AddDevice(device);
        }
        OrbEyeHeadMode mode;
        EXPECT_FALSE(mode.OnReady()) << c.kind << "/" << c.model;
        if (device) {
            EXPECT_EQ(device->enableModesCalls, 0);
        }
    }
    EXPECT_FALSE(LogLines::Instance().Contains(QStringLiteral("EyeHeadMode Ready")));

    RecDeviceManager::Instance().ClearDevices();
    const auto r200 = SelectR200();
    OrbEyeHeadMode mode;
    EXPECT_TRUE(mode.OnReady());
    EXPECT_EQ(r200->modeBits, 1);
    EXPECT_EQ(r200->enableModesCalls, 1);
    EXPECT_TRUE(LogLines::Instance().Contains(QStringLiteral("EyeHeadMode Ready")));
    EXPECT_TRUE(mode.OnReady());
    EXPECT_EQ(r200->enableModesCalls, 1) << "already on";
}

TEST_F(EyeHeadMode, SensorViewShowsTheDeviceInDepthOrColour)
{
    const auto r200 = SelectR200();
    OrbEyeHeadMode mode;
    ASSERT_TRUE(mode.OnReady());
    mode.ShowSensorView();
    EXPECT_EQ(ShownMode(), SensorViewKind);
    ASSERT_TRUE(Render().GetSensorViewMode().GetDeviceView());
    EXPECT_EQ(Render().GetSensorViewMode().GetDeviceView()->GetDevice().lock(), r200);
    mode.SetRenderView(true);
    EXPECT_TRUE(mode.GetRenderView());
    mode.SetRenderView(false);
    EXPECT_FALSE(mode.GetRenderView());
}

TEST_F(EyeHeadMode, WithoutADeviceNoFusionStartsButTheTimerDoes)
{
    OrbEyeHeadMode mode;
    EXPECT_FALSE(mode.OnReady());
    mode.StartFusion();
    EXPECT_TRUE(mode.GetFusion().expired());
    EXPECT_EQ(ShownMode(), NoRenderMode);
    EXPECT_TRUE(mode.IsStartTimerActive());
    EXPECT_TRUE(LogLines::Instance().Contains(QStringLiteral("Starting Fusion")));
    EXPECT_TRUE(LogLines::Instance().Contains(QStringLiteral("Wait turntable")));
}

// The stop follows both preset times; with no volume the mesh fails, which
// ends the run with one false and leaves the fusion view on screen.
TEST_F(EyeHeadMode, TimedRunStopsAfterBothTimersAndAFailedMeshEndsIt)
{
    SetPresetTimes(150, 250);
    const auto r200 = SelectR200();
    QElapsedTimer clock;
    qint64 stoppedAt = -1;
    OrbEyeHeadMode mode([&] { return std::make_shared<TimedFusion>(&stoppedAt, &clock); });
    QSignalSpy complete(&mode, &OrbEyeHeadMode::OnReconstructionComplete);
    ASSERT_TRUE(mode.OnReady());

    clock.start();
    mode.StartFusion();
    const std::shared_ptr<OrbLiveFusion> fusion = mode.GetFusion().lock();
    ASSERT_TRUE(fusion);
    EXPECT_EQ(ShownMode(), FusionKind);
    ASSERT_TRUE(fusion->GetPreset());
    EXPECT_EQ(fusion->GetPreset()->ObjectName, QStringLiteral("EyeHead"));
    EXPECT_EQ(fusion->GetPreset()->TurnTableTimeSleep, 150);
    EXPECT_TRUE(fusion->IsGrabFaceShot());
    EXPECT_TRUE(fusion->IsRunning());
    EXPECT_EQ(fusion->GetDevice(), r200);

    ASSERT_TRUE(complete.wait(20000));
    EXPECT_GE(stoppedAt, 400) << "after 150 + 250 ms";
    EXPECT_TRUE(LogLines::Instance().Contains(QStringLiteral("Starting Turntable")));
    EXPECT_TRUE(LogLines::Instance().Contains(QStringLiteral("Stopping fusion")));
    EXPECT_FALSE(fusion->IsRunning());
    QTest::qWait(50);
    ASSERT_EQ(complete.count(), 1);
    EXPECT_FALSE(complete.at(0).at(0).toBool());
    EXPECT_EQ(ShownMode(), FusionKind) << "no view change";
}

TEST_F(EyeHeadMode, SuccessfulRunEndsWithTheTexturedMeshAndOneTrue)
{
    SelectR200();
    OrbEyeHeadMode mode([] { return std::make_shared<SphereFusion>(true); });
    QSignalSpy complete(&mode, &OrbEyeHeadMode::OnReconstructionComplete);
    // Queued after the mode's own handler: what event 6 left on screen.
    MeshView plainView;
    int plainMode = -1;
    QObject::connect(&mode, &OrbEyeHeadMode::OnUpdateStatus, &mode,
                     [&](OrbFusionStatus status) {
                         if (status == MeshCreated) {
                             plainView = MeshView::Of(Render().GetMeshMode());
                             plainMode = ShownMode();
                         }
                     },
                     Qt::QueuedConnection);
    ASSERT_TRUE(mode.OnReady());
    mode.StartFusion();
    ASSERT_TRUE(complete.wait(120000));
    QTest::qWait(50);
    ASSERT_EQ(complete.count(), 1);
    EXPECT_TRUE(complete.at(0).at(0).toBool());

    EXPECT_EQ(plainMode, MeshKind);
    EXPECT_TRUE(plainView.solid);
    EXPECT_TRUE(plainView.lighted);
    EXPECT_FALSE(plainView.textured);
    EXPECT_FALSE(plainView.wireframe);
    EXPECT_NEAR(plainView.modelRotation, mode.GetPreset()->DemoCameraRotationSpeed * 3.1415927f / 180.0f, 1e-6);
    EXPECT_NE(plainView.modelRotation, 0.0f);

    const MeshView textured = MeshView::Of(Render().GetMeshMode());
    EXPECT_EQ(ShownMode(), MeshKind);
    EXPECT_TRUE(textured.textured);
    EXPECT_FALSE(textured.lighted);
    EXPECT_EQ(textured.modelRotation, 0.0f);
    EXPECT_NEAR(textured.cameraYaw, -30.0f * 0.017453292f, 1e-6) << "the EyeHead preset's start yaw";
    EXPECT_NEAR(textured.cameraPitch, 30.0f * 0.017453292f, 1e-6);
    EXPECT_TRUE(textured.visible);
    EXPECT_TRUE(LogLines::Instance().Contains(QStringLiteral("Mesh View activated")));
    EXPECT_TRUE(LogLines::Instance().Contains(QStringLiteral("Mesh View With Textures activated")));
}

TEST_F(EyeHeadMode, FailedTexturingEndsTheRunWithOneFalseAndThePlainViewStays)
{
    SelectR200();
    OrbEyeHeadMode mode([] { return std::make_shared<SphereFusion>(false); });
    QSignalSpy complete(&mode, &OrbEyeHeadMode::OnReconstructionComplete);
    ASSERT_TRUE(mode.OnReady());
    mode.StartFusion();
    ASSERT_TRUE(complete.wait(120000));
    QTest::qWait(50);
    ASSERT_EQ(complete.count(), 1);
    EXPECT_FALSE(complete.at(0).at(0).toBool());
    EXPECT_EQ(ShownMode(), MeshKind);
    EXPECT_FALSE(Render().GetMeshMode().IsTextured(0));
    EXPECT_FALSE(LogLines::Instance().Contains(QStringLiteral("Mesh View With Textures activated")));
}

TEST_F(EyeHeadMode, AModeGoneWhileItsFusionLivesHearsNothing)
{
    SetPresetTimes(100000, 100000);
    SelectR200();
    auto mode = std::make_unique<OrbEyeHeadMode>();
    ASSERT_TRUE(mode->OnReady());
    mode->StartFusion();
    const std::shared_ptr<OrbLiveFusion> fusion = mode->GetFusion().lock();
    ASSERT_TRUE(fusion);
    ASSERT_EQ(fusion->Listeners().size(), 1u);
    mode.reset();
    EXPECT_TRUE(fusion->Listeners().empty());
    fusion->NotifyListeners(TexturingDone); // would reach a deleted mode
    QTest::qWait(20);
}

// Whether the turntable was still waiting or already turning, a stop asked
// for early leaves no timer that would stop the run a second time.
TEST_F(EyeHeadMode, AnEarlyStopEndsTheRunsTiming)
{
    SetPresetTimes(100000, 100000);
    SelectR200();
    for (const bool turning : {false, true}) {
        OrbEyeHeadMode mode([] { return std::make_shared<SphereFusion>(false); });
        ASSERT_TRUE(mode.OnReady());
        mode.StartFusion();
        if (turning)
            mode.OnTimerTurntableStart();
        ASSERT_TRUE(turning ? mode.IsStopTimerActive() : mode.IsStartTimerActive()) << turning;
        mode.OnTimerTurntableStop();
        EXPECT_FALSE(mode.IsStartTimerActive()) << turning;
        EXPECT_FALSE(mode.IsStopTimerActive()) << turning;
        mode.Stop();
    }
}

TEST_F(EyeHeadMode, StopEndsTheRunAndActsOnNoEventLeft)
{
    SetPresetTimes(100000, 100000);
    SelectR200();
    OrbEyeHeadMode mode([] { return std::make_shared<SphereFusion>(false); });
    ASSERT_TRUE(mode.OnReady());
    QSignalSpy complete(&mode, &OrbEyeHeadMode::OnReconstructionComplete);
    mode.StartFusion();
    const std::shared_ptr<OrbLiveFusion> fusion = mode.GetFusion().lock();
    ASSERT_TRUE(fusion);
    ASSERT_TRUE(mode.IsStartTimerActive());
    mode.Stop();
    EXPECT_FALSE(mode.IsStartTimerActive());
    EXPECT_FALSE(mode.IsStopTimerActive());
    EXPECT_FALSE(mode.GetFusion().lock());
    EXPECT_TRUE(fusion->Listeners().empty());
    EXPECT_FALSE(fusion->IsRunning());
    // An event queued before the stop is dropped.
    emit mode.OnUpdateStatus(TexturingDone);
    emit mode.OnUpdateStatus(MeshFailed);
    QTest::qWait(20);
    EXPECT_EQ(complete.count(), 0);
    // A new run hears its fusion again.
    mode.StartFusion();
    emit mode.OnUpdateStatus(MeshFailed);
    EXPECT_EQ(complete.count(), 1);
    mode.Stop();
}

} // namespace
