#pragma once

#include <QPointF>

#include <cmath>

namespace VexaImgProc {

// The distance between two fingers, in view pixels.
inline float PinchDistance(const QPointF& a, const QPointF& b)
{
    return float(std::hypot(a.x() - b.x(), a.y() - b.y()));
}

} // namespace VexaImgProc
