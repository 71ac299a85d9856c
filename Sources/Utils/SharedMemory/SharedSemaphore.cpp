/*
 * Hands out the units of a counting semaphore shared between processes and keeps count of those
 * this process holds. Acquire obtains the handle and either keeps the unit that comes with
 * creation or waits for one; the release methods all end in PostHeld, which refuses to give back
 * more than m_held. m_local guards the handle, the count and the last error, and is free during a
 * wait. The error codes are those of SharedMutex.
 */
#include "Sources/Utils/SharedMemory/SharedSemaphore.h"

#include "Sources/Utils/SharedMemory/Diagnostics.h"
#include "Sources/Utils/SharedMemory/SharedMemoryNames.h"
#include "Sources/Utils/SharedMemory/SharedMutex.h"

#include <cerrno>

namespace sharedmemory {

SharedSemaphore::SharedSemaphore(std::string name, int maximumCount, int timeoutMs)
    : m_name(std::move(name))
    , m_posixName(ToPosixName(m_name))
    , m_maximumCount(maximumCount)
    , m_timeoutMs(timeoutMs)
{
    // Acquire creates the semaphore with one unit less than the maximum; a maximum of 0 would turn
    // that into -1 and, as unsigned, into a huge count.
    if (m_maximumCount <= 0) {
        Report("Error: The maximum count for the semaphore object must be greater than zero.");
        m_maximumCount = 1;
    }
}

SharedSemaphore::~SharedSemaphore()
{
    // Closing gives no unit back, so units still held would be lost to the other processes.
    if (m_handle)
        sem_close(m_handle);
}

// Called with m_local held. The initial count matters only when this call creates the semaphore;
// one that already exists is opened with whatever count it has, and created stays false.
sem_t* SharedSemaphore::Obtain(unsigned initialCount, bool& created)
{
    created = false;
    if (m_handle)
        return m_handle;
    m_handle = OpenNamedSemaphore(m_posixName);
    if (m_handle)
        return m_handle;
    if (errno != ENOENT) {
        m_lastError = SharedMutex::OpenFailed;
        Report("Could not open shared semaphore: ", errno);
        return nullptr;
    }
    if (initialCount > static_cast<unsigned>(m_maximumCount))
        Report("The initial count for the semaphore object must be greater than or equal to zero and less than or "
               "equal to MaximumCount.");
    m_handle = CreateNamedSemaphore(m_posixName, initialCount);
    if (m_handle) {
        created = true;
        return m_handle;
    }
    const int createError = errno;
    m_lastError = createError == EEXIST ? SharedMutex::CreateExists : SharedMutex::CreateFailed;
    if (createError != EEXIST) {
        Report("Could not create shared semaphore: ", createError);
        return nullptr;
    }
    // Another process created the semaphore after the first open failed, so its semaphore is
    // opened and the caller has to wait for a unit like anyone else.
    m_handle = OpenNamedSemaphore(m_posixName);
    if (!m_handle) {
        m_lastError = SharedMutex::OpenFailed;
        Report("Could not open shared semaphore: ", errno);
    }
    return m_handle;
}

bool SharedSemaphore::WaitOn(sem_t* handle)
{
    // Outside m_local, so a thread of this process can release meanwhile.
    int error = 0;
    switch (WaitNamedSemaphore(handle, m_timeoutMs, error)) {
    case WaitResult::Signalled: {
        std::lock_guard<std::mutex> lock(m_local);
        ++m_held;
        return true;
    }
    case WaitResult::TimedOut: Report("Wait timed out: ", kWaitTimeoutCode); return false;
    case WaitResult::Failed: Report("Could not acquire shared semaphore: ", error); return false;
    }
    return false;
}

bool SharedSemaphore::Acquire()
{
    sem_t* handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_local);
        m_lastError = 0;
        bool created = false;
        // A new semaphore is made with its first unit taken by its maker.
        handle = Obtain(static_cast<unsigned>(m_maximumCount - 1), created);
        // With a maximum of 2, a new semaphore starts at 1: one unit is free and the other is
        // counted here without a wait.
        if (created) {
            ++m_held;
            return true;
        }
    }
    if (!handle) {
        Report("Cannot create shared semaphore " + m_name);
        return false;
    }
    return WaitOn(handle);
}

bool SharedSemaphore::PostHeld(int count)
{
    // The request is refused as a whole: with one unit held, a count of 2 gives back none.
    if (count > m_held) {
        // Units this process does not hold are not its to give.
        m_lastError = SharedMutex::ReleaseFailed;
        Report("Could not release shared semaphore: ", EOVERFLOW);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (sem_post(m_handle) != 0) {
            m_lastError = SharedMutex::ReleaseFailed;
            Report("Could not release shared semaphore: ", errno);
            return false;
        }
        // Counted down after each post, so if a later one fails, m_held still shows the units not
        // yet given back.
        --m_held;
    }
    return true;
}

bool SharedSemaphore::Release(int count)
{
    // With a maximum of 2, a count of 5 or -1 becomes 1, while 0 is kept and posts nothing.
    if (count < 0 || count > m_maximumCount) {
        Report("The release count for the semaphore object must be greater than or equal to zero and less than or "
               "equal to MaximumCount.");
        count = 1;
    }
    std::lock_guard<std::mutex> lock(m_local);
    m_lastError = 0;
    // Without a handle this process holds no unit, so there is nothing to
    // open or create for.
    if (!m_handle) {
        Report("The shared semaphore " + m_name + " does not exist.");
        return false;
    }
    return PostHeld(count);
}

bool SharedSemaphore::ReleaseAllHeld()
{
    std::lock_guard<std::mutex> lock(m_local);
    // The count is passed by value, so the loop in PostHeld keeps its limit while m_held falls to
    // zero. No handle means no units, which counts as success.
    return !m_handle || PostHeld(m_held);
}

bool SharedSemaphore::Wait()
{
    sem_t* handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_local);
        handle = m_handle;
    }
    return handle && WaitOn(handle);
}

bool SharedSemaphore::Post(int count)
{
    std::lock_guard<std::mutex> lock(m_local);
    // Unlike Release, a negative count is refused here, not replaced by one.
    return m_handle && count >= 0 && PostHeld(count);
}

int SharedSemaphore::HeldCount() const
{
    std::lock_guard<std::mutex> lock(m_local);
    return m_held;
}

int SharedSemaphore::GetLastError() const
{
    std::lock_guard<std::mutex> lock(m_local);
    return m_lastError;
}

} // namespace sharedmemory
