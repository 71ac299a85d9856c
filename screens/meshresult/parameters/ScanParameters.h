#pragma once

#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <cstdint>

// A scan's processing parameters as the mesh result screens use them: its
// own copy of the preset, the texture atlas size and whether the texture is
// fitted into it, and the last value of the export options.
class ScanParameters
{
public:
    ScanParameters(const Preset& scanPreset, int32_t atlasSize, bool fitInAtlas)
        : preset(scanPreset), textureSize(atlasSize), fitInTextureSize(fitInAtlas)
    {
    }

    Preset preset;
    int32_t textureSize = 0;
    bool fitInTextureSize = false;
    uint8_t secondFlag = 0;
    float lastExportValue = 0.0f;
};
