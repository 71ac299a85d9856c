#pragma once

#include "Sources/Device/Canon/Settings/IPhotoCameraImpl.h"
#include "Sources/Device/Canon/Settings/CanonValueTables.h"

#include <memory>
#include <shared_mutex>

class RecCanonDevice;

namespace camerasettings {

// The settings strip's view of a Canon camera: the six code tables turn the
// camera's codes into texts, the lists hold what the strip shows, and the
// camera's value and description reports are forwarded to the strip's
// callbacks. Without a device (an empty or expired reference) the object is
// inert: fills leave their lists alone, getters answer 0, setters do
// nothing.
class CanonSettings : public IPhotoCameraImpl
{
public:
    explicit CanonSettings(std::weak_ptr<RecCanonDevice> device);
    ~CanonSettings() override;
    CanonSettings(const CanonSettings&) = delete;
    CanonSettings& operator=(const CanonSettings&) = delete;

    void SetValueChangedCallback(ValueChangedCallback callback) override;
    void SetDescChangedCallback(DescChangedCallback callback) override;

    void FillProfile() override;
    void FillMode() override;
    std::uint64_t FillShutter(const ColorDevicePropertyDesc& desc) override;
    std::uint64_t FillAperture(const ColorDevicePropertyDesc& desc) override;
    std::uint64_t FillWhiteBalance(const ColorDevicePropertyDesc& desc) override;
    std::uint64_t FillExposure(const ColorDevicePropertyDesc& desc) override;
    std::uint64_t FillIso(const ColorDevicePropertyDesc& desc) override;
    // Auto focus has no camera codes here.
    void FillAutoFocus() override {}

    const PropertyValueList& ProfileList() const override { return m_profileList; }
    const PropertyValueList& ModeList() const override { return m_modeList; }
    const PropertyValueList& ShutterList() const override { return m_shutterList; }
    const PropertyValueList& ApertureList() const override { return m_apertureList; }
    const PropertyValueList& WhiteBalanceList() const override { return m_whiteBalanceList; }
    const PropertyValueList& ExposureList() const override { return m_exposureList; }
    const PropertyValueList& IsoList() const override { return m_isoList; }
    const PropertyValueList& AutoFocusList() const override { return m_autoFocusList; }

    int GetProfile() override { return Get(ColorDeviceProperty::Profile); }
    int GetMode() override { return Get(ColorDeviceProperty::Mode); }
    int GetShutter() override { return Get(ColorDeviceProperty::Shutter); }
    int GetAperture() override { return Get(ColorDeviceProperty::Aperture); }
    int GetWhiteBalance() override { return Get(ColorDeviceProperty::WhiteBalance); }
    int GetExposure() override { return Get(ColorDeviceProperty::Exposure); }
    int GetIso() override { return Get(ColorDeviceProperty::Iso); }
    int GetAutoFocus() override { return 0; }

    void SetProfile(int code) override { Set(ColorDeviceProperty::Profile, code); }
    void SetMode(int code) override { Set(ColorDeviceProperty::Mode, code); }
    void SetShutter(int code) override { Set(ColorDeviceProperty::Shutter, code); }
    void SetAperture(int code) override { Set(ColorDeviceProperty::Aperture, code); }
    void SetWhiteBalance(int code) override { Set(ColorDeviceProperty::WhiteBalance, code); }
    void SetExposure(int code) override { Set(ColorDeviceProperty::Exposure, code); }
    void SetIso(int code) override { Set(ColorDeviceProperty::Iso, code); }
    void SetAutoFocus(int) override {}

private:
    int Get(ColorDeviceProperty kind);
    void Set(ColorDeviceProperty kind, int code);
    void FillWhole(PropertyValueList& list, const CanonValueTables::Table& table);
    std::uint64_t FillFromDesc(PropertyValueList& list, const CanonValueTables::Table& table,
                               const ColorDevicePropertyDesc& desc);
    void ForwardValue(ColorDeviceProperty kind, long value);
    void ForwardDesc(ColorDeviceProperty kind, ColorDevicePropertyDesc&& desc);

    std::weak_ptr<RecCanonDevice> m_device;
    ValueChangedCallback m_valueCallback;
    DescChangedCallback m_descCallback;
    // Shared while a forwarder calls the strip, exclusive to replace or
    // clear a callback: a callback is never replaced while it runs.
    std::shared_timed_mutex m_callbackLock;
    PropertyValueList m_profileList;
    PropertyValueList m_modeList;
    PropertyValueList m_shutterList;
    PropertyValueList m_apertureList;
    PropertyValueList m_whiteBalanceList;
    PropertyValueList m_exposureList;
    PropertyValueList m_isoList;
    PropertyValueList m_autoFocusList;
    std::unique_ptr<CanonValueTables> m_tables;
};

} // namespace camerasettings
