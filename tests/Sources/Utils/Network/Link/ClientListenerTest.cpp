#include "Sources/Utils/Network/Link/ClientListener.h"
#include "Sources/Utils/Network/Link/Client.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int kCeilingMs = 60000;

// A port nothing listens on yet, chosen by the system.
quint16 FreePort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

struct Counts
{
    std::atomic<int> connected{0};
    std::atomic<int> disconnected{0};
};

ClientListener::Events CountingEvents(Counts& counts, std::atomic<QThread*>& seen)
{
    ClientListener::Events events;
    events.connected = [&counts, &seen](QTcpSocket&) {
        seen = QThread::currentThread();
        ++counts.connected;
    };
    events.disconnected = [&counts] { ++counts.disconnected; };
    return events;
}

// Spins the event loop for `ms` and counts the connections that arrive.
int ConnectionsWithin(QTcpServer& server, int ms)
{
    int arrived = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QTest::qWait(10);
        while (QTcpSocket* incoming = server.nextPendingConnection()) {
            ++arrived;
            incoming->deleteLater();
        }
    }
    return arrived;
}

TEST(ClientListener, ItKeepsDiallingUntilAServerListensAndWorksTheSocketOnItsOwnThread)
{
    const quint16 port = FreePort();
    Counts counts;
    std::atomic<QThread*> seen{nullptr};
    ClientListener listener(ServerSearch(QStringLiteral("127.0.0.1")), port, CountingEvents(counts, seen),
                            ClientListener::kAttemptMs, 0);
    listener.Start();
    // Some attempts fail first: nothing listens yet.
    QTest::qWait(200);
    EXPECT_EQ(counts.connected.load(), 0);

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts.connected.load() == 1; }, kCeilingMs));
    EXPECT_TRUE(listener.IsConnected());
    EXPECT_EQ(seen.load(), listener.Thread());
    EXPECT_NE(seen.load(), QThread::currentThread());

    // The server goes: the client hears it once and dials again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, kCeilingMs));
    QTcpSocket* peer = server.nextPendingConnection();
    peer->abort();
    delete peer;
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts.disconnected.load() == 1; }, kCeilingMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts.connected.load() == 2; }, kCeilingMs));
    listener.Close();
    EXPECT_FALSE(listener.IsConnected());
}

TEST(ClientListener, AStopWithTheServerConnectedPausesAndNothingIsDialledAfterwards)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    Counts counts;
    std::atomic<QThread*> seen{nullptr};
    constexpr int kPauseMs = 400;
    ClientListener listener(ServerSearch(QStringLiteral("127.0.0.1")), server.serverPort(),
                            CountingEvents(counts, seen), ClientListener::kAttemptMs, kPauseMs);
    listener.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.IsConnected(); }, kCeilingMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, kCeilingMs));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

    QElapsedTimer clock;
    clock.start();
    listener.Close();
    // The pause is a floor, never a ceiling: the close waits at least that.
    EXPECT_GE(clock.elapsed(), kPauseMs);
    EXPECT_FALSE(listener.IsConnected());
    // A stop is not a loss of the server: the client is not reset.
    EXPECT_EQ(counts.disconnected.load(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; }, kCeilingMs));
    EXPECT_EQ(ConnectionsWithin(server, 300), 0);
}

TEST(ClientListener, AClosedSearchDialsNoMore)
{
    const quint16 port = FreePort();
    Counts counts;
    std::atomic<QThread*> seen{nullptr};
    // A listener that never found its server closes without the pause.
    ClientListener listener(ServerSearch(QStringLiteral("127.0.0.1"), QStringLiteral("255.255.255.254")), port,
                            CountingEvents(counts, seen), ClientListener::kAttemptMs,
                            ClientListener::kStopPauseMs);
    listener.Start();
    QTest::qWait(100);
    listener.Close();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    EXPECT_EQ(ConnectionsWithin(server, 300), 0);
    EXPECT_EQ(counts.connected.load(), 0);
    // Closing twice, and a listener never started, are harmless.
    listener.Close();
    ClientListener idle(ServerSearch(QStringLiteral("127.0.0.1")), port, {});
    idle.Close();
}

TEST(ClientLink, WaitForDisconnectionReturnsOnceTheServerIsGone)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    std::shared_ptr<Client> client =
        Client::MakeClient(QStringLiteral("127.0.0.1"), server.serverPort(), 0);
    // Not connected yet: nothing to wait for.
    client->WaitForDisconnection();
    ASSERT_TRUE(client->StartConnection());
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->IsConnected(); }, kCeilingMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, kCeilingMs));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        client->WaitForDisconnection();
        returned = true;
    });
    QTest::qWait(200);
    EXPECT_FALSE(returned.load());
    peer->abort();
    EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, kCeilingMs));
    waiter.join();
    client->CloseConnection();
}

} // namespace
