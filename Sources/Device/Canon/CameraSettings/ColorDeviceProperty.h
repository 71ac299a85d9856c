#pragma once

#include <QMetaType>

#include <cstdint>
#include <vector>

// The photo-camera settings a colour camera offers, by their numbers.
enum ColorDeviceProperty : int
{
    ColorDevicePropertyProfile = 1,
    ColorDevicePropertyMode = 2,
    ColorDevicePropertyShutter = 3,
    ColorDevicePropertyAperture = 4,
    ColorDevicePropertyWhiteBalance = 5,
    ColorDevicePropertyExposure = 7,
    ColorDevicePropertyIso = 8,
    ColorDevicePropertyAutoFocus = 9,
};

// What a camera allows for one property: the camera's form and access words
// and the allowed raw values, in the camera's order. A plain value, copied
// into queued signals.
struct ColorDevicePropertyDesc
{
    std::int32_t form = 0;
    std::int32_t access = 0;
    std::vector<std::int32_t> allowed;
};

Q_DECLARE_METATYPE(ColorDeviceProperty)
Q_DECLARE_METATYPE(ColorDevicePropertyDesc)
