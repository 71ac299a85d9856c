/*
 * These tests run real server and client objects against each other over loopback sockets inside
 * one process. The first joins a server and a client directly, the second goes through the
 * connector that fills the shared connection holder, and the third checks how an observer passes
 * calls from another thread to its owner. Network results arrive later, so they are polled with
 * qWaitFor, which keeps the Qt event loop running; a plain sleep would hold that loop up. The
 * connector test also writes the process-wide network settings.
 */
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/Link/NetConnector.h"
#include "Sources/Utils/Network/Link/NetworkObserver.h"
#include "Sources/Utils/Network/Link/Client.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// A closing client's pause with its socket closed, short here: the peers
// are on this machine.
constexpr int kStopPauseMs = 50;

// The guard's lock ends with this call and the pointer is used after it. That holds here because
// the test's own thread is the one that starts and disconnects the connection.
Connection* Current()
{
    ConnectionLockGuard guard;
    return guard.Get();
}

// A free port on this machine, found by letting the system choose one.
quint16 FreePort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    // The probe closes on return, which frees the port for the server started next.
    return probe.serverPort();
}

TEST(NetworkLink, AServerAndAClientOnThisMachineConnect)
{
    // Port 0 leaves the choice to the system, so the client below has to take the real port from
    // ListeningPort after the start.
    Server server(0, QString());
    ASSERT_TRUE(server.StartConnection());
    ASSERT_NE(server.ListeningPort(), 0);
    EXPECT_TRUE(server.IsServer());

    std::shared_ptr<Client> client = Client::MakeClient(QStringLiteral("127.0.0.1"), server.ListeningPort(), kStopPauseMs);
    ASSERT_TRUE(client->StartConnection());
    EXPECT_FALSE(client->IsServer());
    // Each side learns of the link by itself, so both the server's count and the client's state
    // are awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Registry().GetClientCount() == 1 && client->IsConnected(); }, 60000));

    // The client's local devices reach the server's device table.
    client->SetDeviceInfo(2, {"INTEL01", "WEB02"}, {9, 6});
    // Serials and kinds are matched by position: WEB02 is second, so its kind is the second
    // number, 6.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.DeviceTable().DeviceCount() == 2; }, 60000));
    EXPECT_EQ(server.DeviceTable().DeviceKind(BiString("WEB02")), 6);

    client->CloseConnection();
    EXPECT_FALSE(client->IsConnected());
    EXPECT_FALSE(client->IsActive());
    // The client is disconnected as soon as its own close returns, but the server notices through
    // its socket, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Registry().GetClientCount() == 0; }, 60000));
    server.CloseConnection();
}

TEST(NetworkLink, ARoleStartsOnlyWithoutAConnectionAndDisconnectEmptiesTheHolder)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    Settings::Network().Port = FreePort();
    Settings::Network().IP = QStringLiteral("127.0.0.1");
    Settings::Network().Mask = QStringLiteral("255.255.255.255");
    Settings::Network().ManualConnection = false;
    NetConnector connector(nullptr, 0);
    ASSERT_TRUE(connector.StartServer());
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Current()->IsServer());
    // While the holder has a connection, both roles are refused, the one already running included.
    EXPECT_FALSE(connector.StartServer());
    EXPECT_FALSE(connector.ConnectClient());

    // A client of this station's own server, held outside the holder.
    std::shared_ptr<Client> peer =
        Client::MakeClient(QStringLiteral("127.0.0.1"), static_cast<quint16>(Settings::Network().Port), kStopPauseMs);
    ASSERT_TRUE(peer->StartConnection());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Current()->IsConnected(); }, 60000));

    connector.Disconnect();
    EXPECT_EQ(Current(), nullptr);
    // Disconnecting with an empty holder has to be harmless.
    connector.Disconnect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer->IsConnected(); }, 60000));

    // No address: no client.
    Settings::Network().IP = QString();
    EXPECT_FALSE(connector.ConnectClient());
    EXPECT_EQ(Current(), nullptr);
    Settings::Network().IP = QStringLiteral("127.0.0.1");
    // The server was closed above, so true means only that a client was put in the holder, not
    // that it reached anyone.
    EXPECT_TRUE(connector.ConnectClient());
    ASSERT_NE(Current(), nullptr);
    EXPECT_FALSE(Current()->IsServer());
    connector.Disconnect();
}

// The owner side the observer calls.
class Owner : public QObject
{
public:
    void StartDevices() { ++starts; }
    void StopDevices() { ++stops; }
    void OnNetworkRestartDevices() { ++restarts; }
    void OnNetworkInitDevices() { ++inits; }
    void AddNetworkDevice(int kind, INetworkListener::DeviceProperties properties)
    {
        kinds.push_back(kind);
        received = std::move(properties);
    }
    void OnNetworkShowMainWindow() { ++homes; }

    // Plain integers are enough, because the calls run inside processEvents on the test's own
    // thread.
    int starts = 0, stops = 0, restarts = 0, inits = 0, homes = 0;
    std::vector<int> kinds;
    INetworkListener::DeviceProperties received;
};

TEST(NetworkLink, TheObserverHandsEveryCommandToItsOwnerOnTheOwnersThread)
{
    auto owner = std::make_shared<Owner>();
    NetworkObserver<Owner> observer(owner);
    // Twelve bytes are one 2x2 picture at three bytes a pixel. The properties carry only a pointer
    // to them, so the vector must outlive the delivery.
    std::vector<std::uint8_t> colour(12, 1);
    INetworkListener::DeviceProperties properties;
    properties.serial = "N1";
    properties.colourData = &colour;
    properties.colourInfo.Init("N1", 2, 2, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);

    std::thread connectionThread([&] {
        observer.OnStartAll();
        observer.OnRestartDevices();
        observer.OnStopAll();
        observer.OnInitDevices();
        observer.OnAddNewNetDevice(10, properties);
        observer.OnShowMainWindow();
    });
    connectionThread.join();
    // The other thread has finished all its calls, yet nothing has run: they wait in the event
    // queue until processEvents below.
    EXPECT_EQ(owner->starts + owner->restarts + owner->stops + owner->inits + owner->homes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(owner->starts, 1);
    EXPECT_EQ(owner->restarts, 1);
    EXPECT_EQ(owner->stops, 1);
    EXPECT_EQ(owner->inits, 1);
    EXPECT_EQ(owner->homes, 1);
    ASSERT_EQ(owner->kinds, std::vector<int>{10});
    // The frame infos are copies, the buffers the connection's own.
    EXPECT_EQ(owner->received.serial, "N1");
    EXPECT_EQ(owner->received.colourData, &colour);
    EXPECT_EQ(GetResolutionX(owner->received.colourInfo), 2);

    // An observer made after its owner went connects nothing.
    std::weak_ptr<Owner> gone = owner;
    owner.reset();
    NetworkObserver<Owner> orphan(gone);
    // The first observer still exists here, so this also shows that an observer does not keep its
    // owner alive.
    EXPECT_FALSE(orphan.HasOwner());
    orphan.OnStartAll();
    QCoreApplication::processEvents();
}

} // namespace
