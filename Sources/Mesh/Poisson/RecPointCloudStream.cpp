/*
 * Drops unusable oriented points and scales the remaining normals to unit length in the
 * constructor, then hands out the kept points one per call in input order. Positions and normals
 * share one cursor, so both lists must stay the same length.
 */
#include "Sources/Mesh/Poisson/PoissonData.h"

#include <cmath>

namespace vpoisson {

namespace {

bool IsFinite(const vmesh::Float3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

RecPointCloudStream::RecPointCloudStream(const OrientedPoint* points, size_t count)
{
    m_positions.reserve(count);
    m_normals.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const OrientedPoint& point = points[i];
        const vmesh::Float3& n = point.normal;
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A finite normal can still fail here: components of 1e30 overflow when squared and give
        // an infinite length. Writing the test as !(length > 0.0f) rejects NaN as well as zero.
        if (!IsFinite(point.position) || !IsFinite(n) || !(length > 0.0f) || !std::isfinite(length)) {
            ++m_dropped;
            continue;
        }
        const float inverse = 1.0f / length;
        m_positions.push_back(point.position);
        m_normals.push_back(n * inverse);
    }
}

bool RecPointCloudStream::NextPoint(float position[3], float normal[3])
{
    // Once the points run out, position and normal are left untouched.
    if (m_cursor >= m_positions.size())
        return false;
    const vmesh::Float3& p = m_positions[m_cursor];
    const vmesh::Float3& n = m_normals[m_cursor];
    position[0] = p.x;
    position[1] = p.y;
    position[2] = p.z;
    normal[0] = n.x;
    normal[1] = n.y;
    normal[2] = n.z;
    ++m_cursor;
    return true;
}

} // namespace vpoisson
