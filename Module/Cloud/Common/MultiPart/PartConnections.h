#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAbstractSocket;

namespace multipart {
namespace internal {

class SessionTickets;

// The connections one part lane keeps between its parts. HTTP/1.1 lets a
// connection, and through a proxy its tunnel, carry one part after
// another: a new connection for each part costs a tunnel and a TLS key
// exchange, which through a proxy took more of the processor than the
// bytes themselves. Lives on the lane's thread, as the sockets it keeps.
class PartConnections : public QObject
{
public:
    // tickets: the TLS sessions this lane shares with the other lanes of
    // its upload; a store of its own when null.
    explicit PartConnections(std::shared_ptr<SessionTickets> tickets = nullptr);
    ~PartConnections() override;

    // origin: what a kept connection is good for (scheme, host, port and
    // the proxy it goes through; see OriginOf).
    static QString OriginOf(const QString& scheme, const QString& host, int port, const QString& proxyName);

    // An idle connection to origin, handed to the taker (its new parent), or
    // null when none is kept.
    QAbstractSocket* Take(const QString& origin);
    // Keeps socket, connected and between answers, for the next part to
    // origin. One that closes or speaks while it idles is dropped: its
    // server has ended it.
    void Keep(const QString& origin, QAbstractSocket* socket);

    // The TLS sessions of the last handshakes, which a new connection
    // offers so that the server may resume one instead of a new key
    // exchange.
    std::shared_ptr<SessionTickets> Tickets() const { return m_tickets; }

private:
    void Drop(QAbstractSocket* socket);

    struct Idle
    {
        QString origin;
        QAbstractSocket* socket;
    };
    QList<Idle> m_idle;
    std::shared_ptr<SessionTickets> m_tickets;
};

} // namespace internal
} // namespace multipart
