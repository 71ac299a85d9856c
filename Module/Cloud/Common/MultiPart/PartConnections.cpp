/*
 * Holds idle sockets in one list, oldest first: Keep appends and watches a socket, Take searches
 * from the newest end and stops watching. A socket that ends or receives bytes while listed is
 * removed through its own signals.
 */
#include "Module/Cloud/Common/MultiPart/PartConnections.h"

#include "Module/Cloud/Common/MultiPart/SessionTickets.h"

#include <QAbstractSocket>

namespace multipart {
namespace internal {

namespace {

// A lane sends a few parts at a time: more idle connections than that
// would only hold the server's sockets.
constexpr int kMaxIdle = 4;

} // namespace

PartConnections::PartConnections(std::shared_ptr<SessionTickets> tickets)
    : m_tickets(tickets ? std::move(tickets) : std::make_shared<SessionTickets>())
{
}

PartConnections::~PartConnections() = default;

QString PartConnections::OriginOf(const QString& scheme, const QString& host, int port, const QString& proxyName)
{
    return scheme.toLower() + QStringLiteral("://") + host.toLower() + QLatin1Char(':') + QString::number(port) +
           QStringLiteral(" via ") + proxyName;
}

QAbstractSocket* PartConnections::Take(const QString& origin)
{
    // Going backwards, a removal leaves the indexes still to visit unchanged.
    for (int i = m_idle.size() - 1; i >= 0; --i) {
        if (m_idle[i].origin != origin)
            continue;
        QAbstractSocket* socket = m_idle.takeAt(i).socket;
        socket->disconnect(this);
        // Unread bytes would be taken for the start of the next answer.
        if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesAvailable() > 0) {
            Drop(socket);
            continue;
        }
        return socket;
    }
    return nullptr;
}

void PartConnections::Keep(const QString& origin, QAbstractSocket* socket)
{
    socket->setParent(this);
    // With four kept, a fifth evicts the oldest, whatever its origin.
    if (m_idle.size() >= kMaxIdle)
        Drop(m_idle.takeFirst().socket);
    m_idle.append({origin, socket});
    const auto ended = [this, socket] {
        for (int i = 0; i < m_idle.size(); ++i) {
            if (m_idle[i].socket == socket) {
                m_idle.removeAt(i);
                Drop(socket);
                return;
            }
        }
    };
    connect(socket, &QAbstractSocket::disconnected, this, ended);
    connect(socket, &QAbstractSocket::errorOccurred, this, ended);
    connect(socket, &QAbstractSocket::readyRead, this, ended);
}

void PartConnections::Drop(QAbstractSocket* socket)
{
    socket->disconnect(this);
    socket->abort();
    // Deferred, since Drop can run inside this socket's own signal.
    socket->deleteLater();
}

} // namespace internal
} // namespace multipart
