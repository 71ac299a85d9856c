#pragma once

#include "Sources/Device/IColorDeviceProperties.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// One drop-down list of a setting: per entry the text shown and the
// camera's code (an int) as the item's data.
using PropertyValueList = std::vector<std::pair<QString, QVariant>>;

// The settings of one photo camera as the colour camera settings strip uses
// them: per setting a list of allowed entries, the camera's current code and
// the way to send a new one. The camera reports new values and new allowed
// codes on its own threads through the two callbacks; once a setter of a
// callback returns, the callback it replaced is not running and is never
// called again. Lists, fills, getters and setters belong to the GUI thread.
class IPhotoCameraImpl
{
public:
    using ValueChangedCallback = std::function<void(ColorDeviceProperty, int)>;
    using DescChangedCallback = std::function<void(ColorDeviceProperty, ColorDevicePropertyDesc&&)>;

    virtual ~IPhotoCameraImpl() = default;

    // An empty callable removes the callback.
    virtual void SetValueChangedCallback(ValueChangedCallback callback) = 0;
    virtual void SetDescChangedCallback(DescChangedCallback callback) = 0;

    // Lists built from a whole table.
    virtual void FillProfile() = 0;
    virtual void FillMode() = 0;
    // Lists built from the codes the camera allows; each answers the number
    // of codes.
    virtual std::uint64_t FillShutter(const ColorDevicePropertyDesc& desc) = 0;
    virtual std::uint64_t FillAperture(const ColorDevicePropertyDesc& desc) = 0;
    virtual std::uint64_t FillWhiteBalance(const ColorDevicePropertyDesc& desc) = 0;
    virtual std::uint64_t FillExposure(const ColorDevicePropertyDesc& desc) = 0;
    virtual std::uint64_t FillIso(const ColorDevicePropertyDesc& desc) = 0;
    virtual void FillAutoFocus() = 0;

    virtual const PropertyValueList& ProfileList() const = 0;
    virtual const PropertyValueList& ModeList() const = 0;
    virtual const PropertyValueList& ShutterList() const = 0;
    virtual const PropertyValueList& ApertureList() const = 0;
    virtual const PropertyValueList& WhiteBalanceList() const = 0;
    virtual const PropertyValueList& ExposureList() const = 0;
    virtual const PropertyValueList& IsoList() const = 0;
    virtual const PropertyValueList& AutoFocusList() const = 0;

    // The camera's current code; 0 when it has none.
    virtual int GetProfile() = 0;
    virtual int GetMode() = 0;
    virtual int GetShutter() = 0;
    virtual int GetAperture() = 0;
    virtual int GetWhiteBalance() = 0;
    virtual int GetExposure() = 0;
    virtual int GetIso() = 0;
    virtual int GetAutoFocus() = 0;

    virtual void SetProfile(int code) = 0;
    virtual void SetMode(int code) = 0;
    virtual void SetShutter(int code) = 0;
    virtual void SetAperture(int code) = 0;
    virtual void SetWhiteBalance(int code) = 0;
    virtual void SetExposure(int code) = 0;
    virtual void SetIso(int code) = 0;
    virtual void SetAutoFocus(int code) = 0;
};
