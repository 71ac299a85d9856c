#pragma once

#include <vector>

namespace vgeometry {

struct Point2F
{
    float x = 0.0f;
    float y = 0.0f;
};

// A closed polygon in boundary order; the last point joins the first.
class Polygon2D
{
public:
    // count points at the origin; a negative count gives none.
    explicit Polygon2D(int count);
    // index must lie in 0 .. count-1.
    void SetPoint(int index, const Point2F& point);
    int Count() const { return static_cast<int>(m_points.size()); }
    // True for a boundary running clockwise with the y axis up: the sum of
    // (y_i + y_j)(x_j - x_i) is strictly positive. Zero area or a NaN sum
    // is not clockwise.
    bool IsClockwise() const;

private:
    std::vector<Point2F> m_points;
};

// Copies 16 floats, transposing the 4x4 matrix when asked. dst may be src.
float* CopyMatrix4x4(float* dst, const float* src, bool transpose);

} // namespace vgeometry

using vgeometry::CopyMatrix4x4;
using vgeometry::Polygon2D;
