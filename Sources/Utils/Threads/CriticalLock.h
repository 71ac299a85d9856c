#pragma once

#include <memory>

class PlatformLock;

// The system's binary lock. It is not re-entrant and not owned by a thread:
// any thread may release it. That allows hand-over: a thread takes the lock,
// asks another thread for some work and waits for the lock again; the other
// thread calls Unlock when the work is done.
//
// A thread waiting for a lock held by someone else wakes as soon as it is
// released. A thread waiting for a lock it holds itself re-checks every
// 10 ms in Lock and every 1000 ms in LockSlow.
//
// Never destroy a held lock or one that a thread waits for.
class CriticalLock
{
public:
    CriticalLock();
    ~CriticalLock();
    CriticalLock(const CriticalLock&) = delete;
    CriticalLock& operator=(const CriticalLock&) = delete;

    void Lock();
    void LockSlow();
    // Takes a free lock and returns true; returns false at once when the
    // lock is held, also when the caller holds it.
    bool TryLock();
    // Frees the lock, whichever thread took it; a free lock stays free.
    void Unlock();

private:
    std::unique_ptr<PlatformLock> m_state;
};
