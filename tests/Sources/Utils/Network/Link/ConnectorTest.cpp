#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Link/NetConnector.h"
#include "Sources/Utils/Network/Link/ServerSearch.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <netdb.h>
#include <vector>

namespace {

std::vector<QString> Attempts(ServerSearch search, int count)
{
    std::vector<QString> attempts;
    for (int i = 0; i < count; ++i)
        attempts.push_back(search.Next());
    return attempts;
}

TEST(ServerSearch, ASubnetIsWalkedOctetByOctetAndStartsOver)
{
    // The last octet counts on from the start value up to its limit, even
    // past 255; then the search starts over, the start address twice.
    const std::vector<QString> first = Attempts(ServerSearch(QStringLiteral("192.168.0.10"), QStringLiteral("255.255.255.0")), 259);
    EXPECT_EQ(first[0], QStringLiteral("192.168.0.10"));
    EXPECT_EQ(first[1], QStringLiteral("192.168.0.11"));
    EXPECT_EQ(first[255], QStringLiteral("192.168.0.265"));
    EXPECT_EQ(first[256], QStringLiteral("192.168.0.10"));
    EXPECT_EQ(first[257], QStringLiteral("192.168.0.10"));
    EXPECT_EQ(first[258], QStringLiteral("192.168.0.11"));

    // Two blocks: the first address of the next block comes twice, and so
    // does the start address when the search begins again.
    const std::vector<QString> blocks = Attempts(ServerSearch(QStringLiteral("10.0.0.0"), QStringLiteral("255.255.254.0")), 516);
    EXPECT_EQ(blocks[255], QStringLiteral("10.0.0.255"));
    EXPECT_EQ(blocks[256], QStringLiteral("10.0.1.0"));
    EXPECT_EQ(blocks[257], QStringLiteral("10.0.1.0"));
    EXPECT_EQ(blocks[258], QStringLiteral("10.0.1.1"));
    EXPECT_EQ(blocks[512], QStringLiteral("10.0.1.255"));
    EXPECT_EQ(blocks[513], QStringLiteral("10.0.0.0"));
    EXPECT_EQ(blocks[514], QStringLiteral("10.0.0.0"));
    EXPECT_EQ(blocks[515], QStringLiteral("10.0.0.1"));
}

TEST(ServerSearch, OneAddressIsDialledAgainAndAgain)
{
    struct Case
    {
        ServerSearch search;
        QString expected;
    };
    const std::vector<Case> cases = {
        {ServerSearch(QStringLiteral("10.1.2.3"), QStringLiteral("255.255.255.255")), QStringLiteral("10.1.2.3")},
        // Text after the fourth octet of either setting is ignored.
        {ServerSearch(QStringLiteral("10.1.2.3.77"), QStringLiteral("255.255.255.255.0")), QStringLiteral("10.1.2.3")},
        {ServerSearch(QStringLiteral("172.16.0.9")), QStringLiteral("172.16.0.9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        for (const QString& attempt : Attempts(c.search, 5))
            EXPECT_EQ(attempt, c.expected);
    }
}

TEST(ServerSearch, OnlyDottedIPv4TextIsDialled)
{
    for (const char* text : {"127.0.0.1", "0.0.0.0", "255.255.255.255", "192.168.0.10"})
        EXPECT_TRUE(ServerSearch::IsDialable(QString::fromLatin1(text))) << text;
    // Octets past 255 come out of the search of a wide mask; a host name,
    // a short address or stray characters would become a name look-up.
    for (const char* text : {"192.168.0.256", "192.168.0.265", "1.2.3", "1.2.3.4.5", "", "localhost", "1.2.3.x",
                             "1..2.3", "1.2.3.-4", "1.2.3.0004"})
        EXPECT_FALSE(ServerSearch::IsDialable(QString::fromLatin1(text))) << text;
    // A search that runs past 255 never produces a dialable text there.
    ServerSearch search(QStringLiteral("10.0.0.250"), QStringLiteral("255.255.255.0"));
    const std::vector<QString> attempts = Attempts(search, 256);
    for (std::size_t i = 0; i < attempts.size(); ++i)
        EXPECT_EQ(ServerSearch::IsDialable(attempts[i]), i <= 5) << attempts[i].toStdString();
}

std::mutex g_linesMutex;
QStringList g_lines;

void KeepLine(const QString& text, bool error)
{
    std::lock_guard<std::mutex> hold(g_linesMutex);
    g_lines << (error ? QStringLiteral("E:") : QStringLiteral("I:")) + text;
}

class Connector : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        LogHub::AddLogListener(&KeepLine);
    }

    void SetUp() override
    {
        Settings::Network().Port = 2323;
        Settings::Network().IP = QStringLiteral("192.168.0.10");
        Settings::Network().Mask = QStringLiteral("255.255.255.0");
        Settings::Network().ComputerName = QStringLiteral("station-7");
        Settings::Network().ManualConnection = false;
        NetConnector::SetHostLookup([this](const QString& host) {
            lookedUp << host;
            return lookup;
        });
        NetConnector::SetFactory([this](const NetConnector::Request& request) {
            requests.push_back(request);
            auto connection = std::make_shared<velmoratest::FakeConnection>(request.server);
            return connection;
        });
        RecDeviceManager::Instance().ClearDevices();
        Lines();
    }
    void TearDown() override
    {
        NetConnector(nullptr, 0).Disconnect();
        NetConnector::SetFactory(nullptr);
        NetConnector::SetHostLookup(nullptr);
        RecDeviceManager::Instance().ClearDevices();
    }

    // The log lines since the last call.
    static QStringList Lines()
    {
        std::lock_guard<std::mutex> hold(g_linesMutex);
        QStringList lines;
        lines.swap(g_lines);
        return lines;
    }
    static Connection* Current()
    {
        ConnectionLockGuard guard;
        return guard.Get();
    }

    HostLookupResult lookup{0, QStringLiteral("station-7.local"), QStringLiteral("10.20.30.40")};
    QStringList lookedUp;
    std::vector<NetConnector::Request> requests;
};

TEST_F(Connector, TheSettingsDecideWhetherAndHowARoleStarts)
{
    struct Case
    {
        const char* name;
        bool manual;
        int resolveError;
        QString ip;
        int port;
        bool server;
        const char* refusal; // null: started
    };
    const std::vector<Case> cases = {
        {"search", false, 0, QStringLiteral("192.168.0.10"), 2323, false, nullptr},
        {"manual", true, 0, QString(), 2323, false, nullptr},
        {"manual, unknown host", true, EAI_NONAME, QStringLiteral("192.168.0.10"), 2323, false, "Incorrect ip"},
        {"no search start, no port", false, 0, QString(), 0, false, "Incorrect ip"},
        {"no port", false, 0, QStringLiteral("192.168.0.10"), 0, false, "Incorrect port"},
        {"server", false, 0, QString(), 2323, true, nullptr},
        {"server, no port", false, 0, QStringLiteral("192.168.0.10"), 0, true, "Incorrect port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::Network().ManualConnection = c.manual;
        Settings::Network().IP = c.ip;
        Settings::Network().Port = c.port;
        lookup.error = c.resolveError;
        requests.clear();
        NetConnector connector(nullptr, 0);
        Lines();
        const bool started = c.server ? connector.StartServer() : connector.ConnectClient();
        const QStringList lines = Lines();
        EXPECT_EQ(started, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(Current(), nullptr);
            EXPECT_TRUE(requests.empty());
            ASSERT_EQ(lines.size(), 1);
            EXPECT_EQ(lines[0], QStringLiteral("E:ERROR: ") + QString::fromLatin1(c.refusal));
            continue;
        }
        ASSERT_NE(Current(), nullptr);
        ASSERT_EQ(requests.size(), 1u);
        const NetConnector::Request& made = requests[0];
        EXPECT_EQ(made.server, c.server);
        EXPECT_EQ(made.port, c.port);
        EXPECT_EQ(made.direct, !c.server && c.manual);
        if (made.direct) {
            EXPECT_EQ(made.serverAddress, QStringLiteral("10.20.30.40"));
        } else if (!c.server) {
            EXPECT_EQ(made.searchStart, c.ip);
        }
        EXPECT_EQ(lines.contains(QStringLiteral("I:Server connected")), c.server);

        // A second role while one exists: false, silent, nothing made.
        requests.clear();
        EXPECT_FALSE(connector.StartServer());
        EXPECT_FALSE(connector.ConnectClient());
        EXPECT_TRUE(requests.empty());
        EXPECT_TRUE(Lines().isEmpty());

        connector.Disconnect();
        EXPECT_EQ(Current(), nullptr);
        EXPECT_TRUE(Lines().contains(QStringLiteral("I:Disconnect")));
    }
}

TEST_F(Connector, TheServersHostIsResolvedOnceWithTheOutcomeLogged)
{
    Settings::Network().ManualConnection = true;
    struct Case
    {
        int error;
        QString address;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {0, QStringLiteral("10.20.30.40"),
         {QStringLiteral("I:Network settings:"), QStringLiteral("I:\tOfficial name: station-7.local"),
          QStringLiteral("I:\tIP Address #1: 10.20.30.40")}},
        {EAI_NONAME, QString(), {QStringLiteral("I:Host not found")}},
        {EAI_NODATA, QString(), {QStringLiteral("I:No data record found")}},
        {EAI_AGAIN, QString(), {QStringLiteral("I:Function failed with error: %1").arg(EAI_AGAIN)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        lookup.error = c.error;
        lookedUp.clear();
        Lines();
        const NetConnector connector(nullptr, 0);
        EXPECT_EQ(lookedUp, QStringList{QStringLiteral("station-7")});
        EXPECT_EQ(connector.ServerAddress(), c.address);
        EXPECT_EQ(Lines(), c.lines);
    }
    // Without a manual connection nothing is looked up.
    Settings::Network().ManualConnection = false;
    lookedUp.clear();
    const NetConnector searching(nullptr, 0);
    EXPECT_TRUE(lookedUp.isEmpty());
    EXPECT_TRUE(searching.ServerAddress().isEmpty());
}

TEST_F(Connector, TheSystemResolverGivesLoopbackAndRefusesAnUnknownName)
{
    NetConnector::SetHostLookup(nullptr);
    EXPECT_EQ(NetConnector::ResolveHostAddress(QStringLiteral("127.0.0.1")), QStringLiteral("127.0.0.1"));
    // A reserved top-level name never resolves.
    EXPECT_TRUE(NetConnector::ResolveHostAddress(QStringLiteral("no-such-station.invalid")).isEmpty());
}

TEST_F(Connector, DisconnectDropsOnlyTheRemoteStationsDevices)
{
    NetConnector connector(nullptr, 0);
    // Nothing to end: nothing happens, nothing is logged.
    connector.Disconnect();
    EXPECT_TRUE(Lines().isEmpty());

    std::vector<std::shared_ptr<velmoratest::FakeDevice>> devices;
    for (int kind = 1; kind <= 10; ++kind) {
        devices.push_back(std::make_shared<velmoratest::FakeDevice>("DEV" + std::to_string(kind), kind));
        ASSERT_TRUE(devices.back()->Open(true, true, 0));
        RecDeviceManager::Instance().AddDevice(devices.back());
    }
    ASSERT_TRUE(connector.ConnectClient());
    connector.Disconnect();
    std::vector<int> kept;
    for (int i = 0; i < RecDeviceManager::Instance().GetDeviceCount(); ++i)
        kept.push_back(RecDeviceManager::Instance().GetDevice(i)->GetDeviceInfo()->Kind());
    EXPECT_EQ(kept, (std::vector<int>{1, 2, 6, 7, 9}));
    for (const auto& device : devices) {
        const int kind = device->GetDeviceInfo()->Kind();
        EXPECT_EQ(device->closeCalls, IsNetworkDeviceKind(kind) ? 1 : 0) << kind;
    }
}

TEST(NetLogSink, OnlyLevelsZeroAndOneReachTheSink)
{
    QStringList seen;
    NetLog::Instance().SetSink([&seen](const QString& text) { seen << text; });
    NetLog::Instance().Log(0, "zero");
    NetLog::Instance().Log(1, "one");
    NetLog::Instance().Log(2, "two");
    NetLog::Instance().Log(0, nullptr);
    NetLog::Printf(2, "Head packet = %d", 3);
    NetLog::Printf(1, "Read Video settings::Count = %d", 2);
    NetLog::Instance().SetSink(nullptr);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("zero"), QStringLiteral("one"),
                                 QStringLiteral("Read Video settings::Count = 2")}));
}

} // namespace
