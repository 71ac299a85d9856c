#include "Sources/Utils/Network/Server/ClientRegistry.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QTcpSocket>
#include <QThread>

namespace {

// A socket is asked for its state only on its own thread: on another, its
// connection may be coming down under the question, engine and all. The
// entry of a connection that ends leaves the table on the socket's thread,
// at its disconnect, so elsewhere an entry counts as it stands.
bool UsableFromHere(const QTcpSocket* socket)
{
    if (!socket)
        return false;
    return socket->thread() != QThread::currentThread() || socket->isValid();
}

} // namespace

ClientRegistry::ClientRegistry()
{
    m_clients.max_load_factor(0.7f);
    m_clients.reserve(10);
}

void ClientRegistry::ApplyToClients(const std::function<void(QTcpSocket*)>& apply)
{
    std::lock_guard<std::mutex> lock(m_clientMutex);
    for (const auto& entry : m_clients) {
        if (UsableFromHere(entry.second))
            apply(entry.second);
        else
            LogHub::Log(QStringLiteral("ApplyToClients: Client Socket is not valid."), false);
    }
}

std::int64_t ClientRegistry::GetClientCount()
{
    std::lock_guard<std::mutex> lock(m_clientMutex);
    std::int64_t count = 0;
    for (const auto& entry : m_clients) {
        if (UsableFromHere(entry.second))
            ++count;
        else
            LogHub::Log(QStringLiteral("GetClientCount: Client Socket is not valid."), false);
    }
    return count;
}

QTcpSocket* ClientRegistry::FindSocketByAddress(const QString& address)
{
    std::lock_guard<std::mutex> lock(m_clientMutex);
    const auto found = m_clients.find(address);
    return found == m_clients.end() ? nullptr : found->second;
}

void ClientRegistry::SetClientSocket(const QString& address, QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_clientMutex);
    m_clients[address] = socket;
}

void ClientRegistry::RemoveClient(QTcpSocket* socket)
{
    {
        std::lock_guard<std::mutex> lock(m_clientMutex);
        for (auto it = m_clients.begin(); it != m_clients.end();) {
            if (!UsableFromHere(it->second) || it->second == socket)
                it = m_clients.erase(it);
            else
                ++it;
        }
    }
    if (socket)
        socket->deleteLater();
}
