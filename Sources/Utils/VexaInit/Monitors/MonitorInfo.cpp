/*
 * Measures the screens through Qt and derives from the first one the scale the application should
 * start with. EnumerateMonitors has each screen turned into a record and puts the primary in
 * front, because ScaleFactorSetting looks at the front record alone. Without an application object
 * it creates a short-lived one for the measuring. ApplyScaleFactor then writes the result to the
 * environment, where Qt reads it when the next application object is made.
 */
#include "Sources/Utils/VexaInit/Monitors/MonitorInfo.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>

// A height of 2160 gives 2.0 at 96 DPI, but 1.0 at 192 DPI, where the system already doubles. The
// result can drop below 1: 1440 at 144 DPI is 1.333 / 2, about 0.67, since 1.5 rounds up to 2. An
// unknown DPI of 0 counts like 96, as the divisor is never less than 1.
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

// Non-primary records keep their order; if several were marked primary, they would come out
// reversed, each being inserted before the last.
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
        // A DPI that is zero or negative is stored as 0, the mark for unknown.
        const auto dpiX = dpi > 0 ? static_cast<uint32_t>(std::lround(dpi)) : 0u;
        enumerated.push_back(MakeMonitorInfo(screen == primary, width, height, dpiX));
    }
    return enumerated;
}

} // namespace

std::vector<MonitorInfo> EnumerateMonitors()
{
    // A writable array, because argv holds char* and a string literal cannot be passed as one.
    static char name[] = "Velmora";
    char* argv[] = {name, nullptr};
    return EnumerateMonitors(1, argv);
}

std::vector<std::string> PlatformArguments(int argc, char** argv)
{
    // Qt's own options that pick or configure the platform, each followed
    // by one value.
    static const char* const kWithValue[] = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                             "-display"};
    std::vector<std::string> arguments{argc > 0 && argv[0] ? argv[0] : "Velmora"};
    // An option needs a value after it, so one that stands last is dropped. For example, "app
    // --platform xcb file" yields "app", "-platform", "xcb": the double dash becomes a single one
    // and the unrelated argument is left out.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!argv[i] || !argv[i + 1])
            break;
        for (const char* option : kWithValue) {
            // Qt accepts both "-option" and "--option".
            const std::string given = argv[i];
            if (given == option || given == std::string("-") + option) {
                arguments.push_back(option);
                arguments.push_back(argv[i + 1]);
                // Steps over the value, so that it is not itself read as an option.
                ++i;
                break;
            }
        }
    }
    return arguments;
}

std::vector<MonitorInfo> EnumerateMonitors(int argc, char** argv)
{
    if (QGuiApplication::instance())
        return OrderPrimaryFirst(MeasureScreens());
    // Qt edits the argument list it is given: the probe gets its own copy.
    std::vector<std::string> arguments = PlatformArguments(argc, argv);
    std::vector<char*> pointers;
    // These pointers lead into the strings of arguments, which must not be changed or resized
    // while the probe lives.
    for (std::string& argument : arguments)
        pointers.push_back(&argument[0]);
    pointers.push_back(nullptr);
    // QGuiApplication keeps a reference to the count and uses the argument array, so both are
    // declared outside the probe's block and outlive it.
    int probeArgc = static_cast<int>(arguments.size());
    std::vector<MonitorInfo> measured;
    {
        // The block ends the probe before the function returns, because Qt allows one application
        // object at a time.
        QGuiApplication probe(probeArgc, pointers.data());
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
    // The comparison is exact and comes before rounding: 2200 pixels at 192 DPI give about 1.019,
    // which is not 1, so the value is set and reads "1.0".
    if (scale == 1.0 || !std::isfinite(scale) || scale <= 0.0)
        return false;
    value = FormatScaleFactor(scale);
    return true;
}

void ApplyScaleFactor(const std::vector<MonitorInfo>& monitors)
{
    QString value;
    // qputenv replaces a value the environment already had.
    if (ScaleFactorSetting(monitors, value))
        qputenv("QT_SCALE_FACTOR", value.toLatin1());
}
