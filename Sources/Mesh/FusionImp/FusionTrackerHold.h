/*
 * Locks in the constructor and unlocks in the destructor, so each way out of a scope, early
 * returns included, releases the lock.
 */
#pragma once

#include "Sources/Utils/Threads/CriticalLock.h"

// Holds a CriticalLock for a scope.
class FusionTrackerHold
{
public:
    explicit FusionTrackerHold(CriticalLock& lock) : lock_(lock) { lock_.Lock(); }
    ~FusionTrackerHold() { lock_.Unlock(); }
    FusionTrackerHold(const FusionTrackerHold&) = delete;
    FusionTrackerHold& operator=(const FusionTrackerHold&) = delete;

private:
    CriticalLock& lock_;
};
