#pragma once

#include "Sources/Utils/Indexers/ITimer.h"

#include <memory>

// High-resolution stopwatch. After construction and after Stop it is
// stopped; Restart starts a new measure. Reading a running timer gives the
// time from the last Restart up to now; reading a stopped one gives the span
// between the last Restart and Stop, the same on every call. A timer never
// restarted reads 0, also after a Stop. No lock: each owner uses its own
// timer on one thread.
class PerfTimer
{
public:
    // On the monotonic clock.
    PerfTimer();
    // On the given clock (tests pass a clock they move by hand); null falls
    // back to the monotonic clock.
    explicit PerfTimer(std::shared_ptr<vutil::ITimer> clock);

    PerfTimer(const PerfTimer&) = delete;
    PerfTimer& operator=(const PerfTimer&) = delete;

    void Restart();
    void Stop();
    bool IsStopped() const;

    double ElapsedSeconds() const;
    double ElapsedMilliseconds() const;
    double ElapsedMicroseconds() const;

private:
    std::shared_ptr<vutil::ITimer> m_clock;
    // A Stop before the first Restart would otherwise measure from the
    // clock's origin.
    bool m_everStarted = false;
};
