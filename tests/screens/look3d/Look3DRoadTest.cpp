// The studio in-process on the X server: from the 3D View home to the 3Z
// Orov home with the simulated R200, its colour and depth pictures, then the
// station as a client of a fake server, which has it record a stream file.
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/screens/support/RenderedShots.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RealSense/StreamFile/VxvReader.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/Link/NetConnector.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "recorder/FileListener/RecFileListener.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/look3d/Vexa3DLookDialog.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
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

// Built before main starts, so the home folder is already replaced when the test asks for a data
// path.
velmoratest::SandboxHome g_home;




// Counts the file announcements among all commands sent so far, so waiting for 1 also shows that
// the file was not announced twice.
int FileAnnouncements(const velmoratest::FakeConnection& connection)
{
    int n = 0;
    // rfind from position 0 can match just at the start, which makes it a prefix test; the result
    // is added as 0 or 1.
    for (const auto& sent : connection.SentCommands())
        n += sent.first.rfind("NotifyFileReady:", 0) == 0;
    return n;
}

TEST(Look3DRoad, FromThe3DViewHomeToTheLivePictureAndARecordingForTheServer)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    ASSERT_TRUE(LoadBuiltInDefaults());
    // Stored before the window is made, so that it starts as on a later launch.
    UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
    Settings::General().DeveloperMode = false;
    Settings::General().TimeRecording = 60000;
    // The history is global; without the reset, modes visited earlier in the process could decide
    // where the window begins.
    ModeHistory::Global().Reset();
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    // Declared outside the window's block, so the fake can still be examined while the window is
    // being taken down.
    std::shared_ptr<velmoratest::FakeConnection> server;
    NetConnector::SetHostLookup([](const QString& host) { return HostLookupResult{0, host, QStringLiteral("127.0.0.1")}; });
    // Stores the newest connection in the local variable above, so the factory must be removed
    // before this function returns.
    NetConnector::SetFactory([&server](const NetConnector::Request& request) {
        server = std::make_shared<velmoratest::FakeConnection>(request.server);
        return server;
    });
    // Has to come before the window, which looks for its cameras when the look screen is opened.
    simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
    {
        // The block makes the window go away before the factories are removed and the render
        // system is released, since both are in use while it lives.
        Revidovuz window(nullptr);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(GetCurrentViewModeId(), Revidovuz::kHomeViewMode);
        window.Ready();
        RevidovuzClass& ui = *window.Ui();
        auto boxes = screentest::ScriptedBoxes::Install();

        ui.pushBtn3dLook->click();
        QApplication::processEvents();
        ASSERT_EQ(GetCurrentViewModeId(), 17);
        auto* screen = GetModeScreen<mode3dlook::Vexa3DLookDialog>(22);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->LiveView(), nullptr) << "the depth-fusion set-up failed on this machine";
        // Holds the device alive through this function; it has to be given back before the window
        // is cleared.
        std::shared_ptr<IRecDevice> sensor = RecDeviceManager::Instance().GetDepthDevice().lock();
        ASSERT_TRUE(sensor) << "the simulated R200 was not found";
        EXPECT_EQ(sensor->GetDeviceInfo()->Identifier(), "SIM0001");
        EXPECT_EQ(sensor->GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::Intel);
        EXPECT_TRUE(sensor->IsListening());
        EXPECT_FALSE(ui.btnHelp->isHidden());
        EXPECT_FALSE(ui.btnStartServer->isHidden());
        EXPECT_FALSE(ui.btnStartClient->isHidden());
        RenderModes& modes = *RenderSystem::Instance().GetRenderModes();
        VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
        EXPECT_EQ(modes.GetCurrentModeIndex(), SensorViewKind);
        // Index 0 means that the render widget has been put into the screen's own grid.
        EXPECT_EQ(screen->Form().mainGridLayout->indexOf(widget), 0);
        ASSERT_NE(modes.GetSensorViewMode().GetDeviceView(), nullptr);

        const QImage colour = WaitForLivePicture();
        EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/look3d-home-window.png")));
        EXPECT_TRUE(colour.save(folder + QStringLiteral("/look3d-home-colour.png")));
        // More than four colours rule out a blank surface or a plain background.
        EXPECT_GT(DistinctColours(colour), 4);

        ui.btnDepth->setChecked(true);
        EXPECT_TRUE(modes.GetSensorViewMode().IsDepthView());
        QImage depth;
        (void)QTest::qWaitFor(
            [&] {
                // The first pictures after the switch may still show colour, so new ones are taken
                // until one differs, for up to a minute. The result of the wait is dropped because
                // the comparison below decides.
                depth = WaitForLivePicture();
                return depth != colour;
            },
            60000);
        // Saved before the comparison, so the picture is there to look at when the test fails.
        EXPECT_TRUE(depth.save(folder + QStringLiteral("/look3d-home-depth.png")));
        EXPECT_NE(depth, colour);
        ui.btnDepth->setChecked(false);

        // A client station: its pictures are the server's to show.
        ui.btnStartClient->click();
        QApplication::processEvents();
        ASSERT_TRUE(server);
        EXPECT_FALSE(server->IsServer());
        // A client must not take its picture back when its devices start: no render mode is set
        // and the widget stays out of the grid.
        screen->StartDevices();
        EXPECT_EQ(modes.GetCurrentModeIndex(), 0);
        EXPECT_EQ(screen->Form().mainGridLayout->indexOf(widget), -1);
        EXPECT_TRUE(ui.btnDepth->isHidden());
        EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/look3d-home-client.png")));

        // The server has the station record its camera and send the file.
        for (const auto& listener : server->NetworkListeners())
            listener->OnWriteFile();
        RecFileListener* recorder = screen->FileListener();
        ASSERT_NE(recorder, nullptr);
        // The command is not carried out at once, so the test waits until the recorder reports
        // that it is running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->IsRecording(); }, 120000));
        // Taken while the recording runs and used below to check both the announcement and the
        // file itself.
        const QString path = recorder->FilePath();
        EXPECT_EQ(QFileInfo(path).suffix(), QStringLiteral("vxv"));
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(DataPaths::Video()).absoluteFilePath());
        // qWait keeps processing events, which gives the recorder time to store frames; at least
        // one is expected in the file.
        QTest::qWait(300);
        for (const auto& listener : server->NetworkListeners())
            listener->OnStopWriteFile();
        // The announcement comes after the file has been finished, so reading it back has to wait
        // for this.
        ASSERT_TRUE(QTest::qWaitFor([&] { return FileAnnouncements(*server) == 1; }, 120000));
        EXPECT_EQ(server->SentCommands().back().first, "NotifyFileReady:" + path.toStdString());
        vxv::Reader reader;
        QString error;
        // Reading the file back shows that it was written completely and not just created.
        ASSERT_TRUE(reader.Open(path, error)) << error.toStdString();
        EXPECT_GE(reader.FrameCount(), 1);

        // Home again: the role ends with the screen.
        SwitchViewMode(Revidovuz::kHomeViewMode);
        QApplication::processEvents();
        {
            // The inner block drops the lock straight after the check, so it is not held while the
            // window is cleared.
            ConnectionLockGuard guard;
            EXPECT_EQ(guard.Get(), nullptr);
        }
        // At least one close: here it matters that leaving the screen ends the role, not how often
        // the connection is closed.
        EXPECT_GE(server->closeCalls, 1);
        // The sensor belongs to the device registry, which Clear destroys
        // with the camera sessions: held past it, the device would reach a
        // destroyed session when it lets go of its frames.
        sensor.reset();
        window.Clear();
    }
    // The factory still refers to a local variable of this function, so it goes before that
    // variable does.
    NetConnector::SetFactory(nullptr);
    NetConnector::SetHostLookup(nullptr);
    // Last of all, because the window and its screens used the render widget until the end of the
    // block.
    RenderSystem::Instance().Release();
}

} // namespace
