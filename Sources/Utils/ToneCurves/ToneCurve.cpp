#include "Sources/Utils/ToneCurves/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vfilter {

std::vector<CurvePoint> MakeDefaultCurvePoints()
{
    return {{0.0f, 0.0f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {1.0f, 1.0f}};
}

float EvaluateCurve(const std::vector<CurvePoint>& points, float x)
{
    // A point that is no number would make the search below run off the
    // front: such a curve is refused like a curve without points.
    const bool allFinite = std::all_of(points.begin(), points.end(), [](const CurvePoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    });
    if (points.empty() || !allFinite)
        return 0.0f;
    if (std::isnan(x))
        return std::numeric_limits<float>::quiet_NaN();
    if (points.size() == 1 || x <= points.front().x)
        return points.front().y;
    if (x >= points.back().x)
        return points.back().y;

    // The first point whose x is not below the given x; at least 1 here.
    const auto found = std::find_if(points.begin(), points.end(), [x](const CurvePoint& p) { return !(p.x < x); });
    const size_t k = static_cast<size_t>(found - points.begin());
    const CurvePoint p0 = points[k - 1];
    const CurvePoint p1 = points[k];
    // A missing neighbour is the segment's end reflected through its other end.
    const CurvePoint before = k >= 2 ? points[k - 2] : CurvePoint{2 * p0.x - p1.x, 2 * p0.y - p1.y};
    const CurvePoint after = k + 1 < points.size() ? points[k + 1] : CurvePoint{2 * p1.x - p0.x, 2 * p1.y - p0.y};

    const float w = p1.x - p0.x;
    const float t = (x - p0.x) / w;
    const float s = (p1.y - p0.y) / w;
    const float m0 = ((p0.y - before.y) / (p0.x - before.x) + s) * 0.5f;
    const float m1 = ((after.y - p1.y) / (after.x - p1.x) + s) * 0.5f;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p0.y + (3 * t2 - 2 * t3) * p1.y + (t3 - 2 * t2 + t) * w * m0
        + (t3 - t2) * w * m1;
}

} // namespace vfilter
