/*
 * Simulates elapsed time by hand: a timer notes the clock's reading at Start and at Stop and
 * reports the difference, so only Advance changes what a running timer shows.
 */
#pragma once

#include "Sources/Utils/Indexers/ITimer.h"

#include <memory>

// A stopwatch on a clock that only moves when the test advances it. Several
// timers may share one clock.
class ManualClock
{
public:
    void Advance(double microseconds) { m_now += microseconds; }
    double Now() const { return m_now; }

    std::shared_ptr<vutil::ITimer> MakeTimer();

private:
    double m_now = 0.0;
};

class ManualTimer : public vutil::ITimer
{
public:
    explicit ManualTimer(const ManualClock& clock)
        : m_clock(clock)
    {
    }

    void Start() override
    {
        m_running = true;
        m_start = m_clock.Now();
    }
    void Stop() override
    {
        m_running = false;
        m_stop = m_clock.Now();
    }
    bool IsRunning() const override { return m_running; }
    double ElapsedSeconds() override { return ElapsedMicroseconds() * 0.000001; }
    double ElapsedMilliseconds() override { return ElapsedMicroseconds() * 0.001; }
    // A running timer reads the clock live, a stopped one its frozen reading: Start,
    // Advance(1500), Stop, Advance(500) gives 1500.
    double ElapsedMicroseconds() override { return (m_running ? m_clock.Now() : m_stop) - m_start; }

private:
    // Held by reference, so the clock must outlive the timers made from it.
    const ManualClock& m_clock;
    bool m_running = false;
    double m_start = 0.0;
    double m_stop = 0.0;
};

inline std::shared_ptr<vutil::ITimer> ManualClock::MakeTimer()
{
    return std::make_shared<ManualTimer>(*this);
}
