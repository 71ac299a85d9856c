/*
 * Pushes the settings block of the connected camera's model to the device, one numbered parameter
 * at a time through the registry. The settings are reloaded first, the user's values loaded next
 * if wanted, and the block is fetched after both.
 */
#include "Sources/Device/RealSense/Streams/ModelParameterPush.h"

#include "Sources/Device/RealSense/IntelDeviceParameter/ParameterRegistry.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

bool PushModelParameters(inteldeviceparameter::ParameterRegistry& registry, PXCCapture::Device* device,
                         bool userValues, ParameterPushRule rule)
{
    if (!device)
        return false;
    PXCCapture::DeviceInfo info;
    if (device->QueryDeviceInfo(&info) < PXC_STATUS_NO_ERROR)
        return false;
    const int model = info.model;
    // Other models are turned away before the reload, so a call for them leaves the settings
    // alone.
    if (model != PXCCapture::DEVICE_MODEL_F200 && model != PXCCapture::DEVICE_MODEL_R200 &&
        model != PXCCapture::DEVICE_MODEL_SR300)
        return false;

    Settings::ReloadIntelModel();
    if (userValues)
        registry.LoadUserValues(device);
    const IntelModelParams models = Settings::CurrentIntelModel();
    const IntelParams* block = models.ByModel(inteldeviceparameter::ModelNameOf(device));
    if (!block)
        return false;
    // The pushed values come from this local copy; during the push only the Client flag is still
    // read from Settings.
    const IntelParams p = *block;
    auto set = [&](int id, int value) { registry.SetValue(id, device, value); };

    // Ids 50 and 51 go to the R200 alone, 0 to 3 to the F200 and SR300, the rest to all three, so
    // the rule matters only for the R200. Id 50 is set before 51 because automatic exposure has to
    // be off for the manual value to be taken. With Client and DSLeftRightAutoExposure both off,
    // 50 gets 0 and 51 follows; with the latter on, 50 gets 1 and 51 is left out.
    if (model == PXCCapture::DEVICE_MODEL_R200) {
        if (rule == ParameterPushRule::HeadScan) {
            set(50, 0);
            set(51, p.DSLeftRightExposureForHeadScan);
        } else {
            set(50, Settings::General().Client ? 1 : int(p.DSLeftRightAutoExposure));
            // With "Client" the automatic exposure just switched on refuses
            // this manual value.
            if (!p.DSLeftRightAutoExposure)
                set(51, p.DSLeftRightExposure);
        }
    } else {
        set(0, p.LaserPower);
        set(1, p.Accuracy);
        set(2, p.FilterOption);
        set(3, p.MotionRangeTradeOff);
    }
    set(4, int(p.ColorAutoExposure));
    set(5, p.ColorExposure);
    set(6, int(p.ColorAutoWhiteBalance));
    set(7, p.ColorWhiteBalance);
    set(8, p.ColorBackLightCompensation);
    set(9, p.ColorBrightness);
    set(10, p.ColorContrast);
    set(11, p.ColorHue);
    set(12, p.ColorGamma);
    set(13, p.ColorGain);
    set(16, p.ColorSaturation);
    set(17, p.ColorSharpness);
    // True means the push ran to its end, not that the device accepted each value.
    return true;
}

bool ApplyStoredModelSettings(inteldeviceparameter::ParameterRegistry& registry, PXCCapture::Device* device)
{
    return PushModelParameters(registry, device, true, ParameterPushRule::Ordinary);
}
