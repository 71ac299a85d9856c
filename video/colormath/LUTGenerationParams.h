#pragma once

#include <string>

namespace revidovuz {

// The colour space of a video side, as ITU-T H.273 codes, and where and in
// which direction its look-up table lives.
struct LUTGenerationParams
{
    int primaries = 0;
    int transfer = 0;
    int matrix = 2; // unspecified
    int range = 0;  // 2 full range; any other value limited (studio) range
    int curveMode = 0; // 0 plain power-law curves; any other value the piecewise curves
    std::string folder; // of the ".lut" files; empty means no table
    bool decode = false; // true: video to display; false: display to video
};

} // namespace revidovuz
