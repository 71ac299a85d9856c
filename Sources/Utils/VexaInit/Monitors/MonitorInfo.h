#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// One display monitor as start-up measures it.
struct MonitorInfo
{
    bool primary = false;
    uint32_t width = 0;  // physical pixels
    uint32_t height = 0; // physical pixels
    uint32_t dpiX = 0;   // effective horizontal DPI; 0 when unknown
    double scale = 1.0;  // MonitorScale(height, dpiX)
};

// f / max(r, 1), where r is dpiX / 96 rounded half away from zero and f is
// height / 1080 above 1280 pixels, else 1: large monitors are scaled up
// unless the system already scales them.
double MonitorScale(uint32_t height, uint32_t dpiX);

// A record with its scale filled in.
MonitorInfo MakeMonitorInfo(bool primary, uint32_t width, uint32_t height, uint32_t dpiX);

// The records in enumeration order, each primary one moved to the front.
std::vector<MonitorInfo> OrderPrimaryFirst(const std::vector<MonitorInfo>& enumerated);

// Every monitor Qt knows, the primary first. Before the application object
// exists a temporary one is made (and destroyed) to ask the platform, so
// the result can still decide the scale the real application starts with.
std::vector<MonitorInfo> EnumerateMonitors();
// The same, the temporary application taking the platform options of the
// program's command line (-platform, -display, ...), so it asks the same
// platform the real application will use.
std::vector<MonitorInfo> EnumerateMonitors(int argc, char** argv);

// The options of a command line that choose Qt's platform, each with its
// value, in their order; the program name comes first.
std::vector<std::string> PlatformArguments(int argc, char** argv);

// Fixed notation with one decimal: 1.3333 gives "1.3", 2 gives "2.0".
QString FormatScaleFactor(double scale);
// The value "QT_SCALE_FACTOR" must take for these monitors: element 0's
// scale when it is not exactly 1. False (nothing to set) for an empty list,
// a scale of 1 and a scale that is not a finite positive number.
bool ScaleFactorSetting(const std::vector<MonitorInfo>& monitors, QString& value);
// Sets "QT_SCALE_FACTOR" when ScaleFactorSetting says so; the environment
// is left alone otherwise. Must run before the application object exists.
void ApplyScaleFactor(const std::vector<MonitorInfo>& monitors);
