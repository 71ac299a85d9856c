/*
 * Matches the selected depth device against a mask of device classes. The device kind is tested
 * first, and only Intel devices go on to a check by camera model; unknown kinds and models never
 * suit.
 */
#include "widgets/devicesuitability/DepthDeviceSuitability.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

namespace {

constexpr int kF200Class = 1;
constexpr int kR200Class = 2;

enum IntelModel { F200 = 0, R200 = 1, SR300 = 2 };

bool IntelSuits(const IRecDevice& device, int mask)
{
    switch (device.GetCameraModel()) {
    case F200: return (mask & kF200Class) != 0;
    case R200: return (mask & kR200Class) != 0;
    case SR300:
        // Equality, not a bit test: with the setting on, mask 2 passes here, while mask 3 passes
        // below through bit 1 whatever the setting.
        if (mask == kR200Class && Settings::General().AllowSR300ForFreeScan)
            return true;
        return (mask & kF200Class) != 0;
    default: return false;
    }
}

} // namespace

bool IsDepthDeviceSuitable(int mask)
{
    const std::shared_ptr<IRecDevice> device = RecDeviceManager::Instance().GetDepthDevice().lock();
    if (!device)
        return false;
    switch (device->GetDeviceInfo()->Kind()) {
    case RecDeviceInfo::DeviceType::Sensor: return (mask & kF200Class) != 0;
    case RecDeviceInfo::DeviceType::Intel: return IntelSuits(*device, mask);
    default: return false;
    }
}
