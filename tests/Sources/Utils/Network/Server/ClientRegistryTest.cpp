#include "Sources/Utils/Network/Server/ClientRegistry.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::mutex g_linesMutex;
std::vector<QString> g_lines;

void Capture(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.push_back(text);
}

int LinesSaying(const char* text)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    int count = 0;
    for (const QString& line : g_lines)
        count += line == QLatin1String(text) ? 1 : 0;
    return count;
}

// A server on loopback and the accepted ends of the sockets connected to it.
class ClientRegistryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LogHub::AddLogListener(&Capture); }

    void SetUp() override
    {
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        std::lock_guard<std::mutex> lock(g_linesMutex);
        g_lines.clear();
    }

    // The server's end of a new connection from this machine.
    QTcpSocket* Accept()
    {
        auto* client = new QTcpSocket(&m_server);
        client->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.hasPendingConnections(); }, 60000));
        QTcpSocket* accepted = m_server.nextPendingConnection();
        EXPECT_NE(accepted, nullptr);
        return accepted;
    }

    QTcpServer m_server;
};

TEST_F(ClientRegistryTest, OneEntryPerAddressAndInvalidSocketsLoggedEachPass)
{
    ClientRegistry registry;
    EXPECT_EQ(registry.GetClientCount(), 0);
    EXPECT_EQ(LinesSaying("GetClientCount: Client Socket is not valid."), 0);

    QTcpSocket* first = Accept();
    QTcpSocket* second = Accept();
    const QString address = first->peerAddress().toString();
    ASSERT_EQ(address, second->peerAddress().toString());
    registry.SetClientSocket(address, first);
    registry.SetClientSocket(address, second);
    EXPECT_EQ(registry.GetClientCount(), 1);
    EXPECT_EQ(registry.FindSocketByAddress(address), second);
    EXPECT_EQ(registry.FindSocketByAddress(QStringLiteral("10.0.0.9")), nullptr);

    // A never-connected socket stays until the next removal, logged on
    // every pass and never handed to the function.
    QTcpSocket unconnected;
    registry.SetClientSocket(QStringLiteral("10.0.0.9"), &unconnected);
    std::vector<QTcpSocket*> applied;
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(registry.GetClientCount(), 1);
        registry.ApplyToClients([&](QTcpSocket* s) { applied.push_back(s); });
    }
    EXPECT_EQ(applied, (std::vector<QTcpSocket*>{second, second}));
    EXPECT_EQ(LinesSaying("GetClientCount: Client Socket is not valid."), 2);
    EXPECT_EQ(LinesSaying("ApplyToClients: Client Socket is not valid."), 2);

    // Removing a socket the registry never held still deletes it later and
    // drops the invalid entry on the way.
    QPointer<QTcpSocket> stranger = Accept();
    registry.RemoveClient(stranger);
    EXPECT_EQ(registry.FindSocketByAddress(QStringLiteral("10.0.0.9")), nullptr);
    EXPECT_EQ(registry.FindSocketByAddress(address), second);
    ASSERT_FALSE(stranger.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(stranger.isNull());

    QPointer<QTcpSocket> leaving = second;
    registry.RemoveClient(second);
    EXPECT_EQ(registry.GetClientCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(leaving.isNull());
}

class FileListener : public INetworkListener
{
public:
    void OnFileReceived(const QString& path, const std::string& serial) override
    {
        received.push_back(path.toStdString() + "|" + serial);
    }
    std::vector<std::string> received;
};

TEST_F(ClientRegistryTest, ListenersHearEventsUntilTheyGo)
{
    ClientRegistry registry;
    auto kept = std::make_shared<FileListener>();
    auto gone = std::make_shared<FileListener>();
    registry.AddListener(kept);
    registry.AddListener(gone);
    registry.AddListener(kept);
    gone.reset();
    registry.ForEachListener([](INetworkListener& l) { l.OnFileReceived(QStringLiteral("/v/a.vxv"), "N1"); });
    EXPECT_EQ(kept->received.size(), 2u);
    registry.RemoveListener(kept);
    registry.ForEachListener([](INetworkListener& l) { l.OnFileReceived(QStringLiteral("/v/b.vxv"), "N2"); });
    EXPECT_EQ(kept->received.back(), "/v/b.vxv|N2");
    EXPECT_EQ(kept->received.size(), 3u);

    EXPECT_FALSE(registry.IsShotInProgress() || registry.IsFramesPaused() || registry.IsRecordingVideo());
    registry.SetRecordingVideo(true);
    EXPECT_TRUE(registry.IsRecordingVideo());
}

// The server's sockets live on its listener thread; its other threads count
// and visit them while connections come down there. A registry that asked
// each socket for its state from those threads read an engine that the
// listener thread was tearing down.
TEST_F(ClientRegistryTest, CountingFromAnotherThreadWhileConnectionsEndOnTheirOwnIsSafe)
{
    ClientRegistry registry;
    QThread listener;
    listener.start();
    std::atomic<bool> done{false};
    std::atomic<long> passes{0};
    std::thread counter([&] {
        while (!done) {
            registry.GetClientCount();
            registry.ApplyToClients([](QTcpSocket*) {});
            ++passes;
        }
    });
    for (int round = 0; round < 400; ++round) {
        QTcpSocket* accepted = Accept();
        ASSERT_NE(accepted, nullptr);
        accepted->setParent(nullptr);
        accepted->moveToThread(&listener);
        registry.SetClientSocket(QString::number(round), accepted);
        // Let the counter meet the live socket before it goes.
        const long seen = passes;
        while (passes < seen + 2)
            std::this_thread::yield();
        QMetaObject::invokeMethod(
            accepted,
            [&registry, accepted] {
                accepted->abort();
                registry.RemoveClient(accepted);
            },
            Qt::BlockingQueuedConnection);
    }
    done = true;
    counter.join();
    EXPECT_EQ(registry.GetClientCount(), 0);
    listener.quit();
    listener.wait();
}

} // namespace
