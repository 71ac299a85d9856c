/*
 * Builds double-to-double mappings; LinearRangeMap returns a closure that holds its bounds by
 * value, so it stays valid after the call.
 */
#include "Sources/Utils/Helpers/ValueMaps.h"

namespace vutil {

double IdentityMap(double x)
{
    return x;
}

std::function<double(double)> LinearRangeMap(double inLow, double inHigh, double outLow, double outHigh)
{
    if (inHigh == inLow)
        return [outLow](double) { return outLow; };
    return [inLow, inHigh, outLow, outHigh](double x) {
        // From 0..10 to 100..200, x = 5 gives 100 * 5 / 10 + 100 = 150.
        return (outHigh - outLow) * (x - inLow) / (inHigh - inLow) + outLow;
    };
}

} // namespace vutil
