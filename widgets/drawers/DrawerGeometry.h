#pragma once

#include "Sources/Utils/ToneCurves/ToneCurve.h"

#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vexawidgets {

// The (minimum, maximum) a histogram owner hands to HistogramDrawer:
// (0, min(largest bin, 4 x mean of the non-zero bins)), or (0, 0) when no
// bin is set, which paints nothing.
std::pair<uint64_t, uint64_t> HistogramDisplayRange(const std::vector<uint64_t>& bins);

// A unit-square point in an area of width x height pixels: (0, 0) is the
// bottom-left pixel, (1, 1) the top-right one.
QPointF NormalizedToPixel(const vfilter::CurvePoint& point, int width, int height);
// The inverse; an area one pixel wide (or high) maps to 0 on that axis.
vfilter::CurvePoint PixelToNormalized(const QPointF& position, int width, int height);

// The index of the point nearest to the position (the earlier on a tie);
// 0 for no points.
size_t NearestPoint(const std::vector<QPointF>& points, const QPointF& position);
// The index is in the list and its point lies within the square radius.
bool IsNearPoint(const std::vector<QPointF>& points, const QPointF& position, size_t index,
                 double squareRadius);

} // namespace vexawidgets
