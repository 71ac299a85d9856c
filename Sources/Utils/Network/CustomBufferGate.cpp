/*
 * Carries one acknowledgement from whichever thread receives it to the writer that armed the gate,
 * with both flags guarded by one mutex.
 */
#include "Sources/Utils/Network/CustomBufferGate.h"

#include <chrono>

void CustomBufferGate::Arm()
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_waiting = true;
    m_acknowledged = false;
}

void CustomBufferGate::Acknowledge()
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        if (!m_waiting)
            return;
        m_acknowledged = true;
    }
    m_changed.notify_all();
}

bool CustomBufferGate::Wait(int timeoutMs)
{
    std::unique_lock<std::mutex> hold(m_mutex);
    // The predicate also catches an acknowledgement given before the wait began, and ignores
    // spurious wake-ups.
    const bool acknowledged =
        m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return m_acknowledged; });
    m_waiting = false;
    m_acknowledged = false;
    return acknowledged;
}
