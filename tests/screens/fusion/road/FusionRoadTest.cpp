// The studio in-process on the X server, one turntable scan on the simulated
// R200 from the 3D Model home through the turntable chooser to the fusion
// scan screen, its live fusion on this machine's OpenCL device (PoCL in CI)
// drawn through the fusion feeder, the fused mesh shown, and the hand-over
// to the mesh result mode. The three pictures are read back from the render
// surface.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "formats/session/scan/ScanSession.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "render/core/IRenderWidget.h"
#include "render/fusionupdater/FusionUpdater.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "screens/chooseturntable/VexaChooseTurntableMode.h"
#include "screens/fusion/VexaFusionDialog.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/manager/ViewModeManager.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

velmoratest::SandboxHome g_home;

using rendershots::DistinctColours;
using rendershots::ReadSurface;

constexpr int kTurntableChooserViewMode = 27;
constexpr int kTurntableScanViewMode = 2;
constexpr int kMeshResultViewMode = 8;
// Mesh creation and texturing on the CPU's OpenCL of a loaded machine.
constexpr int kProcessingCeilingMs = 900000;

// Renders until the surface shows a picture; the last frame either way.
QImage WaitForPicture(int ceilingMs = 120000)
{
    QImage shot;
    (void)QTest::qWaitFor(
        [&] {
            shot = ReadSurface();
            return DistinctColours(shot) > 4;
        },
        ceilingMs);
    return shot;
}

const QString kFolder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");

// The window with the surface's picture in its 3D view, and the picture
// alone.
bool Save(QWidget& window, const QImage& surface, const char* name)
{
    const QString path = kFolder + QStringLiteral("/") + QLatin1String(name);
    QString alone = path;
    alone.replace(QStringLiteral(".png"), QStringLiteral("-view.png"));
    return rendershots::WindowWithSurface(window, surface).save(path) && surface.save(alone);
}

template <typename M>
M* ModeOf(int viewId)
{
    ViewModeManager* manager = GetViewModeManager();
    return manager ? dynamic_cast<M*>(manager->ModeForViewModeId(viewId)) : nullptr;
}

std::shared_ptr<orbsession::OrbScanSession> HandedSession(const QList<QVariant>& arguments)
{
    auto container = arguments.at(1).value<SharedTransmittedContainer>();
    auto sessionContainer = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(container);
    if (!sessionContainer)
        return nullptr;
    auto handler = std::dynamic_pointer_cast<orbsession::ScanSessionHandler>(sessionContainer->Handler());
    return handler ? handler->GetSession() : nullptr;
}

TEST(FusionRoad, ATurntableScanOnTheSimulatedR200ReachesTheMeshResult)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    ASSERT_TRUE(LoadBuiltInDefaults());
    UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
    Settings::General().DeveloperMode = false;
    ModeHistory::Global().Reset();
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    QDir().mkpath(kFolder);
    simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
    // The R200's turntable entry, round the sphere 0.8 m before it, the
    // volume on it and no cut: the scan needs no set-up first.
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(MultiFusionCalibration::DefaultPath()).path()));
        MultiFusionCalibration store;
        ASSERT_TRUE(store.SetCutData("SIM0001", false, false, {0.0f, 0.2f, 0.8f}, {0.0f, -0.4f, 0.0f},
                                     {0.0f, -1.0f, 0.0f}, 0.16f, 0.0625f, true));
        ASSERT_TRUE(store.Save());
    }
    {
        Revidovuz window(nullptr);
        window.resize(1400, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        RevidovuzClass& ui = *window.Ui();
        auto boxes = screentest::ScriptedBoxes::Install();

        ui.pushBtn3dModel->click();
        QApplication::processEvents();
        ASSERT_EQ(GetCurrentViewModeId(), 16);
        std::shared_ptr<IRecDevice> sensor = RecDeviceManager::Instance().GetDepthDevice().lock();
        ASSERT_TRUE(sensor) << "the simulated R200 was not found";
        ASSERT_EQ(sensor->GetDeviceInfo()->Identifier(), "SIM0001");

        // The turntable chooser, then the toy preset: the turntable scan.
        SwitchViewMode(kTurntableChooserViewMode);
        QApplication::processEvents();
        ASSERT_EQ(GetCurrentViewModeId(), kTurntableChooserViewMode);
        auto* chooser = ModeOf<ChooseTurntableMode>(kTurntableChooserViewMode);
        ASSERT_TRUE(chooser && chooser->GetScreen());
        chooser->GetScreen()->Form().btnToy->click();
        QApplication::processEvents();
        ASSERT_EQ(GetCurrentViewModeId(), kTurntableScanViewMode);
        auto* fusionMode = ModeOf<FusionMode>(kTurntableScanViewMode);
        ASSERT_TRUE(fusionMode);
        VexaFusionDialog* screen = fusionMode->GetScreen();
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->GetScanKind(), 2);
        EXPECT_EQ(screen->GetScanTypeName(), QStringLiteral("Toy"));
        ASSERT_EQ(screen->GetScanPhase(), 0);
        ASSERT_TRUE(screen->GetPreset());
        EXPECT_EQ(screen->GetPreset()->Model, QStringLiteral("R200"));
        RenderModes& modes = *RenderSystem::Instance().GetRenderModes();
        const QImage ready = WaitForPicture();
        EXPECT_TRUE(Save(window, ready, "fusion-road-phase0-ready.png"));
        EXPECT_GT(DistinctColours(ready), 4) << "the sensor's live picture";

        // Start: the countdown runs on its own timer, then the live fusion.
        ASSERT_TRUE(ui.btnStart->isVisible());
        ui.btnStart->click();
        EXPECT_EQ(boxes->Texts().back(), QStringLiteral("tutorial_put_object"));
        EXPECT_EQ(screen->GetScanPhase(), 3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->GetScanPhase() == 1; }, 60000));
        std::shared_ptr<OrbLiveFusion> fusion = screen->GetFusion();
        ASSERT_TRUE(fusion);
        ASSERT_TRUE(fusion->GetTracker()) << "the live fusion has no volume on this OpenCL device";
        EXPECT_EQ(modes.GetCurrentModeIndex(), FusionKind);
        FusionUpdater* updater = RenderSystem::Instance().GetFusionUpdater();
        ASSERT_TRUE(updater);
        // The fused volume as the feeder draws it from the camera.
        QImage scanning;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                scanning = ReadSurface();
                return updater->GetTexture() && DistinctColours(scanning) > 4;
            },
            120000))
            << "the fusion view stayed empty";
        // A few frames fused before the stop (the CPU's OpenCL takes seconds
        // for one on a loaded machine).
        ASSERT_TRUE(QTest::qWaitFor([&] { return fusion->ProcessedFrames() >= 4; }, 600000))
            << "the fusion fused no frames";
        scanning = WaitForPicture();
        EXPECT_TRUE(Save(window, scanning, "fusion-road-phase1-scanning.png"));
        EXPECT_GT(DistinctColours(scanning), 4) << "the fused volume";

        // The simulated camera swings to and fro and never turns fully: the
        // scan stops as the stop shortcut stops it. Then mesh creation, the
        // mesh shown, texturing and the hand-over.
        QSignalSpy opened(screen, &IModeDialog::SignalOpenSession);
        QSignalSpy events(screen, &VexaFusionDialog::OnSignalUpdateFusionStatus);
        const auto told = [&] {
            QStringList codes;
            for (const QList<QVariant>& e : events)
                codes << QString::number(int(e.at(0).value<OrbFusionStatus>()));
            return codes.join(QStringLiteral(" ")).toStdString();
        };
        screen->OnClickStopButton();
        // Back in the ready phase means the mesh failed.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return screen->GetScanPhase() == 2 || screen->GetScanPhase() == 0 || opened.count() > 0; },
            kProcessingCeilingMs))
            << "no mesh; events " << told();
        ASSERT_NE(screen->GetScanPhase(), 0) << "events " << told() << "; last box "
                                             << boxes->Texts().back().toStdString();
        EXPECT_EQ(modes.GetCurrentModeIndex(), MeshKind);
        const QImage mesh = WaitForPicture();
        EXPECT_TRUE(Save(window, mesh, "fusion-road-phase2-mesh.png"));
        EXPECT_GT(DistinctColours(mesh), 4) << "the fused mesh";
        ASSERT_TRUE(QTest::qWaitFor([&] { return GetCurrentViewModeId() == kMeshResultViewMode; },
                                    kProcessingCeilingMs))
            << "no hand-over; events " << told();
        ASSERT_EQ(opened.count(), 1);
        EXPECT_EQ(opened.at(0).at(0).toInt(), kMeshResultViewMode);
        std::shared_ptr<orbsession::OrbScanSession> session = HandedSession(opened.at(0));
        ASSERT_TRUE(session);
        orbsession::ScanData& data = session->GetScanData();
        EXPECT_EQ(data.fusion, std::static_pointer_cast<OrbFusion>(fusion));
        ASSERT_TRUE(data.fusion);
        EXPECT_GT(data.fusion->GetMesh()->LiveFaceCount(), 0u);
        EXPECT_EQ(data.scene, screen->GetScene());
        ASSERT_TRUE(data.parameters);
        // The save runs on a worker thread, where the mesh view can't be
        // drawn: the file's picture comes from the hand-over.
        EXPECT_FALSE(session->preview.isNull()) << "the handed-over scan has no picture to save";

        fusion.reset();
        session.reset();
        opened.clear();
        // Leaving the unsaved result asks whether to save it first: no.
        boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::Second});
        SwitchViewMode(Revidovuz::kHomeViewMode);
        QApplication::processEvents();
        // The sensor belongs to the device registry, which Clear destroys
        // with the camera sessions: held past it, the device would reach a
        // destroyed session when it lets go of its frames.
        sensor.reset();
        window.Clear();
    }
    RenderSystem::Instance().Release();
}

} // namespace
