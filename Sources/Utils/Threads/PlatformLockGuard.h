#pragma once

#include "Sources/Utils/Threads/PlatformLock.h"

// Holds a PlatformLock for its own lifetime (hand-over re-check of 1 s).
class PlatformLockGuard
{
public:
    explicit PlatformLockGuard(PlatformLock& lock) : m_lock(lock)
    {
        m_lock.Lock(std::chrono::milliseconds(1000));
    }
    ~PlatformLockGuard() { m_lock.Unlock(); }

    PlatformLockGuard(const PlatformLockGuard&) = delete;
    PlatformLockGuard& operator=(const PlatformLockGuard&) = delete;

private:
    PlatformLock& m_lock;
};
