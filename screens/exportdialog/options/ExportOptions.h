#pragma once

#include <cstdint>

// What the mesh export dialog offers, with its defaults; scan sessions store
// the values the operator last chose.
struct ExportOptions
{
    enum Format { kStl = 0, kWrl = 1, kObj = 2 };

    int32_t format = kObj;
    int32_t detail = 7; // 5 .. 9
    int32_t textureSize = 2048; // 2048, 4096 or 8192
    int32_t textureQuality = 0;
    bool pedestal = true;
    bool fitInTextureSize = false;
    bool textureAlignment = false;
    bool textureDenoising = true;
    bool retexture = false;
    int32_t vertexBudget = 50000;
    int32_t vertexBudgetMinimum = 3000;
    int32_t vertexBudgetMaximum = 150000;
    int32_t vertexBudgetStep = 1000;
    float lastValue = 0.0f;
};
