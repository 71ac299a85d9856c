#include "Sources/Utils/SharedMemory/NamedSemaphore.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sharedmemory {

namespace {

// glibc keeps a named semaphore "/name" as the file /dev/shm/sem.name.
std::string SemaphoreFilePath(const std::string& posixName)
{
    return "/dev/shm/sem." + posixName.substr(1);
}

// Only semaphores of this account that no one else may open are used, as
// for the memories: another account could otherwise make one first with a
// count of its choosing (every wait hangs, or no exclusion at all).
bool IsPrivateToThisAccount(const std::string& posixName, dev_t& device, ino_t& inode)
{
    struct stat status = {};
    if (lstat(SemaphoreFilePath(posixName).c_str(), &status) != 0)
        return false;
    device = status.st_dev;
    inode = status.st_ino;
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

// Closes and refuses a semaphore whose file is not ours alone, or was
// replaced between the check and the open.
sem_t* KeepIfPrivate(sem_t* semaphore, const std::string& posixName, dev_t device, ino_t inode)
{
    if (semaphore == SEM_FAILED)
        return nullptr;
    dev_t deviceAfter = 0;
    ino_t inodeAfter = 0;
    if (!IsPrivateToThisAccount(posixName, deviceAfter, inodeAfter) || deviceAfter != device
        || inodeAfter != inode) {
        sem_close(semaphore);
        errno = EACCES;
        return nullptr;
    }
    return semaphore;
}

} // namespace

sem_t* OpenNamedSemaphore(const std::string& posixName)
{
    if (posixName.empty()) {
        errno = EINVAL;
        return nullptr;
    }
    dev_t device = 0;
    ino_t inode = 0;
    struct stat status = {};
    if (lstat(SemaphoreFilePath(posixName).c_str(), &status) != 0)
        return nullptr; // errno ENOENT: not made yet
    if (!IsPrivateToThisAccount(posixName, device, inode)) {
        errno = EACCES;
        return nullptr;
    }
    return KeepIfPrivate(sem_open(posixName.c_str(), 0), posixName, device, inode);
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
    if (semaphore == SEM_FAILED)
        return nullptr;
    dev_t device = 0;
    ino_t inode = 0;
    if (!IsPrivateToThisAccount(posixName, device, inode)) {
        sem_close(semaphore);
        errno = EACCES;
        return nullptr;
    }
    return semaphore;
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
