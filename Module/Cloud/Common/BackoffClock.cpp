#include "Module/Cloud/Common/BackoffClock.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace network {

namespace {

std::atomic<double>& ScaleValue()
{
    static std::atomic<double> scale{1.0};
    return scale;
}

} // namespace

void BackoffClock::SetScale(double scale)
{
    ScaleValue().store(scale > 0.0 ? scale : 0.0);
}

double BackoffClock::Scale()
{
    return ScaleValue().load();
}

std::chrono::microseconds BackoffClock::RealDuration(qint64 nominalMs)
{
    if (nominalMs <= 0)
        return std::chrono::microseconds(0);
    return std::chrono::microseconds(static_cast<qint64>(std::llround(static_cast<double>(nominalMs) * 1000.0 * Scale())));
}

void BackoffClock::Sleep(qint64 nominalMs)
{
    std::this_thread::sleep_for(RealDuration(nominalMs));
}

} // namespace network
