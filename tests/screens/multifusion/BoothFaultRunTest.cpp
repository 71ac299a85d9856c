// The booth's faults in the studio's window over the real multi-device
// server: three stand-in stations on loopback addresses, the real booth
// mode and network fusion coordinator behind mode 6. Each run is bounded by
// the waits' generous ceilings, which only fail on a hang.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Utils/Languages/LogRecorder.h"
#include "tests/Sources/Utils/Network/Server/NodeProcess.h"
#include "tests/screens/multifusion/BoothWindow.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "render/system/RenderSystem.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/multifusion/VexaMultiFusionDialog.h"
#include "screens/multifusion/booth/BoothMode.h"
#include "screens/multifusion/views/MFViews.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QApplication>
#include <QDir>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

const bool g_onXServer = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

velmoratest::SandboxHome g_home;

const QString kShots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");

QString LoggedLine(const QString& part)
{
    const QStringList lines = velmoratest::LogRecorder::Lines();
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(part); });
    return found == lines.end() ? QString() : *found;
}

class BoothFaultRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        ModeHistory::Global().Reset();
        RenderSystem::Instance().Init();
        velmoratest::LogRecorder::Reset();
    }

    void SetUp() override
    {
        if (!RenderSystem::Instance().Check())
            GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server)";
        received = g_home.Home() + QStringLiteral("/received");
        ASSERT_TRUE(QDir().mkpath(received));
        calibration = g_home.Home() + QStringLiteral("/") + MultiFusionCalibration::kFileName;
        MultiFusionCalibration store;
        store.SetFullBodyData(FullBodyData{"LOW", "MID", "HIGH"});
        store.AddPair(CalibrationPair{"MID", "LOW", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.6f, 0, 1}});
        store.AddPair(CalibrationPair{"MID", "HIGH", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0.6f, 0, 1}});
        ASSERT_TRUE(store.SaveFullBody(calibration));

        server = std::make_shared<Server>(0, QString());
        ASSERT_TRUE(server->StartConnection());
        server->SetReceiveFolder(received);
        {
            ConnectionLockGuard guard;
            MultiDeviceConnection::Instance().SetConnection(server);
        }
        // The stations are up before the booth opens, as in a booth.
        low = std::make_unique<NodeProcess>(QStringLiteral("127.0.0.2"), server->ListeningPort(), QStringList{"9:LOW"});
        middle = std::make_unique<NodeProcess>(QStringLiteral("127.0.0.3"), server->ListeningPort(), QStringList{"9:MID"});
        high = std::make_unique<NodeProcess>(QStringLiteral("127.0.0.4"), server->ListeningPort(), QStringList{"9:HIGH"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->Registry().GetClientCount() == 3; }, NodeProcess::kCeilingMs));

        ASSERT_TRUE(boothtest::ShowWindowWithStations(window));
        screen = boothtest::OpenCaptureScreen(boxes, booth, received, calibration);
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override
    {
        boothtest::LeaveWindow(window, boxes);
        booth.reset();
        boothtest::CloseServer(server);
        low.reset();
        middle.reset();
        high.reset();
    }

    QString received;
    QString calibration;
    std::shared_ptr<Server> server;
    std::unique_ptr<Revidovuz> window;
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
    VexaMultiFusionDialog* screen = nullptr;
    std::shared_ptr<multifusion::BoothMode> booth;
    std::unique_ptr<NodeProcess> low, middle, high;
};

// A station that goes away while the stations record stops the booth: the
// capture screen is back in its live view, the server's line names the
// station, and the others are told to stop and resume their live view.
TEST_F(BoothFaultRun, AStationKilledWhileRecordingStopsTheBoothAndIsNamed)
{
    RevidovuzClass* ui = window->Ui();
    ui->spinCountDownMF->setValue(0);
    // Long enough that the station goes while the recording still runs on
    // a machine busy with other tests, and longer than the wait for the
    // live view below: a booth that missed the loss cannot get there by the
    // recording's own end.
    ui->spinRecordTimeMF->setValue(300);
    ui->btnStartMF->click();
    ASSERT_NE(booth, nullptr);
    ASSERT_EQ(screen->GetViewKind(), multifusion::kTimerView) << [&] {
        std::string all;
        for (const QString& text : boxes->Texts())
            all += text.toStdString() + " | ";
        for (int i = 0; i < RecDeviceManager::Instance().GetDeviceCount(); ++i) {
            const IRecDevice* device = RecDeviceManager::Instance().GetDevice(i);
            all += "device " + device->GetDeviceInfo()->Identifier() + " kind "
                   + std::to_string(int(device->GetDeviceInfo()->Kind())) + " | ";
        }
        all += "status " + std::to_string(booth->GetStatus()) + " | ";
        const QStringList lines = velmoratest::LogRecorder::Lines();
        for (int i = std::max(0, int(lines.size()) - 10); i < lines.size(); ++i)
            all += lines[i].toStdString() + " | ";
        return all;
    }();
    for (NodeProcess* station : {low.get(), middle.get(), high.get()})
        ASSERT_TRUE(station->WaitFor(QStringLiteral("command 44 alldevices")));

    low->Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->GetViewKind() == multifusion::kLiveView; }, 60000))
        << "view " << screen->GetViewKind() << ", status " << booth->GetStatus();
    const QString line = LoggedLine(QStringLiteral(" Client disconnected - "));
    EXPECT_TRUE(line.contains(QStringLiteral("127.0.0.2"))) << line.toStdString();
    EXPECT_EQ(booth->GetStatus(), 0);
    for (NodeProcess* station : {middle.get(), high.get()}) {
        EXPECT_TRUE(station->WaitFor(QStringLiteral("command 46 alldevices")));
        EXPECT_TRUE(station->WaitFor(QStringLiteral("command 53 alldevices")));
    }
    EXPECT_TRUE(ui->btnStartMF->isEnabled()) << "a new capture can start";
    QDir().mkpath(kShots);
    EXPECT_TRUE(window->grab().toImage().save(kShots + QStringLiteral("/fault1-station-lost.png")));
}

} // namespace
