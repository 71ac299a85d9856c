#pragma once

// Lets one progress report through per half second. Reports come from the
// waiting thread and from the GUI thread at once, so the last report's time
// is kept atomically.

#include <QtGlobal>

#include <atomic>
#include <functional>

class MatProgressThrottle
{
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    static constexpr qint64 kIntervalMs = 500;

    MatProgressThrottle();

    // Tests drive the throttle with a clock of their own; set it before any
    // report is made.
    void SetClock(Clock clock);
    void Restart();
    // True, and restarted, when more than the interval has passed since the
    // last restart; a report that is not due is dropped.
    bool TakeDue();

private:
    Clock m_clock;
    std::atomic<qint64> m_last{0};
};
