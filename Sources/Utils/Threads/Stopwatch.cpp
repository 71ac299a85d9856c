/*
 * Both readings subtract m_start from the current steady time and leave it unchanged.
 */
#include "Sources/Utils/Threads/Stopwatch.h"

double Stopwatch::ElapsedSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

int64_t Stopwatch::ElapsedMs() const
{
    // The cast drops the fraction: 1.9 ms gives 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
        .count();
}
