/*
 * Wraps system and standard-library calls for thread ids, processor count and sleeping; SleepMs64
 * clamps its count and hands it to SleepMs.
 */
#include "Sources/Utils/Threads/Threading.h"

#include <unistd.h>

#include <chrono>
#include <limits>
#include <thread>

namespace Threading {

uint32_t CurrentThreadId()
{
    return static_cast<uint32_t>(gettid());
}

int32_t ProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure, which becomes 1 here.
    return count > 0 ? static_cast<int32_t>(count) : 1;
}

void SleepMs(int32_t milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SleepMs64(int64_t milliseconds)
{
    // Longer sleeps are cut to the 32-bit count that SleepMs takes.
    constexpr int64_t longest = std::numeric_limits<int32_t>::max();
    // Clamped before the cast, which could otherwise change the value: 3000000000 becomes
    // 2147483647, and -5 becomes 0.
    SleepMs(static_cast<int32_t>(milliseconds > longest ? longest : milliseconds < 0 ? 0 : milliseconds));
}

} // namespace Threading
