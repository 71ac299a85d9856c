#pragma once

// DimensionPreset and DimensionPresets, as the presets documents hold them.
#include "Sources/Utils/ExportSettings/DimensionPresets.h"

// The size limits an export dialog hands to VexaDimensionsWidget.
struct DimensionLimits
{
    int minWidth = 1;
    int maxWidth = 8294400;
    int minHeight = 1;
    int maxHeight = 8294400;
    // Carried for the dialogs; the widget checks only the maximum.
    int minPixelCount = 1;
    int maxPixelCount = 8294400;
    // Only named in the text of "#SquareSizeMessage".
    int largestSquareSide = 1;
};
