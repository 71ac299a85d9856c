#include "screens/developer/autostart/AutoStartTimeScale.h"

#include <atomic>
#include <cmath>

namespace autostart {
namespace {
std::atomic<double> g_scale{1.0};
}

double TimeScale()
{
    return g_scale.load();
}

void SetTimeScale(double scale)
{
    if (scale > 0.0)
        g_scale.store(scale);
}

int ScaledMs(int milliseconds)
{
    const double scaled = std::round(milliseconds * g_scale.load());
    return scaled <= 0.0 ? 0 : static_cast<int>(scaled);
}

} // namespace autostart
