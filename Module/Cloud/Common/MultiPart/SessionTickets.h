#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>

class QObject;

namespace multipart {
namespace internal {

// The TLS sessions of one upload, shared by all its part lanes (each on a
// thread of its own). A full TLS key exchange costs the server a signature
// and both sides a certificate check; a connection that offers the session
// of an earlier one lets the server resume it instead, as curl does for
// its parallel transfers.
//
// When an upload sets out, no lane has a session yet: the first new
// connection to an origin leads with a full key exchange, and the others
// to that origin wait for its session (TLS 1.3 gives it just after the
// handshake) or for its end, whichever comes first.
class SessionTickets
{
public:
    // The session to offer for a new connection to origin, in ticket: true
    // to connect now (with an empty ticket when none is known and this
    // connection leads). False when another connection is leading: wake
    // is later called once on waiter's thread, from its event loop, when
    // the leader's session has come or the leader has ended. waiter stays
    // alive until then or until Forget(waiter).
    bool Turn(const QString& origin, QObject* waiter, std::function<void()> wake, QByteArray& ticket);
    // A new session for origin (empty ones are ignored); wakes the waiters.
    void Offer(const QString& origin, const QByteArray& ticket);
    // who has ended (connected without a session, failed or been deleted):
    // the connections waiting on it go now. Also forgets who as a waiter.
    void Forget(const QObject* who);

    QByteArray Ticket(const QString& origin) const;

private:
    struct Waiter
    {
        QString origin;
        QObject* waiter;
        std::function<void()> wake;
    };
    // Called with m_mutex held.
    void WakeLocked(const QString& origin);

    mutable QMutex m_mutex;
    QHash<QString, QByteArray> m_tickets;
    QHash<QString, const QObject*> m_leaders;
    QList<Waiter> m_waiters;
};

} // namespace internal
} // namespace multipart
