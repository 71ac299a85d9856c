#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace network {

// The one clock behind every back-off pause of the uploaders. A pause is
// given in nominal milliseconds (what gets logged); the clock turns it into
// real time, scaled by a process-wide factor that only tests change, so a
// retry schedule of minutes runs in milliseconds while its lines still show
// the nominal delays.
class BackoffClock
{
public:
    // 1.0 (the default) is real time. Any thread.
    static void SetScale(double scale);
    static double Scale();
    static std::chrono::microseconds RealDuration(qint64 nominalMs);

    // Sleeps the scaled pause.
    static void Sleep(qint64 nominalMs);
    // Waits the scaled pause on the condition variable until stop() holds;
    // true when stopped.
    template <typename Predicate>
    static bool WaitUntilStopped(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                                 qint64 nominalMs, Predicate stop)
    {
        return wake.wait_for(lock, RealDuration(nominalMs), stop);
    }
};

} // namespace network
