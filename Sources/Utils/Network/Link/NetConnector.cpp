/*
 * Turns the network settings into a running connection and puts it in the process-wide holder, or
 * takes it out and closes it. Both start methods check the holder, fill a Request and pass it to
 * MakeConnection, which uses the installed factory or, without one, builds a Server or Client
 * itself. The holder's lock is held from that check until the new connection is stored. Disconnect
 * works the other way round and does its slow work with the lock released. A manual server address
 * is resolved in the constructor, before ConnectClient needs it.
 */
#include "Sources/Utils/Network/Link/NetConnector.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/Network/Link/ServerSearch.h"
#include "Sources/Utils/Network/Link/Client.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"

#include <QElapsedTimer>
#include <QThread>

#include <netdb.h>

namespace {

// A function-local static is constructed on first use, so a factory can be installed during the
// start-up of other statics. Assigning an empty function brings back the built-in link.
NetConnector::Factory& InstalledFactory()
{
    static NetConnector::Factory factory;
    return factory;
}

HostLookup& InstalledLookup()
{
    static HostLookup lookup;
    return lookup;
}

std::shared_ptr<Connection> MakeLink(const NetConnector::Request& request)
{
    // The range is checked before the cast because quint16 would wrap silently: 65537 would become
    // port 1. The callers test only for 0, so a port such as 70000 gets past them and fails here,
    // without a message.
    if (request.port < 0 || request.port > 65535)
        return nullptr;
    const auto port = static_cast<quint16>(request.port);
    if (request.server) {
        auto server = std::make_shared<Server>(port, request.allowedPeers);
        return server->StartConnection() ? server : nullptr;
    }
    std::shared_ptr<Client> connection;
    if (request.direct)
        connection = Client::MakeClient(ServerSearch(request.serverAddress), port);
    else
        connection = Client::MakeClient(ServerSearch(request.searchStart, request.searchMask), port);
    // Set before StartConnection, so that the list is already in place when the first server
    // answers.
    connection->SetAllowedPeers(request.allowedPeers);
    return connection->StartConnection() ? connection : nullptr;
}

std::shared_ptr<Connection> MakeConnection(const NetConnector::Request& request)
{
    const NetConnector::Factory& factory = InstalledFactory();
    return factory ? factory(request) : MakeLink(request);
}

} // namespace

NetConnector::NetConnector(QObject* owner, int delayMs)
    : m_owner(owner)
{
    // Blocks the calling thread in short sleeps and handles no events meanwhile. Because the test
    // is <=, a delay of 200 ends once the timer has passed 200 ms.
    if (delayMs > 0) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() <= delayMs)
            QThread::msleep(1);
    }
    // The name is looked up once per object, so a later change of ComputerName takes effect only
    // with a new NetConnector.
    if (Settings::Network().ManualConnection)
        m_serverAddress = ResolveHostAddress(Settings::Network().ComputerName);
}

void NetConnector::SetFactory(Factory factory)
{
    InstalledFactory() = std::move(factory);
}

void NetConnector::SetHostLookup(HostLookup lookup)
{
    InstalledLookup() = std::move(lookup);
}

QString NetConnector::ResolveHostAddress(const QString& host)
{
    const HostLookup& lookup = InstalledLookup();
    const HostLookupResult found = lookup ? lookup(host) : LookUpHostIPv4(host);
    if (found.error == 0) {
        LogHub::Log(QStringLiteral("Network settings:"), false);
        LogHub::Log(QStringLiteral("\tOfficial name: %1").arg(found.officialName), false);
        // Only IPv4 is asked for; anything else in the answer is unusable.
        if (!ServerSearch::IsDialable(found.address))
            return QString();
        LogHub::Log(QStringLiteral("\tIP Address #1: %1").arg(found.address), false);
        return found.address;
    }
    if (found.error == EAI_NONAME)
        LogHub::Log(QStringLiteral("Host not found"), false);
    else if (found.error == EAI_NODATA)
        LogHub::Log(QStringLiteral("No data record found"), false);
    else
        LogHub::Log(QStringLiteral("Function failed with error: %1").arg(found.error), false);
    return QString();
}

bool NetConnector::ConnectClient()
{
    // Held until the method returns, so that no other user of the lock can store a connection
    // between the check below and SetConnection.
    ConnectionLockGuard guard;
    if (guard.Get())
        return false;
    const NetworkParams& network = Settings::Network();
    Request request;
    request.direct = network.ManualConnection;
    // Each mode looks only at its own address. With a manual connection whose name did not
    // resolve, this fails even if the settings hold a subnet start.
    if (request.direct ? m_serverAddress.isEmpty() : network.IP.isEmpty()) {
        LogTranslatedError(QStringLiteral("Incorrect ip"));
        return false;
    }
    if (network.Port == 0) {
        LogTranslatedError(QStringLiteral("Incorrect port"));
        return false;
    }
    request.port = network.Port;
    request.serverAddress = m_serverAddress;
    request.searchStart = network.IP;
    request.searchMask = network.Mask;
    request.allowedPeers = network.AllowedPeers;
    std::shared_ptr<Connection> connection = MakeConnection(request);
    if (!connection)
        return false;
    MultiDeviceConnection::Instance().SetConnection(std::move(connection));
    return true;
}

bool NetConnector::StartServer()
{
    ConnectionLockGuard guard;
    if (guard.Get())
        return false;
    const int port = Settings::Network().Port;
    if (port == 0) {
        LogTranslatedError(QStringLiteral("Incorrect port"));
        return false;
    }
    Request request;
    request.server = true;
    request.port = port;
    request.allowedPeers = Settings::Network().AllowedPeers;
    std::shared_ptr<Connection> connection = MakeConnection(request);
    if (!connection)
        return false;
    MultiDeviceConnection::Instance().SetConnection(std::move(connection));
    LogHub::Log(QStringLiteral("Server connected"), false);
    return true;
}

void NetConnector::Disconnect()
{
    {
        ConnectionLockGuard guard;
        if (!guard.Get())
            return;
    }
    // Outside the lock: the network devices take it themselves to send
    // their last commands and to leave the connection's listeners.
    RecDeviceManager::Instance().CloseAndRemoveNetworkDevices();
    std::shared_ptr<Connection> connection;
    {
        ConnectionLockGuard guard;
        // The lock was free while the devices were removed, so the connection seen at the start
        // may already have been taken; the result is therefore tested again.
        connection = MultiDeviceConnection::Instance().TakeConnection();
    }
    if (!connection)
        return;
    // Closed outside the lock: a client's close waits for its listener
    // thread, which may itself be waiting for the lock (a StopAll from the
    // server stops the local devices under it). Out of the holder, nobody
    // else reaches the connection any more.
    connection->CloseConnection();
    NetLog::Instance().Log(1, "Disconnect");
    LogHub::Log(QStringLiteral("Disconnect"), false);
}
