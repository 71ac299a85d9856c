// The studio in-process on the X server: from the 3D View home to the 3D
// Model home, first on a desk without a camera, then with the simulated R200,
// whose colour and depth pictures the home shows.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/screens/support/RenderedShots.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/system/RenderManager.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderSystem.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QApplication>
#include <QDir>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

using rendershots::ReadSurface;
using rendershots::DistinctColours;
using rendershots::WaitForLivePicture;

// Runs one window through two entries into view mode 16, with the set of simulated cameras swapped
// in between. The first entry has to end with no depth device and a null device view. The second
// has to deliver a listening sensor whose pictures reach the render surface. Settings, mode
// history, render system, device manager and simulated hardware are process-wide singletons, so
// the test sets their starting state before it builds the window and releases the render system
// after the window is gone.
velmoratest::SandboxHome g_home;




TEST(Model3DRoad, FromThe3DViewHomeToTheSensorsLivePictures)
{
    // The skip returns before a singleton is touched, so a run without a display leaves no state
    // behind.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    ASSERT_TRUE(LoadBuiltInDefaults());
    UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
    Settings::General().DeveloperMode = false;
    ModeHistory::Global().Reset();
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    // QImage::save does not create directories, so the folder has to exist before the first
    // picture is written.
    QDir().mkpath(folder);

    simrs::HardwareDescription none = simrs::BuiltInHardware();
    // Only the camera list is emptied; the rest of the description stays as built in. It is
    // installed before the window exists, so the window never meets a camera in the first half.
    none.cameras.clear();
    simrs::SimulatedHardware::Instance().Install(none);
    {
        Revidovuz window(nullptr);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(GetCurrentViewModeId(), Revidovuz::kHomeViewMode);
        window.Ready();
        RevidovuzClass& ui = *window.Ui();

        // No camera: the home tells so, opens without a sensor and offers no
        // scan.
        auto boxes = screentest::ScriptedBoxes::Install();
        // click() runs the connected slots before it returns, so the box script has to be in place
        // by now.
        ui.pushBtn3dModel->click();
        QApplication::processEvents();
        ASSERT_EQ(GetCurrentViewModeId(), 16);
        EXPECT_FALSE(boxes->Texts().empty()) << "the missing camera was not reported";
        EXPECT_FALSE(RecDeviceManager::Instance().HasDepthDeviceSelected());
        // isHidden tells whether the button itself was hidden, whatever the state of its parents.
        EXPECT_TRUE(ui.scan->isHidden());
        EXPECT_TRUE(ui.btnHelp->isHidden());
        // The render mode is the sensor view even without a camera; the null device view is what
        // tells the two cases apart.
        EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), SensorViewKind);
        EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetSensorViewMode().GetDeviceView(), nullptr);

        // The R200 on the desk: back home and into the 3D Model again.
        SwitchViewMode(Revidovuz::kHomeViewMode);
        QApplication::processEvents();
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
        ui.pushBtn3dModel->click();
        QApplication::processEvents();
        ASSERT_EQ(GetCurrentViewModeId(), 16);
        // lock() turns the manager's weak reference into shared ownership, or into null if there
        // is no device.
        std::shared_ptr<IRecDevice> sensor = RecDeviceManager::Instance().GetDepthDevice().lock();
        ASSERT_TRUE(sensor) << "the simulated R200 was not found";
        EXPECT_EQ(sensor->GetDeviceInfo()->Identifier(), "SIM0001");
        EXPECT_EQ(sensor->GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::Intel);
        EXPECT_EQ(sensor->GetCameraModel(), 1);
        EXPECT_TRUE(sensor->IsListening());
        EXPECT_FALSE(ui.scan->isHidden());
        EXPECT_FALSE(ui.btnTurntableHeadScan->isHidden());
        EXPECT_TRUE(ui.turntableScan->isHidden());
        EXPECT_FALSE(ui.btnHelp->isHidden());
        RenderModes& modes = *RenderSystem::Instance().GetRenderModes();
        EXPECT_EQ(modes.GetCurrentModeIndex(), SensorViewKind);
        ASSERT_NE(modes.GetSensorViewMode().GetDeviceView(), nullptr);
        EXPECT_FALSE(modes.GetSensorViewMode().IsDepthView());

        // This picture is also the baseline that the depth picture is compared with below.
        const QImage colour = WaitForLivePicture();
        EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/model3d-home-window.png")));
        EXPECT_TRUE(colour.save(folder + QStringLiteral("/model3d-home-colour.png")));
        // A surface cleared to one colour counts 1 and fails.
        EXPECT_GT(DistinctColours(colour), 4);

        // setChecked emits toggled but not clicked, and the flag is read with no event processing
        // between, so the switch must take effect within this call.
        ui.btnDepth->setChecked(true);
        EXPECT_TRUE(modes.GetSensorViewMode().IsDepthView());
        EXPECT_EQ(modes.GetCurrentModeIndex(), SensorViewKind);
        QImage depth;
        (void)QTest::qWaitFor(
            [&] {
                // The surface may still show a colour frame just after the switch, so pictures are
                // taken until one differs. The wait's result is dropped because the comparison
                // after the save reports a timeout, with the last picture already on disk.
                depth = WaitForLivePicture();
                return depth != colour;
            },
            60000);
        EXPECT_TRUE(depth.save(folder + QStringLiteral("/model3d-home-depth.png")));
        EXPECT_NE(depth, colour);

        ui.btnDepth->setChecked(false);
        SwitchViewMode(Revidovuz::kHomeViewMode);
        QApplication::processEvents();
        // The sensor belongs to the device registry, which Clear destroys
        // with the camera sessions: held past it, the device would reach a
        // destroyed session when it lets go of its frames.
        sensor.reset();
        window.Clear();
    }
    // The block's end has destroyed the window by now, so no window outlives the render system it
    // draws with.
    RenderSystem::Instance().Release();
}

} // namespace
