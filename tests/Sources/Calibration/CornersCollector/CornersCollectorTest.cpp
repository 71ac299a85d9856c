/*
 * Runs CornersCollector against fake devices and a fake connection, covering remote answers, local
 * timeouts and refused requests. The fixture hands the connection to MultiDeviceConnection and the
 * devices to RecDeviceManager, both process-wide, so each test starts by clearing the devices and
 * TearDown takes both out again. Outcomes are read from the return value, the output points, the
 * stored corners and the log lines gathered by a listener.
 */
#include "Sources/Calibration/CornersCollector/CornersCollector.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <mutex>

namespace {

// Guards g_log between Listen, Logged and the clearing in SetUp, whichever thread a log line comes
// from.
std::mutex g_mutex;
QStringList g_log;

void Listen(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_log << text;
}

bool Logged(const QString& line)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_log.contains(line);
}

// Packs the points as x, y, z in a row: a count of 54 gives 162 floats ending in 0.53, -1.06, 0.8.
// All values differ by index, so a shifted or cut answer shows.
std::vector<float> Corners(int count)
{
    std::vector<float> xyz;
    for (int i = 0; i < count; ++i)
        for (float v : {0.01f * float(i), -0.02f * float(i), 0.8f})
            xyz.push_back(v);
    return xyz;
}

class Collector : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LogHub::AddLogListener(&Listen); }
    void SetUp() override
    {
        {
            // The inner scope releases the mutex before the calls below. A line logged from them
            // on this thread would otherwise block in Listen, as std::mutex is not recursive.
            std::lock_guard<std::mutex> lock(g_mutex);
            g_log.clear();
        }
        RecDeviceManager::Instance().ClearDevices();
        connection = std::make_shared<velmoratest::FakeConnection>(true);
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(connection);
    }
    void TearDown() override
    {
        {
            // The connection is taken out under its lock, and the lock is released before the
            // devices are cleared.
            ConnectionLockGuard guard;
            MultiDeviceConnection::Instance().SetConnection(nullptr);
        }
        RecDeviceManager::Instance().ClearDevices();
    }
    // Kind 10 is used for network devices and 9 for local ones. A failed ASSERT_TRUE returns from
    // this helper only, so the test is marked failed but its body runs on.
    void AddDevice(const std::string& serial, int kind)
    {
        auto device = std::make_shared<velmoratest::FakeDevice>(serial, kind);
        ASSERT_TRUE(device->Open(false, false, 0));
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(device));
    }

    std::shared_ptr<velmoratest::FakeConnection> connection;
};

} // namespace

// A remote station's answer: complete, one short, or for another device.
TEST_F(Collector, ARemoteDeviceAnswersThroughTheConnectionOnlyForItsOwnSerialAndSize)
{
    AddDevice("NET-1", 10);
    struct Case
    {
        int sent;
        std::string answerAs;
        bool ok;
        // Expected log text; null for the successful case, where it is not read.
        const char* line;
    } cases[] = {
        {54, "", true, nullptr},
        {53, "", false, "ERROR. Invalid corners count"},
        {55, "", false, "ERROR. Invalid corners count"},
        {54, "NET-OTHER", false, "ERROR. Time out"},
    };
    for (const Case& c : cases) {
        connection->SetRemoteCorners("NET-1", Corners(c.sent), c.answerAs);
        CornersCollector collector;
        // An answer for another serial must not end the wait, so that case runs to the limit and
        // gets a short one of 300 ms.
        collector.SetTimeLimitMs(c.ok || c.answerAs.empty() ? CornersCollector::kTimeLimitMs : 300);
        std::vector<CornersCollector::Point> out;
        EXPECT_EQ(collector.CollectCorners("NET-1", 9, 6, out), c.ok) << c.sent;
        // The collector is still alive here, so the receiver must be removed by the call itself,
        // on failure as well as success.
        EXPECT_FALSE(connection->HasCornersReceiver());
        if (c.ok) {
            ASSERT_EQ(out.size(), 54u);
            // The last point, index 53, comes back unscaled: 53 * 0.01 = 0.53 and 53 * -0.02 =
            // -1.06.
            EXPECT_FLOAT_EQ(out[53][0], 0.53f);
            EXPECT_FLOAT_EQ(out[53][1], -1.06f);
        } else {
            EXPECT_TRUE(out.empty());
            EXPECT_TRUE(Logged(c.line)) << c.line;
        }
        // An answer that is too long must be dropped whole, not cut to 54 and stored.
        if (c.sent > 54) {
            EXPECT_TRUE(collector.StoredCorners("NET-1").empty());
        }
        if (!c.answerAs.empty()) {
            EXPECT_TRUE(collector.StoredCorners(c.answerAs).empty());
        }
    }
    // One request per case, so the refused answers did not lead to a second request.
    EXPECT_EQ(connection->CountOf("RetrieveChessboard3DCorners:9x6"), 4u);
}

TEST_F(Collector, LocalDevicesWithoutFramesTimeOutAndUnknownSerialsOrBoardsAnswerFalse)
{
    AddDevice("LOCAL-1", 9);
    CornersCollector collector;
    collector.SetTimeLimitMs(200);
    std::vector<CornersCollector::Point> out;
    EXPECT_FALSE(collector.CollectCorners("LOCAL-1", 9, 6, out));
    EXPECT_TRUE(Logged("ERROR. Corners Collector Time Out!"));
    EXPECT_FALSE(collector.CollectCornersWithDeviceIntrinsics("LOCAL-1", 9, 6, out));
    EXPECT_FALSE(collector.CollectCorners("NOBODY", 9, 6, out));
    // One column or 65 rows must give false as well. All calls share the same output vector, so
    // the check below covers them together.
    EXPECT_FALSE(collector.CollectCorners("LOCAL-1", 1, 6, out));
    EXPECT_FALSE(collector.CollectCorners("LOCAL-1", 9, 65, out));
    EXPECT_TRUE(out.empty());

    // The intrinsics variant refuses network devices before any frame.
    AddDevice("NET-2", 10);
    EXPECT_FALSE(collector.CollectCornersWithDeviceIntrinsics("NET-2", 9, 6, out));
}

TEST_F(Collector, RemoteCornersOfCountZeroEndTheWaitAndStoreNothing)
{
    CornersCollector collector;
    // The zero count comes with a null pointer, so no point may be read from it.
    collector.AddRemoteCorners("ANY", 0, nullptr);
    EXPECT_TRUE(collector.StoredCorners("ANY").empty());
}
