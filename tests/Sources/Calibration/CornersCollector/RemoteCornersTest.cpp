// The collector asking for another station's corners over the real
// multi-device server: a stand-in station answers the request, and the
// answer reaches the waiting collector whole, or is refused when short.

#include "Sources/Calibration/CornersCollector/CornersCollector.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Utils/Languages/LogRecorder.h"
#include "tests/Sources/Utils/Network/Server/NodeProcess.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

// The recorder is reset once for the suite, not per test, so lines from earlier tests can be found
// too.
bool Logged(const QString& line)
{
    return velmoratest::LogRecorder::Lines().contains(line);
}

// Starts a fresh server for each test on port 0, and the tests ask ListeningPort() where the
// station should connect. The server is shared with the MultiDeviceConnection singleton, through
// which the collector reaches it.
class RemoteCorners : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { velmoratest::LogRecorder::Reset(); }
    void SetUp() override
    {
        RecDeviceManager::Instance().ClearDevices();
        server = std::make_shared<Server>(0, QString());
        ASSERT_TRUE(server->StartConnection());
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(server);
    }
    void TearDown() override
    {
        {
            // The server is withdrawn from the singleton before it is closed, so a later lookup
            // cannot get a closed server. The scope ends the lock before CloseConnection runs.
            ConnectionLockGuard guard;
            MultiDeviceConnection::Instance().SetConnection(nullptr);
        }
        server->CloseConnection();
        RecDeviceManager::Instance().ClearDevices();
    }

    // The station's device as the screens list it: a network device of
    // the station's serial, once the server knows where it is.
    bool Announced(const std::string& serial)
    {
        // The steps short-circuit: the wait starts only once the device is open and registered.
        // qWaitFor keeps the event loop running while it polls, and gives false if no socket is
        // known for the serial by the ceiling.
        auto device = std::make_shared<velmoratest::FakeDevice>(serial, 10);
        return device->Open(false, false, 0) && RecDeviceManager::Instance().AddDevice(device) &&
               QTest::qWaitFor([&] { return server->DeviceTable().SocketOfSerial(BiString(serial.c_str())) != nullptr; },
                               NodeProcess::kCeilingMs);
    }

    std::shared_ptr<Server> server;
};

} // namespace

TEST_F(RemoteCorners, TheStationsAnswerReachesTheWaitingCollector)
{
    // The station connects from a loopback address of its own. As a local object it is destroyed
    // before TearDown closes the server.
    NodeProcess node(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"9:REMOTE-1"});
    ASSERT_TRUE(Announced("REMOTE-1"));
    CornersCollector collector;
    std::vector<CornersCollector::Point> out;
    ASSERT_TRUE(collector.CollectCorners("REMOTE-1", 9, 6, out));
    ASSERT_EQ(out.size(), 54u);
    // Index 53 is column 8 of row 5 on a board nine wide (5 * 9 + 8), and 0.32 and 0.2 are 8 and 5
    // steps of 0.04.
    EXPECT_FLOAT_EQ(out[53][0], 0.32f);
    EXPECT_FLOAT_EQ(out[53][1], 0.2f);
    EXPECT_FLOAT_EQ(out[53][2], 0.8f);
    // The station's own report shows that the request reached it for this serial.
    EXPECT_TRUE(node.WaitFor("buffer RequestChessboard3DCorners REMOTE-1 8"));
}

TEST_F(RemoteCorners, AShortAnswerIsRefused)
{
    NodeProcess node(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"9:REMOTE-2"},
                     QStringLiteral("corners-short"));
    ASSERT_TRUE(Announced("REMOTE-2"));
    CornersCollector collector;
    std::vector<CornersCollector::Point> out;
    // A false result alone could also be a timeout; the log line checked below tells that the
    // count was the reason.
    EXPECT_FALSE(collector.CollectCorners("REMOTE-2", 9, 6, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Logged("ERROR. Invalid corners count"));
}
