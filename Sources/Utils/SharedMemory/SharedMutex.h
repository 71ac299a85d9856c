#pragma once

#include "Sources/Utils/SharedMemory/NamedSemaphore.h"

#include <mutex>
#include <string>

namespace sharedmemory {

// A mutex shared between processes by name: a POSIX named semaphore of one
// unit. It is opened on first use, or created when it does not exist yet.
// Holding is counted per process: Unlock releases only a hold this process
// has, so an unmatched Unlock can never let two holders in. Unlike a thread
// mutex it is not re-entrant and not owned by a thread: any thread of the
// holding process may unlock it.
class SharedMutex
{
public:
    enum LastError
    {
        NoError = 0,
        CreateExists = 1,
        CreateFailed = 2,
        OpenFailed = 3,
        ReleaseFailed = 4,
    };

    explicit SharedMutex(std::string name);
    // Closes the handle; holds are released by the owner beforehand.
    ~SharedMutex();
    SharedMutex(const SharedMutex&) = delete;
    SharedMutex& operator=(const SharedMutex&) = delete;

    bool Lock(); // waits without limit
    bool Lock(int timeoutMs);
    bool TryLock();
    bool Unlock();
    // Releases every hold of this process; false when one release failed.
    bool UnlockAllHeld();

    // The plain wait and release on an already obtained handle, without the
    // open-or-create step; false when there is no handle yet.
    bool Wait(int timeoutMs);
    bool Release();

    const std::string& Name() const { return m_name; }
    int HeldCount() const;
    int GetLastError() const;

private:
    // Opens or creates the semaphore (under m_local). With `takeIfCreated`
    // a newly made mutex is made already held, and `taken` reports it.
    sem_t* Obtain(bool takeIfCreated, bool& taken);
    bool WaitOn(sem_t* handle, int timeoutMs);
    bool PostHeld();

    const std::string m_name;
    const std::string m_posixName;
    mutable std::mutex m_local;
    sem_t* m_handle = nullptr;
    int m_held = 0;
    int m_lastError = NoError;
};

} // namespace sharedmemory
