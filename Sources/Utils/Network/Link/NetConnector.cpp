#include "Sources/Utils/Network/Link/NetConnector.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/Network/Link/TcpConnection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"

#include <QThread>

namespace {

NetConnector::Factory& InstalledFactory()
{
    static NetConnector::Factory factory;
    return factory;
}

std::shared_ptr<Connection> MakeTcpConnection(bool server)
{
    const NetworkParams& network = Settings::Network();
    if (network.Port < 0 || network.Port > 65535)
        return nullptr;
    const auto port = static_cast<quint16>(network.Port);
    std::shared_ptr<TcpConnection> connection =
        server ? TcpConnection::MakeServer(port) : TcpConnection::MakeClient(network.IP, port);
    return connection->Start() ? connection : nullptr;
}

} // namespace

NetConnector::NetConnector(QObject* owner, int delayMs)
    : m_owner(owner)
    , m_delayMs(delayMs > 0 ? delayMs : 0)
{
}

void NetConnector::SetFactory(Factory factory)
{
    InstalledFactory() = std::move(factory);
}

bool NetConnector::Install(bool server)
{
    {
        ConnectionLockGuard guard;
        if (guard.Get())
            return false;
    }
    if (m_delayMs > 0)
        QThread::msleep(static_cast<unsigned long>(m_delayMs));
    const Factory& factory = InstalledFactory();
    // Made outside the lock: starting may take the network's time.
    std::shared_ptr<Connection> connection = factory ? factory(server) : MakeTcpConnection(server);
    if (!connection)
        return false;
    ConnectionLockGuard guard;
    if (guard.Get()) {
        connection->Close();
        return false;
    }
    MultiDeviceConnection::Instance().SetConnection(std::move(connection));
    return true;
}

bool NetConnector::StartServer()
{
    return Install(true);
}

bool NetConnector::ConnectClient()
{
    return Install(false);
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
    ConnectionLockGuard guard;
    if (Connection* connection = guard.Get()) {
        connection->Close();
        MultiDeviceConnection::Instance().SetConnection(nullptr);
    }
}
