#pragma once

#include <vector>

namespace vfilter {

struct CurvePoint
{
    float x = 0.0f;
    float y = 0.0f;
};

// (0, 0), (0.25, 0.25), (0.75, 0.75), (1, 1): the curve editor's start.
std::vector<CurvePoint> MakeDefaultCurvePoints();

// A cubic Hermite curve through the points (x ascending), whose tangent at
// an inner point is the mean of the slopes of the two segments meeting
// there; the end tangents equal the end segments' own slopes. Below the
// first point the first y, above the last the last y; 0 without points or
// when a point is not finite; NaN for a NaN x.
float EvaluateCurve(const std::vector<CurvePoint>& points, float x);

} // namespace vfilter
