/*
 * Runs a booth recording over a real Server with three station processes connected to it, to show
 * that live view stops on the stations when recording starts and resumes after Stop. SetUp writes
 * the calibration, starts the server and then installs it as the shared connection. The test waits
 * for all stations, starts and stops the booth, and compares the server's own live view state with
 * the commands each station reports.
 */
#include "screens/multifusion/booth/BoothMode.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Utils/Network/Server/NodeProcess.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using multifusion::BoothMode;

// Three stations, each with the depth camera of one height of the rig.
class BoothOverServer : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        calibration = home.filePath(MultiFusionCalibration::kFileName);
        MultiFusionCalibration store;
        store.SetFullBodyData(FullBodyData{"LOW", "MID", "HIGH"});
        // Elements 12 to 14 hold the translation, so LOW and HIGH lie 0.6 from MID in opposite
        // directions along y. Neither pair is the identity, which Start would refuse.
        store.AddPair(CalibrationPair{"MID", "LOW", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.6f, 0, 1}});
        store.AddPair(CalibrationPair{"MID", "HIGH", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0.6f, 0, 1}});
        ASSERT_TRUE(store.SaveFullBody(calibration));
        // Port 0 lets the system pick a free port, so parallel test runs do not collide. The
        // stations ask ListeningPort for the real number, which is why the server has to be
        // started first.
        server = std::make_shared<Server>(0, QString());
        ASSERT_TRUE(server->StartConnection());
        server->SetReceiveFolder(home.path());
        {
            ConnectionLockGuard guard;
            MultiDeviceConnection::Instance().SetConnection(server);
        }
        RecDeviceManager::Instance().ClearDevices();
        // The network devices the stations' cameras become on the server.
        for (const char* serial : {"LOW", "MID", "HIGH"})
            ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::make_shared<velmoratest::FakeDevice>(serial, 3)));
    }
    void TearDown() override
    {
        // The booth is released while the server is still the shared connection; the server is
        // closed last, after nothing refers to it through the singleton.
        booth.reset();
        RecDeviceManager::Instance().ClearDevices();
        {
            ConnectionLockGuard guard;
            MultiDeviceConnection::Instance().SetConnection(nullptr);
        }
        // The pointer is still null when SetUp fails before creating the server, and TearDown runs
        // even then.
        if (server)
            server->CloseConnection();
    }

    QTemporaryDir home;
    QString calibration;
    std::shared_ptr<Server> server;
    std::shared_ptr<BoothMode> booth;
};

TEST_F(BoothOverServer, LiveViewPausesOnEveryStationAroundTheRecording)
{
    // Each process offers one of the serials named in the calibration and has its own loopback
    // address.
    NodeProcess low(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"9:LOW"});
    NodeProcess middle(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"9:MID"});
    NodeProcess high(QStringLiteral("127.0.0.4"), server->ListeningPort(), {"9:HIGH"});
    // Start must not run before all three are registered, since a station that joins later could
    // miss the commands sent to everyone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->Registry().GetClientCount() == 3; }, NodeProcess::kCeilingMs));

    booth = std::dynamic_pointer_cast<BoothMode>(multifusion::CreateBoothMode());
    booth->SetNetworkSetup([this](OrbFusionNetwork& network) {
        network.SetReceiveFolder(home.path());
        network.SetCalibrationPath(calibration);
        network.SetTickInterval(3600 * 1000);
    });
    ASSERT_TRUE(booth->Init(
        Settings::FusionPreset(QStringLiteral("Multi"), QStringLiteral("FullBody"), QStringLiteral("R200"))));
    ASSERT_TRUE(booth->Start(0.0, 0, 5));
    // The server's state is checked at once, while the stations are separate processes and need
    // WaitFor until the command has travelled to them.
    EXPECT_TRUE(server->IsLiveViewStopped());
    for (NodeProcess* station : {&low, &middle, &high}) {
        EXPECT_TRUE(station->WaitFor(QStringLiteral("command 52 alldevices")));
        EXPECT_TRUE(station->WaitFor(QStringLiteral("command 44 alldevices")));
    }

    booth->Stop();
    EXPECT_EQ(booth->GetStatus(), 0);
    // Stop returns to idle and lifts the pause on the server in the same call, before the stations
    // have confirmed anything.
    EXPECT_FALSE(server->IsLiveViewStopped());
    for (NodeProcess* station : {&low, &middle, &high}) {
        EXPECT_TRUE(station->WaitFor(QStringLiteral("command 46 alldevices")));
        EXPECT_TRUE(station->WaitFor(QStringLiteral("command 53 alldevices")));
    }
}

} // namespace
