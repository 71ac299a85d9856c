/*
 * Locks and unlocks a mutex that lives between processes as a named semaphore. A lock first
 * obtains the handle, then waits for the unit and adds one to m_held; a release posts only while
 * m_held is above zero. m_local guards the handle, the count and the last error, but is not held
 * during the wait. Once set, the handle stays the same until the destructor, so a copy of it can
 * be used after m_local is let go.
 */
#include "Sources/Utils/SharedMemory/SharedMutex.h"

#include "Sources/Utils/SharedMemory/Diagnostics.h"
#include "Sources/Utils/SharedMemory/SharedMemoryNames.h"

#include <cerrno>

namespace sharedmemory {

SharedMutex::SharedMutex(std::string name)
    : m_name(std::move(name))
    , m_posixName(ToPosixName(m_name))
{
}

SharedMutex::~SharedMutex()
{
    // Closing does not post: a unit still held here would stay taken for the other processes, even
    // after this one ends.
    if (m_handle)
        sem_close(m_handle);
}

sem_t* SharedMutex::Obtain(bool takeIfCreated, bool& taken)
{
    taken = false;
    if (m_handle)
        return m_handle;
    m_handle = OpenNamedSemaphore(m_posixName);
    if (m_handle)
        return m_handle;
    // Copied at once, since later calls may overwrite errno. Only ENOENT, no such semaphore yet,
    // leads on to creation.
    const int openError = errno;
    if (openError != ENOENT) {
        m_lastError = OpenFailed;
        Report("Could not open shared mutex: ", openError);
        return nullptr;
    }
    // A start value of 0 makes the new mutex held from birth, so no other process can take it
    // between creation and a wait; a value of 1 leaves it free.
    m_handle = CreateNamedSemaphore(m_posixName, takeIfCreated ? 0 : 1);
    if (m_handle) {
        taken = takeIfCreated;
        return m_handle;
    }
    const int createError = errno;
    // CreateExists remains the last error even when the open below succeeds.
    m_lastError = createError == EEXIST ? CreateExists : CreateFailed;
    if (createError != EEXIST) {
        Report("Could not create shared mutex: ", createError);
        return nullptr;
    }
    // Made by another process between our open and create.
    m_handle = OpenNamedSemaphore(m_posixName);
    if (!m_handle) {
        m_lastError = OpenFailed;
        Report("Could not open shared mutex: ", errno);
    }
    return m_handle;
}

bool SharedMutex::WaitOn(sem_t* handle, int timeoutMs)
{
    // Waited outside m_local: another thread of this process that holds the
    // mutex must still be able to unlock it meanwhile.
    int error = 0;
    switch (WaitNamedSemaphore(handle, timeoutMs, error)) {
    case WaitResult::Signalled: {
        std::lock_guard<std::mutex> lock(m_local);
        ++m_held;
        return true;
    }
    case WaitResult::TimedOut: Report("Wait timed out: ", kWaitTimeoutCode); return false;
    case WaitResult::Failed: Report("Could not lock shared mutex: ", error); return false;
    }
    return false;
}

bool SharedMutex::Lock()
{
    return Lock(kWaitForever);
}

bool SharedMutex::Lock(int timeoutMs)
{
    sem_t* handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_local);
        m_lastError = NoError;
        bool taken = false;
        // Only an unlimited lock takes the mutex by creating it. With a timeout of 0 or more a new
        // mutex is made free, and WaitOn below takes its unit.
        handle = Obtain(timeoutMs < 0, taken);
        if (taken) {
            ++m_held;
            return true;
        }
    }
    if (!handle) {
        Report("Cannot create shared mutex " + m_name);
        return false;
    }
    return WaitOn(handle, timeoutMs);
}

bool SharedMutex::TryLock()
{
    return Lock(0);
}

// The caller holds m_local and has checked the handle and the count. The count drops only after a
// successful post, so it still matches the semaphore when a release fails.
bool SharedMutex::PostHeld()
{
    if (sem_post(m_handle) != 0) {
        m_lastError = ReleaseFailed;
        Report("Could not release shared mutex: ", errno);
        return false;
    }
    --m_held;
    return true;
}

bool SharedMutex::Unlock()
{
    std::lock_guard<std::mutex> lock(m_local);
    m_lastError = NoError;
    if (!m_handle) {
        Report("The shared mutex " + m_name + " does not exist.");
        return false;
    }
    if (m_held == 0) {
        // Not ours to give: a release would let a second holder in.
        m_lastError = ReleaseFailed;
        Report("Could not release shared mutex: ", EPERM);
        return false;
    }
    return PostHeld();
}

bool SharedMutex::UnlockAllHeld()
{
    std::lock_guard<std::mutex> lock(m_local);
    bool ok = true;
    while (m_held > 0 && m_handle) {
        // A failed post leaves m_held unchanged, so carrying on could loop without end.
        if (!PostHeld()) {
            ok = false;
            break;
        }
    }
    return ok;
}

bool SharedMutex::Wait(int timeoutMs)
{
    sem_t* handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_local);
        handle = m_handle;
    }
    return handle && WaitOn(handle, timeoutMs);
}

bool SharedMutex::Release()
{
    std::lock_guard<std::mutex> lock(m_local);
    // Fails without a message when there is no handle or no hold, where Unlock reports both.
    return m_handle && m_held > 0 && PostHeld();
}

int SharedMutex::HeldCount() const
{
    std::lock_guard<std::mutex> lock(m_local);
    return m_held;
}

int SharedMutex::GetLastError() const
{
    std::lock_guard<std::mutex> lock(m_local);
    return m_lastError;
}

} // namespace sharedmemory
