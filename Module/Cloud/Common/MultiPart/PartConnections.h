#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QAbstractSocket;

namespace multipart {
namespace internal {

// The connections one part lane keeps between its parts. HTTP/1.1 lets a
// connection, and through a proxy its tunnel, carry one part after
// another: a new connection for each part costs a tunnel and a TLS key
// exchange, which through a proxy took more of the processor than the
// bytes themselves. Lives on the lane's thread, as the sockets it keeps.
class PartConnections : public QObject
{
public:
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

    // The TLS session of the last handshake with origin, which a new
    // connection there offers so that the server may resume it instead of
    // a new key exchange.
    QByteArray SessionTicket(const QString& origin) const { return m_tickets.value(origin); }
    void SetSessionTicket(const QString& origin, const QByteArray& ticket);

private:
    void Drop(QAbstractSocket* socket);

    struct Idle
    {
        QString origin;
        QAbstractSocket* socket;
    };
    QList<Idle> m_idle;
    QHash<QString, QByteArray> m_tickets;
};

} // namespace internal
} // namespace multipart
