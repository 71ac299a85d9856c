/*
 * Implements the stop-watch with a running flag and two counts; the seconds and milliseconds
 * readings are scaled from ElapsedMicroseconds, so only that method touches the clock.
 */
#pragma once

#include "Sources/Utils/Indexers/ITimer.h"

#include <cstdint>

namespace vutil {

// ITimer on the monotonic clock, with nanosecond counts.
class SteadyTimer : public ITimer
{
public:
    void Start() override;
    void Stop() override;
    bool IsRunning() const override { return m_running; }
    double ElapsedSeconds() override { return ElapsedMicroseconds() * 0.000001; }
    double ElapsedMilliseconds() override { return ElapsedMicroseconds() * 0.001; }
    double ElapsedMicroseconds() override;

private:
    bool m_running = false;
    int64_t m_startCount = 0;
    // Written by Stop and also by a reading while running, which is why the Elapsed methods are
    // not const.
    int64_t m_stopCount = 0;
};

} // namespace vutil
