#include "Module/Cloud/Common/MultiPart/SessionTickets.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QObject>

namespace multipart {
namespace internal {

bool SessionTickets::Turn(const QString& origin, QObject* waiter, std::function<void()> wake, QByteArray& ticket)
{
    QMutexLocker lock(&m_mutex);
    ticket = m_tickets.value(origin);
    if (!ticket.isEmpty())
        return true;
    const QObject* leader = m_leaders.value(origin, nullptr);
    if (!leader || leader == waiter) {
        m_leaders.insert(origin, waiter);
        return true;
    }
    m_waiters.append({origin, waiter, std::move(wake)});
    return false;
}

void SessionTickets::Offer(const QString& origin, const QByteArray& ticket)
{
    if (ticket.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    m_tickets.insert(origin, ticket);
    m_leaders.remove(origin);
    WakeLocked(origin);
}

void SessionTickets::Forget(const QObject* who)
{
    QMutexLocker lock(&m_mutex);
    for (int i = m_waiters.size() - 1; i >= 0; --i)
        if (m_waiters[i].waiter == who)
            m_waiters.removeAt(i);
    for (auto it = m_leaders.begin(); it != m_leaders.end();) {
        if (it.value() != who) {
            ++it;
            continue;
        }
        const QString origin = it.key();
        it = m_leaders.erase(it);
        WakeLocked(origin);
    }
}

QByteArray SessionTickets::Ticket(const QString& origin) const
{
    QMutexLocker lock(&m_mutex);
    return m_tickets.value(origin);
}

void SessionTickets::WakeLocked(const QString& origin)
{
    // Posted while the lock is held: a waiter forgets itself under the same
    // lock before it is deleted, so each one posted to is still alive, and
    // a deleted object's posted calls are dropped with it.
    for (int i = m_waiters.size() - 1; i >= 0; --i) {
        if (m_waiters[i].origin != origin)
            continue;
        const Waiter woken = m_waiters.takeAt(i);
        QMetaObject::invokeMethod(woken.waiter, woken.wake, Qt::QueuedConnection);
    }
}

} // namespace internal
} // namespace multipart
