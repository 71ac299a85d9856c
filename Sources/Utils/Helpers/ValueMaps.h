#pragma once

#include <functional>

// Mappings of one double, held where a std::function<double(double)> is
// expected.
namespace vutil {

double IdentityMap(double x);

// (outHigh - outLow) * (x - inLow) / (inHigh - inLow) + outLow, not clamped:
// values outside inLow..inHigh extrapolate. An empty input range
// (inHigh == inLow) maps every x to outLow instead of dividing by zero.
std::function<double(double)> LinearRangeMap(double inLow, double inHigh, double outLow, double outHigh);

} // namespace vutil
