#include "Sources/Utils/SharedMemory/NamedSemaphore.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>

namespace sharedmemory {

sem_t* OpenNamedSemaphore(const std::string& posixName)
{
    if (posixName.empty()) {
        errno = EINVAL;
        return nullptr;
    }
    sem_t* semaphore = sem_open(posixName.c_str(), 0);
    return semaphore == SEM_FAILED ? nullptr : semaphore;
}

sem_t* CreateNamedSemaphore(const std::string& posixName, unsigned initialCount)
{
    if (posixName.empty()) {
        errno = EINVAL;
        return nullptr;
    }
    // Exclusive, so a semaphore another process made in the meantime is
    // opened as it is rather than taken as new.
    sem_t* semaphore = sem_open(posixName.c_str(), O_CREAT | O_EXCL, 0600, initialCount);
    return semaphore == SEM_FAILED ? nullptr : semaphore;
}

WaitResult WaitNamedSemaphore(sem_t* semaphore, int timeoutMs, int& error)
{
    error = 0;
    if (timeoutMs == 0) {
        while (sem_trywait(semaphore) != 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return errno == EAGAIN ? WaitResult::TimedOut : WaitResult::Failed;
        }
        return WaitResult::Signalled;
    }
    if (timeoutMs < 0) {
        while (sem_wait(semaphore) != 0) {
            if (errno != EINTR) {
                error = errno;
                return WaitResult::Failed;
            }
        }
        return WaitResult::Signalled;
    }
    // A monotonic deadline: changes of the wall clock do not stretch it.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (sem_clockwait(semaphore, CLOCK_MONOTONIC, &deadline) != 0) {
        if (errno == EINTR)
            continue;
        error = errno;
        return errno == ETIMEDOUT ? WaitResult::TimedOut : WaitResult::Failed;
    }
    return WaitResult::Signalled;
}

} // namespace sharedmemory
