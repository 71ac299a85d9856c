/*
 * Takes scans on the fusion screen from the start button through the countdown to the running
 * phase, and on to the mesh and the session handed to the next mode. The screen gets its fusion
 * from a factory set before the scan is opened, and that fusion reports a fixed sphere, so the
 * result does not depend on camera frames. Countdown ticks are made by hand, while meshing and
 * texturing run on their own threads and are waited for with the event loop turning. The last two
 * tests need an X server; they destroy the view modes themselves before releasing the render
 * system.
 */
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"
#include "tests/Sources/Mesh/LiveFusion/ComplexFakeDevice.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"
#include "tests/widgets/devicesuitability/FakeDepthCamera.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "formats/session/scan/ScanSession.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "screens/fusion/VexaFusionDialog.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "screens/turntablecut/cutshift/SavedTurntableCutShift.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/modes/ModeClasses.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "render/modes/FusionWithArrowsMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "render/core/IRenderWidget.h"
#include "screens/chooseturntable/VexaChooseTurntableMode.h"

#include <QDir>
#include <QImage>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using modetest::ProgramModesTest;
using screentest::ScriptedBoxes;
using velmoratest::FakeDepthCamera;

// A live fusion whose capture ends with a sphere in its volume, meshed with a
// quick plain preset that textures as the scan's preset says.
class SphereFusion : public OrbLiveFusion
{
public:
    explicit SphereFusion(int textureMesh) : m_textureMesh(textureMesh) {}
    // The threads have to end here and not in the base destructor: once this body is left, a
    // virtual call from them would no longer reach the overrides of this class.
    ~SphereFusion() override
    {
        StopMeshThread();
        StopTexturingThread();
    }
    // Replaces what the volume holds with a sphere of radius 0.2 centred at (0, 0, 1), so there is
    // always something to mesh.
    bool ExtractTrianglePoints(std::vector<fusiontest::Point4>& points) override
    {
        points = fusiontest::SphereSoup({0, 0, 1}, 0.2f, 24, 32);
        return true;
    }
    // The quick preset replaces the scan's own before the base class stops the capture, so the
    // meshing that follows works with it.
    void Stop() override
    {
        auto preset = fusiontest::PlainPreset();
        preset->TextureMesh = m_textureMesh;
        SetPreset(preset);
        OrbLiveFusion::Stop();
    }

private:
    int m_textureMesh;
};

class FusionRun : public ProgramModesTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    // The calibration entry is written only after the data root has been redirected and its folder
    // made, so the user's own store is never touched.
    void SetUp() override
    {
        ASSERT_TRUE(dataHome.isValid());
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(MultiFusionCalibration::DefaultPath()).path()));
        RecDeviceManager::Instance().ClearDevices();
        ProgramModesTest::SetUp();
        screen = ModeAs<FusionMode>(1)->GetScreen();
        ASSERT_NE(screen, nullptr);
        boxes = ScriptedBoxes::Install();
        camera = std::make_shared<FakeDepthCamera>("R1", RecDeviceInfo::DeviceType::Intel, 1);
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(camera));
        // The sensor has its turntable entry: no set-up before the scan.
        MultiFusionCalibration store;
        // The serial must match the camera's "R1"; otherwise the turntable scan would ask for a
        // set-up. The squared radius 0.0225 belongs to a radius of 0.15 m.
        ASSERT_TRUE(store.SetCutData("R1", true, false, {0, 0, 1}, {0, 0.1f, 0}, {0, 1, 0}, 0.01f, 0.0225f, true));
        ASSERT_TRUE(store.Save());
    }
    void TearDown() override
    {
        // Null in the tests that have already destroyed the view modes, and the screen with them.
        if (screen)
            screen->Close();
        boxes.reset();
        ProgramModesTest::TearDown();
        RecDeviceManager::Instance().ClearDevices();
        qputenv("XDG_DATA_HOME", savedDataHome);
        // The cut shift is kept outside the fixture, so a value set by one test would reach the
        // next.
        SetSavedTurntableCutShift(0.0f);
    }

    // Start, the countdown to its end, and the scan running.
    void StartTurntableScan(int textureMesh)
    {
        // The number is captured by value, because the screen keeps the factory after this
        // function has returned.
        screen->SetFusionFactory([textureMesh] { return std::make_shared<SphereFusion>(textureMesh); });
        screen->OpenScan(2, QStringLiteral("Toy"), nullptr);
        // Confirms that the entry written in SetUp was found, so the start button leads straight
        // to the countdown.
        ASSERT_FALSE(screen->GetCalibrationRequest());
        form.btnStart->click();
        ASSERT_EQ(screen->GetScanPhase(), 3);
        EXPECT_EQ(boxes->Texts().back(), QStringLiteral("tutorial_put_object"));
        EXPECT_TRUE(screen->CountdownTimer().isActive());
        // Ticks by hand until the phase changes. The limit of 100 ends the loop if the countdown
        // never finishes, and the phase check then reports it.
        for (int i = 0; i < 100 && screen->GetScanPhase() == 3; ++i)
            screen->UpdateStartTimer();
        ASSERT_EQ(screen->GetScanPhase(), 1);
        ASSERT_TRUE(screen->GetFusion());
        EXPECT_TRUE(screen->RunTimer().isActive());
        EXPECT_FALSE(screen->CountdownTimer().isActive());
    }

    QTemporaryDir dataHome;
    QByteArray savedDataHome;
    VexaFusionDialog* screen = nullptr;
    std::shared_ptr<ScriptedBoxes> boxes;
    std::shared_ptr<FakeDepthCamera> camera;
};

// Unpacks the second argument of SignalOpenSession; the first is the number of the mode to open.
// Null comes back if the container or its handler is of another type, so callers assert the result
// before using it.
std::shared_ptr<orbsession::OrbScanSession> HandedSession(const QList<QVariant>& arguments)
{
    auto container = arguments.at(1).value<SharedTransmittedContainer>();
    auto sessionContainer = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(container);
    if (!sessionContainer)
        return nullptr;
    auto handler = std::dynamic_pointer_cast<orbsession::ScanSessionHandler>(sessionContainer->Handler());
    return handler ? handler->GetSession() : nullptr;
}

TEST_F(FusionRun, TurntableScanIsHandedOverAfterTexturing)
{
    // Set before the scan ends, because the handed session takes its cut height from this saved
    // value.
    SetSavedTurntableCutShift(0.015f);
    StartTurntableScan(1);
    // The spy has to be listening before the stop, or an early signal would be missed.
    QSignalSpy opened(screen, &IModeDialog::SignalOpenSession);
    screen->OnClickStopButton();
    // Meshing and texturing finish on other threads and their events need this thread's event
    // loop, so the test waits with it running, for two minutes at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }, 120000));
    EXPECT_EQ(screen->GetScanPhase(), 2);
    EXPECT_EQ(opened.at(0).at(0).toInt(), 8);
    std::shared_ptr<orbsession::OrbScanSession> session = HandedSession(opened.at(0));
    ASSERT_TRUE(session);
    orbsession::ScanData& data = session->GetScanData();
    // The session must share the screen's fusion object, not a copy. The cast gives both sides the
    // same pointer type for the comparison.
    EXPECT_EQ(data.fusion, std::static_pointer_cast<OrbFusion>(screen->GetFusion()));
    EXPECT_EQ(data.scene, screen->GetScene());
    ASSERT_TRUE(data.parameters);
    EXPECT_FLOAT_EQ(data.parameters->CutHeight, 0.015f);
    ASSERT_NE(data.parameters->GetPreset(), nullptr);
    EXPECT_EQ(data.parameters->GetPreset()->ObjectName, QStringLiteral("Toy"));
    EXPECT_GT(data.fusion->GetMesh()->LiveFaceCount(), 0u);
}

TEST_F(FusionRun, UntexturedPresetHandsOverAfterTheMesh)
{
    StartTurntableScan(1);
    // Changes only the preset held by the screen. SphereFusion::Stop still gives the fusion its
    // own preset with TextureMesh 1, so the test shows that the screen's preset decides when to
    // hand over.
    screen->GetPreset()->TextureMesh = 0;
    QSignalSpy opened(screen, &IModeDialog::SignalOpenSession);
    screen->OnClickStopButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }, 120000));
    std::shared_ptr<orbsession::OrbScanSession> session = HandedSession(opened.at(0));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetScanData().fusion, std::static_pointer_cast<OrbFusion>(screen->GetFusion()));
}

TEST_F(FusionRun, BackDuringTheRunDropsTheFusionAndItsLateEvents)
{
    StartTurntableScan(1);
    // A weak pointer, because a shared one would keep the fusion alive and expired() could never
    // turn true.
    std::weak_ptr<OrbLiveFusion> fusion = screen->GetFusion();
    form.btnBackFromFusion->click();
    EXPECT_EQ(screen->GetScanPhase(), 0);
    EXPECT_TRUE(fusion.expired());
    EXPECT_FALSE(screen->RunTimer().isActive());
    // Plays an event that was still on its way when Back was pressed. It must neither restart the
    // run timer nor change the phase.
    emit screen->OnSignalUpdateFusionStatus(ProcessingDone);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->RunTimer().isActive());
    EXPECT_EQ(screen->GetScanPhase(), 0);
}

TEST_F(FusionRun, HideStopsEventDeliveryAndReshowResumesIt)
{
    StartTurntableScan(1);
    // Held as a shared pointer on purpose: the listener list is read again after Hide, and the
    // screen must still have this same object.
    std::shared_ptr<OrbLiveFusion> fusion = screen->GetFusion();
    ASSERT_EQ(fusion->Listeners().size(), 1u);
    screen->Hide();
    EXPECT_TRUE(fusion->Listeners().empty());
    EXPECT_EQ(screen->GetFusion(), fusion); // the run goes on
    screen->Reshow();
    // One listener, not two: Reshow puts back exactly what Hide removed. The phase is then 0,
    // although the scan was in phase 1 before Hide.
    EXPECT_EQ(fusion->Listeners().size(), 1u);
    EXPECT_EQ(screen->GetScanPhase(), 0);
}

TEST_F(FusionRun, WrongDirectionPausesTheTurntableGuidanceUntilTheNextEvent)
{
    StartTurntableScan(1);
    emit screen->OnSignalUpdateFusionStatus(WrongRotationDirection);
    // Delivery is queued even when the signal comes from the GUI thread, so the handler runs only
    // in this call.
    QCoreApplication::processEvents();
    // A motor-driven turntable (no calibrated external camera).
    EXPECT_EQ(screen->GetOverlayHint(), QStringLiteral("Wrong direction of the turntable rotation"));
    // The turntable part of the run timer waits for the next event.
    screen->UpdateTimer();
    // The progress text is still empty after a timer pass, which shows that the turntable part was
    // skipped. After the next event the same call writes "0 %".
    EXPECT_EQ(screen->GetCornerText(), QString());
    emit screen->OnSignalUpdateFusionStatus(RotationDirectionOk);
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->GetOverlayHint().isEmpty());
    screen->UpdateTimer();
    EXPECT_EQ(screen->GetCornerText(), QStringLiteral("0 %\t"));
}

// A hand-held object scan whose camera sees its subject: the face gate lets
// the countdown run, the scan shows the fusion with arrows and the arrow task
// runs on each render pass until the stop.
TEST_F(FusionRun, HandHeldScanPassesTheGateAndDrivesTheArrowsUntilTheStop)
{
    // The test is skipped, not failed, on a machine without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Removes the turntable camera added in SetUp, so the scan can only pick the sensor added
    // below.
    RecDeviceManager::Instance().ClearDevices();
    constexpr int kW = 64, kH = 48;
    auto sensor = std::make_shared<livetest::ComplexFakeDevice>("H1", kW, kH, kW, kH, std::array<float, 4>{50, 50, 32, 24},
                                                                RecDeviceInfo::DeviceType::Intel);
    ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(sensor));
    screen->SetFusionFactory([] { return std::make_shared<SphereFusion>(1); });
    screen->OpenScan(1, QStringLiteral("Object"), nullptr);
    ASSERT_EQ(screen->GetScanKind(), 1);
    ASSERT_TRUE(screen->GetPreset());
    form.btnStart->click();
    ASSERT_EQ(screen->GetScanPhase(), 3);

    // Nothing seen yet: the countdown waits.
    const int countdown = screen->GetCountdown();
    screen->UpdateStartTimer();
    EXPECT_EQ(screen->GetOverlayHint(), QStringLiteral("Searching face..."));
    // The tick is made, but the count must not move while no face is found.
    EXPECT_EQ(screen->GetCountdown(), countdown);

    // The subject fills the frame between the selection distances.
    sensor->faceFound = sensor->faceCentred = true;
    livetest::FrameBytes frame;
    frame.colourWidth = frame.depthWidth = kW;
    frame.colourHeight = frame.depthHeight = kH;
    // Halfway between the two selection distances, so every pixel lies inside the range. Depth is
    // stored in millimetres: 0.8 m, for example, would become 800.
    const float metres = (screen->GetPreset()->StartSelectionDist + screen->GetPreset()->EndSelectionDist) / 2;
    frame.depth.assign(size_t(kW * kH), std::uint16_t(metres * 1000));
    frame.colour.assign(size_t(kW * kH * 3), 128);
    for (int i = 0; i < kH; ++i)
        for (int j = 0; j < kW; ++j) {
            // One x, y pair per depth pixel, row by row, each as a fraction of the image size:
            // column 32 of 64 and row 24 of 48 give 0.5, 0.5. Swapping the loops or the two pushes
            // would mix up the mapping.
            frame.colourToDepth.push_back(float(j) / kW);
            frame.colourToDepth.push_back(float(i) / kH);
        }
    sensor->Deliver(frame.View());
    // With the face found and centred and a frame delivered, a single tick changes the hint from
    // searching to holding still.
    screen->UpdateStartTimer();
    EXPECT_EQ(screen->GetOverlayHint(), QStringLiteral("Hold still..."));
    for (int i = 0; i < 100 && screen->GetScanPhase() == 3; ++i)
        screen->UpdateStartTimer();
    ASSERT_EQ(screen->GetScanPhase(), 1);
    RenderModes& modes = *RenderSystem::Instance().GetRenderModes();
    EXPECT_EQ(modes.GetCurrentModeIndex(), FusionWithArrowsKind);
    EXPECT_TRUE(screen->HasArrowTask());
    // A render pass runs the task: the arrows take the grabber's hold state.
    modes.GetFusionWithArrowsMode().SetArrowState(7);
    (void)rendershots::ReadSurface();
    // The 7 is a marker put in just before the pass. Any other value afterwards shows that the
    // task has overwritten it.
    EXPECT_NE(modes.GetFusionWithArrowsMode().GetArrowState(), 7) << "the arrow task did not run";

    screen->OnClickStopButton();
    // The task must be gone as soon as the stop handler returns, without waiting for the mesh.
    EXPECT_FALSE(screen->HasArrowTask());
    modes.GetFusionWithArrowsMode().SetArrowState(7);
    (void)rendershots::ReadSurface();
    EXPECT_EQ(modes.GetFusionWithArrowsMode().GetArrowState(), 7) << "the arrows moved after the stop";

    // The view modes go first, while the render system they draw with still exists. The screen
    // dies with them, so the pointer is cleared and TearDown skips its Close.
    DestroyViewModeManager();
    screen = nullptr;
    RenderSystem::Instance().Release();
}

// The screen in the main window under the X server: the ready picture of the
// sensor, the live fusion and the fused mesh, each saved as a screenshot
// with the render surface's picture in the 3D view.
TEST_F(FusionRun, ScreenshotsOfReadyScanningAndResult)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    window->resize(1400, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    // Events are processed first so that pending layout and painting are done before the picture
    // is taken. The lambda uses the window as it stands, so each call must follow the phase it is
    // named for.
    const auto save = [&](const char* name) {
        QCoreApplication::processEvents();
        const QImage shot = rendershots::WindowWithSurface(*window, rendershots::ReadSurface());
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/") + QLatin1String(name)));
    };
    RenderModes& modes = *RenderSystem::Instance().GetRenderModes();

    screen->SetFusionFactory([] { return std::make_shared<SphereFusion>(1); });
    // Chosen before the switch, because the fusion screen is opened by the mode switch here and
    // not by a direct OpenScan. The switch also lays out the bars whose visibility is checked
    // below.
    ModeAs<ChooseTurntableMode>(27)->GetScreen()->SetTurntableType(QStringLiteral("Toy"));
    SwitchViewMode(2);
    QCoreApplication::processEvents();
    ASSERT_EQ(screen->GetScanKind(), 2);
    EXPECT_EQ(screen->GetScanPhase(), 0);
    EXPECT_TRUE(screen->IsRenderWidgetEmbedded());
    // The render mode follows the phase: 1 while ready, 8 while scanning and 10 for the finished
    // mesh.
    EXPECT_EQ(modes.GetCurrentModeIndex(), 1);
    // The ready bars stand once the switch has laid out the mode's bars.
    EXPECT_TRUE(form.btnStart->isVisible());
    EXPECT_TRUE(form.btnToys->isVisible());
    EXPECT_FALSE(form.btnReset->isVisible());
    save("fusion-phase0-ready.png");
    form.btnStart->click();
    for (int i = 0; i < 100 && screen->GetScanPhase() == 3; ++i)
        screen->UpdateStartTimer();
    ASSERT_EQ(screen->GetScanPhase(), 1);
    EXPECT_EQ(modes.GetCurrentModeIndex(), 8);
    EXPECT_TRUE(form.btnReset->isVisible());
    EXPECT_FALSE(form.btnStart->isVisible());
    save("fusion-phase1-scanning.png");

    screen->OnClickStopButton();
    // Waits for the phase rather than for the session signal, since the picture needs only the
    // finished mesh on the screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->GetScanPhase() == 2; }, 120000));
    EXPECT_EQ(modes.GetCurrentModeIndex(), 10);
    save("fusion-phase2-result.png");

    // Same order as in the hand-held test: modes, then the pointer, then the render system.
    DestroyViewModeManager();
    screen = nullptr;
    RenderSystem::Instance().Release();
}

} // namespace
