#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

#include <cstddef>
#include <vector>

namespace vmeshops {

// Counts the points closer to a plane than a tolerance, with the plane's
// own float test (|offset - normal . p| < tolerance), over points grouped
// into small boxes of neighbours. A box wholly outside the slab, or wholly
// inside it by more than the test's rounding, is settled without looking at
// its points, so a plane that crosses a small part of a large cloud costs
// little. The count is always the one of testing every point.
class PlaneSlabCount
{
public:
    // Points with a coordinate that is not finite never pass the test and
    // are left out.
    explicit PlaneSlabCount(const std::vector<vmesh::Float3>& points);

    long long CountNear(const vmesh::Float3& normal, float offset, float tolerance) const;

    size_t PointCount() const { return m_x.size(); }

private:
    struct Box
    {
        vmesh::Float3 low;
        vmesh::Float3 high;
        size_t first = 0;
        size_t end = 0;
    };

    long long CountPoints(const vmesh::Float3& normal, float offset, float tolerance, size_t first,
                          size_t end) const;

    // The points in the order of their boxes, one run per coordinate.
    std::vector<float> m_x, m_y, m_z;
    std::vector<Box> m_boxes;
};

} // namespace vmeshops
