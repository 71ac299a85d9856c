#pragma once

#include "Sources/Utils/SharedMemory/NamedSemaphore.h"

#include <mutex>
#include <string>

namespace sharedmemory {

// A counting semaphore shared between processes by name, of at most
// `maximumCount` units. The process that creates it holds its first unit.
// Units are counted per process and Release gives back only units this
// process holds, so the count can never rise above its maximum.
class SharedSemaphore
{
public:
    SharedSemaphore(std::string name, int maximumCount, int timeoutMs);
    // Closes the handle; units are released by the owner beforehand.
    ~SharedSemaphore();
    SharedSemaphore(const SharedSemaphore&) = delete;
    SharedSemaphore& operator=(const SharedSemaphore&) = delete;

    // Takes one unit, waiting up to the timeout.
    bool Acquire();
    // Gives back `count` units; a count outside 0..maximum gives back one.
    bool Release(int count);
    // Gives back every unit this process holds.
    bool ReleaseAllHeld();

    // The plain wait and release on an already obtained handle.
    bool Wait();
    bool Post(int count);

    const std::string& Name() const { return m_name; }
    int MaximumCount() const { return m_maximumCount; }
    int HeldCount() const;
    int GetLastError() const;

private:
    sem_t* Obtain(unsigned initialCount, bool& created);
    bool WaitOn(sem_t* handle);
    bool PostHeld(int count);

    const std::string m_name;
    const std::string m_posixName;
    int m_maximumCount;
    const int m_timeoutMs;
    mutable std::mutex m_local;
    sem_t* m_handle = nullptr;
    int m_held = 0;
    int m_lastError = 0;
};

} // namespace sharedmemory
