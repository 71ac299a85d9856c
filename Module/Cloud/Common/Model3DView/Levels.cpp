/*
 * Works out the scale factors for the web colour levels and for the AR level from a long side in
 * pixels.
 */
#include "Module/Cloud/Common/Model3DView/Generator.h"

#include "Module/Filtering/View3DHelpers/View3DHelpers.h"

#include <algorithm>
#include <climits>

namespace cloud {
namespace model3dview {

std::vector<double> Generator::ComputeWebLevelScales(int longSide, int levelLimit, const LevelBounds& bounds)
{
    // With minimums of 1200 and 2268, a long side of 1500 counts one extra level and 3000 counts
    // two; levelLimit can only lower that.
    int levels = (longSide >= bounds.sdMin ? 1 : 0) + (longSide >= bounds.hdMin ? 1 : 0);
    levels = std::min(levels, levelLimit);
    std::vector<double> scales{ComputeFitScale(longSide, 0, bounds.baseMax)};
    if (levels >= 1)
        scales.push_back(ComputeFitScale(longSide, bounds.sdMin, bounds.sdMax));
    if (levels >= 2)
        scales.push_back(ComputeFitScale(longSide, bounds.hdMin, INT_MAX));
    return scales;
}

double Generator::ComputeARLevelScale(int boundaryWidth, int boundaryHeight, int baseMax)
{
    // A boundary of 1600 by 800 with baseMax 1024 gives 0.64; a smaller one keeps 1.0 and is never
    // enlarged.
    const int longSide = std::max(boundaryWidth, boundaryHeight);
    return (baseMax > 0 && baseMax < longSide) ? double(baseMax) / double(longSide) : 1.0;
}

} // namespace model3dview
} // namespace cloud
