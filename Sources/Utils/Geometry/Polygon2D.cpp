/*
 * Tells a polygon's winding from its signed area and copies or transposes 4x4 matrices.
 */
#include "Sources/Utils/Geometry/Polygon2D.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vgeometry {

Polygon2D::Polygon2D(int count)
    : m_points(static_cast<size_t>(std::max(count, 0)))
{
}

void Polygon2D::SetPoint(int index, const Point2F& point)
{
    m_points[static_cast<size_t>(index)] = point;
}

bool Polygon2D::IsClockwise() const
{
    const size_t n = m_points.size();
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Point2F& a = m_points[i];
        // The modulo closes the boundary. The square (0,0), (0,1), (1,1), (1,0) sums to 2, twice
        // its area, and is clockwise.
        const Point2F& b = m_points[(i + 1) % n];
        const float term = (a.y + b.y) * (b.x - a.x);
        sum += term;
    }
    return sum > 0.0f;
}

float* CopyMatrix4x4(float* dst, const float* src, bool transpose)
{
    if (dst != src)
        std::memmove(dst, src, sizeof(float) * 16);
    // Starting at i + 1 swaps each pair once; a full loop would swap it back.
    if (transpose)
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                std::swap(dst[4 * i + j], dst[4 * j + i]);
    return dst;
}

} // namespace vgeometry
