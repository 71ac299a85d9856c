#pragma once

#include <ctime>

// The calling thread's CPU time in seconds. The recorder benches time
// their side and the peer's on one thread each (OpenCV is held to one
// thread), so on a shared machine the time other processes take from the
// core is left out of both sides alike.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}
