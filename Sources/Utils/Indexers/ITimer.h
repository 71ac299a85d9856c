#pragma once

#include <memory>

namespace vutil {

// Stop-watch timer. Reading a running timer gives the time up to now;
// reading a stopped one gives the time between its last start and stop.
// Used by one thread at a time.
class ITimer
{
public:
    virtual ~ITimer() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    virtual double ElapsedSeconds() = 0;
    virtual double ElapsedMilliseconds() = 0;
    virtual double ElapsedMicroseconds() = 0;
};

// A new timer, not running, reading 0.
std::shared_ptr<ITimer> MakeTimer();

} // namespace vutil
