/*
 * Forwards starting, stopping and reading to a replaceable clock and derives milliseconds and
 * seconds from its microseconds.
 */
#include "render/timer/PerfTimer.h"

PerfTimer::PerfTimer()
    : m_clock(vutil::MakeTimer())
{
}

PerfTimer::PerfTimer(std::shared_ptr<vutil::ITimer> clock)
    : m_clock(clock ? std::move(clock) : vutil::MakeTimer())
{
}

void PerfTimer::Restart()
{
    m_everStarted = true;
    m_clock->Start();
}

void PerfTimer::Stop()
{
    m_clock->Stop();
}

bool PerfTimer::IsStopped() const
{
    return !m_clock->IsRunning();
}

// One clock reading per call: the three units agree for the same instant.
double PerfTimer::ElapsedMicroseconds() const
{
    return m_everStarted ? m_clock->ElapsedMicroseconds() : 0.0;
}

double PerfTimer::ElapsedMilliseconds() const
{
    // A reading of 1500 microseconds gives 1.5 here and 0.0015 in ElapsedSeconds, fractions kept.
    return ElapsedMicroseconds() * 0.001;
}

double PerfTimer::ElapsedSeconds() const
{
    return ElapsedMicroseconds() * 0.000001;
}
