/*
 * Measures time as the difference of two steady_clock counts, so changes to the wall clock do not
 * disturb a reading.
 */
#include "Sources/Utils/Indexers/SteadyTimer.h"

#include <chrono>

namespace vutil {

namespace {

int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::shared_ptr<ITimer> MakeTimer()
{
    return std::make_shared<SteadyTimer>();
}

void SteadyTimer::Start()
{
    m_running = true;
    m_startCount = NowNs();
}

void SteadyTimer::Stop()
{
    m_running = false;
    m_stopCount = NowNs();
}

double SteadyTimer::ElapsedMicroseconds()
{
    // A running timer moves its stop count up to now at each reading; a stopped one keeps it, so
    // repeated readings agree. A difference of 1500 ns gives 1.5.
    if (m_running)
        m_stopCount = NowNs();
    return static_cast<double>(m_stopCount - m_startCount) * 0.001;
}

} // namespace vutil
