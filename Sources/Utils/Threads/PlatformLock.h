#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Binary lock record behind CriticalLock and the PlatformThread guard.
// It belongs to no thread: whoever calls Unlock frees it. A thread that
// already holds it and asks for it again is waiting for another thread to
// hand it back; it re-checks at the period it passes to Lock. Every other
// waiter sleeps until an Unlock wakes it, without polling.
class PlatformLock
{
public:
    PlatformLock() = default;
    PlatformLock(const PlatformLock&) = delete;
    PlatformLock& operator=(const PlatformLock&) = delete;

    void Lock(std::chrono::milliseconds handOverCheckPeriod);
    // Takes the lock when it is free; never waits. False when held by
    // anybody, the caller included.
    bool TryLock();
    // Frees the lock and wakes one waiter; a free lock stays free.
    void Unlock();

private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    bool m_held = false;
    std::thread::id m_holder;
};
