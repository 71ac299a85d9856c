#include "Sources/Utils/VexaInit/Monitors/MonitorInfo.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>

double MonitorScale(uint32_t height, uint32_t dpiX)
{
    const double ratio = std::round(dpiX / 96.0);
    const double sizeFactor = height > 1280 ? height / 1080.0 : 1.0;
    return sizeFactor / std::max(ratio, 1.0);
}

MonitorInfo MakeMonitorInfo(bool primary, uint32_t width, uint32_t height, uint32_t dpiX)
{
    MonitorInfo info;
    info.primary = primary;
    info.width = width;
    info.height = height;
    info.dpiX = dpiX;
    info.scale = MonitorScale(height, dpiX);
    return info;
}

std::vector<MonitorInfo> OrderPrimaryFirst(const std::vector<MonitorInfo>& enumerated)
{
    std::vector<MonitorInfo> ordered;
    for (const MonitorInfo& info : enumerated) {
        if (info.primary)
            ordered.insert(ordered.begin(), info);
        else
            ordered.push_back(info);
    }
    return ordered;
}

namespace {

std::vector<MonitorInfo> MeasureScreens()
{
    std::vector<MonitorInfo> enumerated;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Geometry is in device-independent pixels; the ratio brings it
        // back to the monitor's own pixels.
        const double ratio = screen->devicePixelRatio();
        const QRect geometry = screen->geometry();
        const auto width = static_cast<uint32_t>(std::lround(std::abs(geometry.width() * ratio)));
        const auto height = static_cast<uint32_t>(std::lround(std::abs(geometry.height() * ratio)));
        const double dpi = screen->logicalDotsPerInchX();
        const auto dpiX = dpi > 0 ? static_cast<uint32_t>(std::lround(dpi)) : 0u;
        enumerated.push_back(MakeMonitorInfo(screen == primary, width, height, dpiX));
    }
    return enumerated;
}

} // namespace

std::vector<MonitorInfo> EnumerateMonitors()
{
    if (QGuiApplication::instance())
        return OrderPrimaryFirst(MeasureScreens());
    static char name[] = "Velmora";
    char* argv[] = {name, nullptr};
    int argc = 1;
    std::vector<MonitorInfo> measured;
    {
        QGuiApplication probe(argc, argv);
        measured = MeasureScreens();
    }
    return OrderPrimaryFirst(measured);
}

QString FormatScaleFactor(double scale)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << scale;
    return QString::fromStdString(text.str());
}

bool ScaleFactorSetting(const std::vector<MonitorInfo>& monitors, QString& value)
{
    if (monitors.empty())
        return false;
    const double scale = monitors.front().scale;
    if (scale == 1.0 || !std::isfinite(scale) || scale <= 0.0)
        return false;
    value = FormatScaleFactor(scale);
    return true;
}

void ApplyScaleFactor(const std::vector<MonitorInfo>& monitors)
{
    QString value;
    if (ScaleFactorSetting(monitors, value))
        qputenv("QT_SCALE_FACTOR", value.toLatin1());
}
