/*
 * Finds where two infinite lines meet by solving for a parameter along the first one.
 */
#include "Sources/Utils/Geometry/Line2D.h"

namespace vgeom2d {

OptionalPoint Line::Intersect(const ILine& other) const
{
    const glm::vec2 a = m_first;
    const glm::vec2 b = m_second;
    const glm::vec2 p = other.First();
    const glm::vec2 q = other.Second();
    const float den = (q.y - p.y) * (b.x - a.x) - (b.y - a.y) * (q.x - p.x);
    if (den == 0.0f)
        return {};
    // u is 0 at a and 1 at b: (0,0)-(2,0) against (1,-1)-(1,1) gives den 4, u 0.5 and the point
    // (1,0).
    const float u = ((p.x - a.x) * (q.y - p.y) - (p.y - a.y) * (q.x - p.x)) / den;
    return {glm::vec2(a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)), true};
}

std::unique_ptr<ILine> MakeLine(const glm::vec2& first, const glm::vec2& second)
{
    return std::make_unique<Line>(first, second);
}

float Cross(const glm::vec2& a, const glm::vec2& b)
{
    return a.x * b.y - a.y * b.x;
}

} // namespace vgeom2d
