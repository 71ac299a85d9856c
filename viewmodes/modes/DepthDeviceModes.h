#pragma once

#include <functional>

class IRecDevice;

// Switching the depth camera between its colour mode (for head and
// full-body scans) and its depth mode. The device layer installs the real
// switches; until it does, a switch only writes a log line.
using DeviceModeSwitch = std::function<void(IRecDevice& device, int mode)>;
void SetDepthDeviceModeSwitches(DeviceModeSwitch colorMode, DeviceModeSwitch depthMode);
void SetDepthDeviceColorMode(IRecDevice& device, int mode);
void SetDepthDeviceDepthMode(IRecDevice& device, int mode);
