#include "Module/Print/Requests/MatProgressThrottle.h"

#include <chrono>

namespace {

qint64 SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

MatProgressThrottle::MatProgressThrottle()
    : m_clock(&SteadyMilliseconds)
{
    m_last = m_clock();
}

void MatProgressThrottle::SetClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(&SteadyMilliseconds);
    m_last = m_clock();
}

void MatProgressThrottle::Restart()
{
    m_last = m_clock();
}

bool MatProgressThrottle::TakeDue()
{
    const qint64 now = m_clock();
    qint64 last = m_last.load();
    while (now - last > kIntervalMs) {
        if (m_last.compare_exchange_weak(last, now))
            return true;
    }
    return false;
}
