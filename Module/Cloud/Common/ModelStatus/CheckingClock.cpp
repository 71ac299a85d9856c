#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"

#include <chrono>
#include <thread>

namespace cloud {
namespace {

std::mutex g_clockMutex;
std::shared_ptr<const CheckingClock> g_clock;

int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void StopToken::Request()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requested = true;
    }
    m_wake.notify_all();
}

void StopToken::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requested = false;
}

bool StopToken::WaitFor(int64_t nanoseconds) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_wake.wait_for(lock, std::chrono::nanoseconds(std::max<int64_t>(nanoseconds, 0)),
                            [this] { return m_requested.load(); });
}

std::shared_ptr<const CheckingClock> CheckingClock::Current()
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    if (!g_clock)
        g_clock = std::make_shared<SteadyCheckingClock>();
    return g_clock;
}

void CheckingClock::Install(std::shared_ptr<const CheckingClock> clock)
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_clock = std::move(clock);
}

SteadyCheckingClock::SteadyCheckingClock(double speed)
    : m_speed(speed > 0.0 ? speed : 1.0)
    , m_originNs(SteadyNs())
{
}

int64_t SteadyCheckingClock::NowNs() const
{
    return static_cast<int64_t>(static_cast<double>(SteadyNs() - m_originNs) * m_speed);
}

bool SteadyCheckingClock::SleepFor(int64_t milliseconds, const StopToken* stop) const
{
    return SleepUntil(NowNs() + milliseconds * 1000000, stop);
}

bool SteadyCheckingClock::SleepUntil(int64_t deadlineNs, const StopToken* stop) const
{
    for (;;) {
        const int64_t left = deadlineNs - NowNs();
        if (stop && stop->IsRequested())
            return false;
        if (left <= 0)
            return true;
        const auto real = static_cast<int64_t>(static_cast<double>(left) / m_speed) + 1;
        if (stop)
            stop->WaitFor(real);
        else
            std::this_thread::sleep_for(std::chrono::nanoseconds(real));
    }
}

} // namespace cloud
