/*
 * Keeps the two installed camera switches in one process-wide record and runs the requested one on
 * the given device.
 */
#include "viewmodes/modes/DepthDeviceModes.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <string>

namespace {

struct Switches
{
    DeviceModeSwitch colorMode;
    DeviceModeSwitch depthMode;
};

Switches& Installed()
{
    static Switches switches;
    return switches;
}

void Run(const DeviceModeSwitch& modeSwitch, IRecDevice& device, int mode, const char* what)
{
    // Calling an empty std::function would throw, so an empty switch is logged and the device is
    // not touched.
    if (modeSwitch) {
        modeSwitch(device, mode);
        return;
    }
    LogHub::LogCString(("Depth device: no " + std::string(what) + " switch installed, mode " + std::to_string(mode) +
                        " left as it is")
                           .c_str(),
                       false);
}

} // namespace

void SetDepthDeviceModeSwitches(DeviceModeSwitch colorMode, DeviceModeSwitch depthMode)
{
    // Replaces both switches together; passing an empty one brings back the log line for that
    // mode.
    Installed() = {std::move(colorMode), std::move(depthMode)};
}

void SetDepthDeviceColorMode(IRecDevice& device, int mode)
{
    Run(Installed().colorMode, device, mode, "colour-mode");
}

void SetDepthDeviceDepthMode(IRecDevice& device, int mode)
{
    Run(Installed().depthMode, device, mode, "depth-mode");
}
