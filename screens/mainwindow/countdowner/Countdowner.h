#pragma once

#include "render/timer/PerfTimer.h"
#include "screens/mainwindow/countdowner/ICountdownListener.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

// A countdown: started with a duration in milliseconds, it ticks on a Qt
// timer, measures the time that has really passed (not the number of
// ticks) and emits SignalZeroCross once when the time left reaches zero.
// The timer keeps ticking until Stop; later ticks reach the listeners with 0
// only when ticks after zero were asked for. GUI thread (the timer's thread)
// only; nothing is locked.
class Countdowner : public QObject
{
    Q_OBJECT
public:
    // clock: the stopwatch's clock; null is the monotonic clock (tests pass
    // one they move by hand). A negative interval ticks as fast as 0.
    Countdowner(int durationMs, int intervalMs, bool ticksAfterZero,
                std::shared_ptr<vutil::ITimer> clock = nullptr);
    ~Countdowner() override;

    // Counts the whole duration again from now. The time left is
    // recomputed at the next tick.
    void Start();
    // Stops ticking; the elapsed measure keeps its value at the stop.
    void Stop();
    // Time left back to the duration, not crossed.
    void Reset();
    void SetDuration(int durationMs);
    double GetRemaining() const { return m_remaining; }
    bool IsRunning() const { return m_timer.isActive(); }

    // Held weakly; the same listener object is entered once. A listener
    // that has gone is skipped and stays in the list.
    void AddListener(const std::shared_ptr<ICountdownListener>& listener);
    void RemoveListener(const std::shared_ptr<ICountdownListener>& listener);

signals:
    void SignalZeroCross();

public slots:
    // One tick: recompute the time left, signal the crossing, call the
    // listeners.
    void UpdateTimer();

private:
    QTimer m_timer;
    PerfTimer m_elapsed;
    int m_interval;
    double m_duration;
    double m_remaining;
    bool m_ticksAfterZero;
    bool m_crossed = false;
    std::vector<std::weak_ptr<ICountdownListener>> m_listeners;
};
