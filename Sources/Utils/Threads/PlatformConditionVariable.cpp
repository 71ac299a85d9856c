/*
 * Keeps a count of announced waiters and two flags under one mutex: notifiers set a flag,
 * WaitSignal lowers the count and clears it.
 */
#include "Sources/Utils/Threads/PlatformConditionVariable.h"

void PlatformConditionVariable::AddWaiter()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_waiters;
}

void PlatformConditionVariable::WaitSignal()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_signalled.wait(lock, [this] { return m_oneSet || m_allSet; });
    if (m_waiters > 0)
        --m_waiters;
    if (m_oneSet) {
        // Single wake-up: consumed by exactly this waiter.
        m_oneSet = false;
    } else if (m_waiters == 0) {
        // With three waiters announced the count goes 2, 1, 0, and the third resets the flag.
        m_allSet = false;
    }
}

void PlatformConditionVariable::NotifyOne()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_waiters <= 0)
            return;
        m_oneSet = true;
    }
    // Wakes every sleeper, but the first to get the mutex clears m_oneSet, so the rest sleep on.
    m_signalled.notify_all();
}

void PlatformConditionVariable::NotifyAll()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_waiters <= 0)
            return;
        m_allSet = true;
    }
    m_signalled.notify_all();
}
