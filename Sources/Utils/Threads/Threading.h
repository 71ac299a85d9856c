#pragma once

#include <cstdint>

namespace Threading {

// The calling thread's operating-system id (its Linux task id).
uint32_t CurrentThreadId();

// The number of processors online, at least 1.
int32_t ProcessorCount();

// Sleeps the calling thread; a negative count returns at once.
void SleepMs(int32_t milliseconds);
void SleepMs64(int64_t milliseconds);

} // namespace Threading
