#include "Module/Cloud/Common/RetryDeadline.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// The innermost loop open on this thread.
thread_local RetryDeadline* t_innermost = nullptr;

} // namespace

RetryDeadline::RetryDeadline(int limitMs)
    : m_limitMs(limitMs > 0 ? limitMs : 0)
    , m_outer(t_innermost)
{
    m_clock.start();
    t_innermost = this;
}

RetryDeadline::~RetryDeadline()
{
    t_innermost = m_outer;
}

bool RetryDeadline::Passed() const
{
    return m_limitMs > 0 && m_clock.elapsed() >= m_limitMs;
}

int RetryDeadline::Bound(int ownMs)
{
    return Cut(ownMs, true);
}

int RetryDeadline::Within(int ms)
{
    return std::max(1, Cut(ms, false));
}

int RetryDeadline::Cut(int ms, bool requestLimit)
{
    qint64 wait = ms > 0 ? ms : 0;
    for (RetryDeadline* loop = t_innermost; loop; loop = loop->m_outer) {
        const qint64 elapsed = loop->m_clock.elapsed();
        if (loop->m_limitMs == 0 && requestLimit && ms > 0)
            loop->m_limitMs = elapsed + ms;
        if (loop->m_limitMs == 0)
            continue;
        const qint64 left = std::max<qint64>(1, loop->m_limitMs - elapsed);
        wait = wait > 0 ? std::min(wait, left) : left;
    }
    return static_cast<int>(wait);
}

void RetryDeadline::Pause(int ms)
{
    // A pause is no request: it takes no limit for the loop.
    const int wait = ms > 0 ? Cut(ms, false) : 0;
    if (wait <= 0)
        return;
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread()) {
        QEventLoop loop;
        QTimer::singleShot(wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        return;
    }
    QThread::msleep(static_cast<unsigned long>(wait));
}
