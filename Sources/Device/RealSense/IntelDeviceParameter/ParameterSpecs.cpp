/*
 * Holds the fixed tables that describe the camera options, and the lookups over them. A settable
 * id is found by a linear search that yields its name, model-block field and way of sending; a
 * range id is turned into a table index by arithmetic. The tables are constant, so a returned
 * pointer stays valid for the life of the program.
 */
#include "Sources/Device/RealSense/IntelDeviceParameter/ParameterSpecs.h"

namespace inteldeviceparameter {

namespace {

// Each macro fills both member-pointer columns and leaves one null, so the non-null column tells
// whether the option is an int or a bool.
#define INT_FIELD(key) &IntelParams::key, nullptr
#define BOOL_FIELD(key) nullptr, &IntelParams::key

// A switch and its manual value share one property number: ids 4 and 5 both carry property 1 and
// differ in how they are sent.
const SettableSpec kSettable[] = {
    {0, "LaserPower", INT_FIELD(LaserPower), SendKind::SetProperty, 0x10000, false},
    {1, "Accuracy", INT_FIELD(Accuracy), SendKind::SetProperty, 0x10001, false},
    {2, "Filter", INT_FIELD(FilterOption), SendKind::SetProperty, 0x10003, false},
    {3, "MotionRangeTradeOff", INT_FIELD(MotionRangeTradeOff), SendKind::SetProperty, 0x10004, true},
    {4, "ColorAutoExposure", BOOL_FIELD(ColorAutoExposure), SendKind::AutoFlagNonZero, 1, true},
    {5, "ColorExposure", INT_FIELD(ColorExposure), SendKind::SetProperty, 1, true},
    {6, "ColorAutoWhiteBalance", BOOL_FIELD(ColorAutoWhiteBalance), SendKind::AutoFlagValue, 7, true},
    {7, "ColorWhiteBalance", INT_FIELD(ColorWhiteBalance), SendKind::SetProperty, 7, true},
    {8, "ColorBackLightCompensation", INT_FIELD(ColorBackLightCompensation), SendKind::SetProperty, 9, false},
    {9, "ColorBrightness", INT_FIELD(ColorBrightness), SendKind::SetProperty, 2, false},
    {10, "ColorContrast", INT_FIELD(ColorContrast), SendKind::SetProperty, 3, false},
    {11, "ColorHue", INT_FIELD(ColorHue), SendKind::SetProperty, 5, false},
    {12, "ColorGamma", INT_FIELD(ColorGamma), SendKind::SetProperty, 6, false},
    {13, "ColorGain", INT_FIELD(ColorGain), SendKind::SetProperty, 10, false},
    {14, "ColorAutoPowerLineFrequency", BOOL_FIELD(ColorAutoPowerLineFrequency), SendKind::AutoFlagValue, 11, false},
    {15, "ColorPowerLineFrequency", INT_FIELD(ColorPowerLineFrequency), SendKind::SetPropertyUpToTwo, 11, false},
    {16, "ColorSaturation", INT_FIELD(ColorSaturation), SendKind::SetProperty, 4, false},
    {17, "ColorSharpness", INT_FIELD(ColorSharpness), SendKind::SetProperty, 8, true},
    {50, "DSLeftRightAutoExposure", BOOL_FIELD(DSLeftRightAutoExposure), SendKind::AutoFlagNonZero, 0x2000A, false},
    {51, "DSLeftRightExposure", INT_FIELD(DSLeftRightExposure), SendKind::SetProperty, 0x2000A, false},
};

#undef INT_FIELD
#undef BOOL_FIELD

// Laser power, motion range, then the colour options, each as min/max ids.
const int kRangeProperties[] = {0x10000, 0x10004, 1, 7, 9, 2, 3, 5, 6, 10, 4, 8};

} // namespace

const SettableSpec* FindSettableSpec(ParameterId id)
{
    for (const SettableSpec& spec : kSettable)
        if (spec.id == id)
            return &spec;
    return nullptr;
}

// Two consecutive ids share one entry through integer division: 24 and 25 both give index 3,
// property 7, and 41 gives index 11, the last. Other ids give -1 before an index is formed.
int RangeProperty(ParameterId id)
{
    return IsRangeId(id) ? kRangeProperties[(id - 18) / 2] : -1;
}

} // namespace inteldeviceparameter
