#pragma once

#include <condition_variable>
#include <mutex>

// Condition variable in the manner of two events: "one" wakes a single
// waiter, "all" wakes every current waiter and is cleared by the last of
// them. A notification with no waiter announced is lost.
//
// Waiting: announce with AddWaiter while holding your own lock, release
// that lock, call WaitSignal, then take your lock again. Announcing first
// means a notification given between the release and the wait still counts.
class PlatformConditionVariable
{
public:
    PlatformConditionVariable() = default;
    PlatformConditionVariable(const PlatformConditionVariable&) = delete;
    PlatformConditionVariable& operator=(const PlatformConditionVariable&) = delete;

    void AddWaiter();
    // Blocks until a notification; the caller must have announced itself.
    void WaitSignal();
    void NotifyOne();
    void NotifyAll();

private:
    std::mutex m_mutex;
    std::condition_variable m_signalled;
    int m_waiters = 0;
    bool m_oneSet = false;
    bool m_allSet = false;
};
