#include "Sources/Utils/Threads/PlatformLock.h"

void PlatformLock::Lock(std::chrono::milliseconds handOverCheckPeriod)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (m_held && m_holder == self) {
        // Hand-over: the caller keeps the lock until another thread releases
        // it, so there is nobody to wake it at a predictable moment; look
        // again at the caller's period.
        while (m_held) {
            lock.unlock();
            std::this_thread::sleep_for(handOverCheckPeriod);
            lock.lock();
        }
    } else {
        m_freed.wait(lock, [this] { return !m_held; });
    }
    m_held = true;
    m_holder = self;
}

bool PlatformLock::TryLock()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_held)
        return false;
    m_held = true;
    m_holder = std::this_thread::get_id();
    return true;
}

void PlatformLock::Unlock()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_held)
            return;
        m_held = false;
        m_holder = std::thread::id();
    }
    m_freed.notify_one();
}
