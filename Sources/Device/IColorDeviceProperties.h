#pragma once

#include <QMetaType>

#include <cstdint>
#include <functional>
#include <vector>

// The settings of a photo camera that screens show, by their fixed numbers
// (0 stands for none, 6 is unused).
enum ColorDeviceProperty : int32_t
{
    Profile = 1,
    Mode = 2,
    Shutter = 3,
    Aperture = 4,
    WhiteBalance = 5,
    Exposure = 7,
    Iso = 8,
    AutoFocus = 9,
};

// What a camera allows for one setting: its description's form and access
// and the allowed codes in the camera's order.
struct ColorDevicePropertyDesc
{
    int32_t form = 0;
    int32_t access = 0;
    std::vector<int32_t> values;
};

Q_DECLARE_METATYPE(ColorDeviceProperty)
Q_DECLARE_METATYPE(ColorDevicePropertyDesc)

// Reads and changes a colour device's settings by kind; owned by the device.
class IColorDeviceProperties
{
public:
    using ValueChangedCallback = std::function<void(ColorDeviceProperty, long)>;
    using DescChangedCallback = std::function<void(ColorDeviceProperty, ColorDevicePropertyDesc)>;

    virtual ~IColorDeviceProperties() = default;
    virtual void SetValue(int kind, int value) = 0;
    virtual int GetValue(int kind) = 0;
    virtual ColorDevicePropertyDesc GetValueDesc(int kind) = 0;
    // Each replaces the previous callable; an empty one removes it.
    virtual void SetValueChangedCallback(ValueChangedCallback callback) = 0;
    virtual void SetDescChangedCallback(DescChangedCallback callback) = 0;
};
