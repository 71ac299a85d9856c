#pragma once

#include <semaphore.h>

#include <string>

namespace sharedmemory {

// Thin helpers over POSIX named semaphores, the base of the shared mutexes
// and the user semaphore. Objects are created owner-only (0600).

constexpr int kWaitForever = -1;
// The code reported with "Wait timed out: ".
constexpr long kWaitTimeoutCode = 258;

enum class WaitResult
{
    Signalled,
    TimedOut,
    Failed,
};

// An existing semaphore, or null with errno set.
sem_t* OpenNamedSemaphore(const std::string& posixName);
// A new semaphore; null with errno EEXIST when one of that name exists.
sem_t* CreateNamedSemaphore(const std::string& posixName, unsigned initialCount);
// Takes one unit, waiting up to timeoutMs (kWaitForever: without limit; 0:
// not at all). `error` is errno after a failure.
WaitResult WaitNamedSemaphore(sem_t* semaphore, int timeoutMs, int& error);

} // namespace sharedmemory
