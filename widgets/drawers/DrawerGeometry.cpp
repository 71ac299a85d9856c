/*
 * Holds the arithmetic shared by drawers and hit tests: histogram scaling, conversion between the
 * unit square and pixels, and point picking. NearestPoint returns 0 even for an empty list, so its
 * result needs IsNearPoint, which rejects such an index. Distances stay squared throughout; a
 * reach of 5 pixels is passed as 25.
 */
#include "widgets/drawers/DrawerGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexawidgets {

std::pair<uint64_t, uint64_t> HistogramDisplayRange(const std::vector<uint64_t>& bins)
{
    uint64_t nonZero = 0;
    uint64_t largest = 0;
    double sum = 0.0;
    for (uint64_t value : bins) {
        if (value == 0)
            continue;
        ++nonZero;
        largest = std::max(largest, value);
        sum += static_cast<double>(value);
    }
    if (nonZero == 0)
        return {0, 0};
    // Keeps one tall bin from flattening the rest: nine bins of 10 and one of 910 have a mean of
    // 100, so the limit is 400. With four or fewer non-zero bins the largest always wins.
    const double top = std::round(4.0 * sum / static_cast<double>(nonZero));
    const uint64_t limit = top >= static_cast<double>(largest) ? largest : static_cast<uint64_t>(top);
    return {0, limit};
}

QPointF NormalizedToPixel(const vfilter::CurvePoint& point, int width, int height)
{
    // In 101 x 101 pixels, (0.25, 0.75) lands on (25, 25), since y grows downwards on screen.
    return QPointF((width - 1) * static_cast<double>(point.x), (1.0 - static_cast<double>(point.y)) * (height - 1));
}

vfilter::CurvePoint PixelToNormalized(const QPointF& position, int width, int height)
{
    vfilter::CurvePoint point;
    point.x = width > 1 ? static_cast<float>(position.x() / (width - 1)) : 0.0f;
    point.y = height > 1 ? static_cast<float>(1.0 - position.y() / (height - 1)) : 0.0f;
    return point;
}

size_t NearestPoint(const std::vector<QPointF>& points, const QPointF& position)
{
    size_t nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF d = points[i] - position;
        const double square = d.x() * d.x() + d.y() * d.y();
        if (square < best) {
            best = square;
            nearest = i;
        }
    }
    return nearest;
}

bool IsNearPoint(const std::vector<QPointF>& points, const QPointF& position, size_t index,
                 double squareRadius)
{
    if (index >= points.size())
        return false;
    const QPointF d = points[index] - position;
    return d.x() * d.x() + d.y() * d.y() <= squareRadius;
}

} // namespace vexawidgets
