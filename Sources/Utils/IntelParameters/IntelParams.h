/*
 * Declares the parameter record of a depth camera from a macro list of types and names, in the
 * same way as FusionPreset. IntelModelParams holds one such record per model and fills each from
 * that model's node, so the class itself does not know which model it describes.
 */
#pragma once

#include "Sources/Utils/SettingsGroups/Base/SettingsFieldGroup.h"

#include <QString>

// One list serves all models, so the AdvancedR200 and DSLeftRight entries exist in the F200 and
// SR300 records too. MotionRangeTradeOff also stands in the fusion preset list; the two are
// separate members, and setting one does not change the other.
#define VELMORA_INTEL_PARAMS_FIELDS(FIELD)             \
    FIELD(int, ColorWidth)                             \
    FIELD(int, ColorHeight)                            \
    FIELD(int, DepthWidth)                             \
    FIELD(int, DepthHeight)                            \
    FIELD(int, ColorFaceTrackingWidth)                 \
    FIELD(int, ColorFaceTrackingHeight)                \
    FIELD(int, ColorSegmentationWidth)                 \
    FIELD(int, ColorSegmentationHeight)                \
    FIELD(bool, ColorAutoExposure)                     \
    FIELD(int, ColorExposure)                          \
    FIELD(bool, ColorAutoWhiteBalance)                 \
    FIELD(int, ColorWhiteBalance)                      \
    FIELD(bool, ColorAutoPowerLineFrequency)           \
    FIELD(int, ColorPowerLineFrequency)                \
    FIELD(int, ColorBackLightCompensation)             \
    FIELD(int, ColorBrightness)                        \
    FIELD(int, ColorContrast)                          \
    FIELD(int, ColorHue)                               \
    FIELD(int, ColorSaturation)                        \
    FIELD(int, ColorGamma)                             \
    FIELD(int, ColorGain)                              \
    FIELD(int, ColorSharpness)                         \
    FIELD(int, LaserPower)                             \
    FIELD(int, Accuracy)                               \
    FIELD(int, FilterOption)                           \
    FIELD(int, MotionRangeTradeOff)                    \
    FIELD(bool, DSLeftRightAutoExposure)               \
    FIELD(int, DSLeftRightExposure)                    \
    FIELD(int, DSLeftRightExposureForHeadScan)         \
    FIELD(bool, UseAdvancedR200Params)                 \
    FIELD(int, AdvancedR200MedianThreshold)            \
    FIELD(int, AdvancedR200ScoreMinimumThreshold)      \
    FIELD(int, AdvancedR200ScoreMaximumThreshold)      \
    FIELD(int, AdvancedR200TextureCountThreshold)      \
    FIELD(int, AdvancedR200TextureDifferenceThreshold) \
    FIELD(int, AdvancedR200SecondPeakThreshold)        \
    FIELD(int, AdvancedR200NeighborThreshold)          \
    FIELD(int, AdvancedR200LRThreshold)

// Colour, depth and laser parameters of one Intel depth-camera model. Its own
// node is the common block "VexaIntelSettings/BaseParams"; the model blocks
// state only what differs and inherit the rest (see IntelModelParams).
class IntelParams : public SettingsFieldGroup
{
    // The path names the common block, not a model. IntelModelParams::LoadFrom passes the F200,
    // R200 or SR300 node explicitly instead, which is how three records of this one class come to
    // hold different values.
    VELMORA_SETTINGS_RECORD(VELMORA_INTEL_PARAMS_FIELDS, "VexaIntelSettings/BaseParams")
};
