#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace cloud {

// A request to end a wait early, raised from any thread.
class StopToken
{
public:
    void Request();
    bool IsRequested() const { return m_requested.load(); }
    void Reset();
    // Waits up to `nanoseconds` of real time; false when stopped meanwhile.
    bool WaitFor(int64_t nanoseconds) const;

private:
    std::atomic<bool> m_requested{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
};

// The steady clock and the sleeps of the status pollers. Tests install a
// clock that runs faster, so the 1 ... 64 s schedules pass in milliseconds.
class CheckingClock
{
public:
    virtual ~CheckingClock() = default;
    // Monotonic nanoseconds.
    virtual int64_t NowNs() const = 0;
    // Sleeps `milliseconds` of this clock; false when `stop` (may be null)
    // was raised meanwhile.
    virtual bool SleepFor(int64_t milliseconds, const StopToken* stop) const = 0;
    // Sleeps until NowNs reaches the deadline; false when stopped.
    virtual bool SleepUntil(int64_t deadlineNs, const StopToken* stop) const = 0;

    // The process-wide clock: the steady clock until Install. Any thread.
    static std::shared_ptr<const CheckingClock> Current();
    static void Install(std::shared_ptr<const CheckingClock> clock);
};

// std::chrono::steady_clock, `speed` times faster than real time.
class SteadyCheckingClock : public CheckingClock
{
public:
    explicit SteadyCheckingClock(double speed = 1.0);
    int64_t NowNs() const override;
    bool SleepFor(int64_t milliseconds, const StopToken* stop) const override;
    bool SleepUntil(int64_t deadlineNs, const StopToken* stop) const override;

private:
    double m_speed;
    int64_t m_originNs;
};

} // namespace cloud
