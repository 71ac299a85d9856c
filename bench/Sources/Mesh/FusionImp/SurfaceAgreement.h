#pragma once

// How closely two fused surfaces agree: the share of one side's points
// that lie within a distance of the other side's triangles, counted inside
// a box both volumes cover.
#include <Eigen/Core>

#include <cstdint>
#include <vector>

namespace fusionbench {

struct TriangleSurface
{
    std::vector<float> positions;  // x, y, z of each vertex
    std::vector<uint32_t> indices; // three a triangle
};

struct Box
{
    Eigen::Vector3d low;
    Eigen::Vector3d high;
    bool Contains(const float* p) const
    {
        return p[0] >= low.x() && p[1] >= low.y() && p[2] >= low.z() && p[0] <= high.x() && p[1] <= high.y() &&
               p[2] <= high.z();
    }
};

// The share (0..1) of the points (x, y, z each) inside the box whose
// distance to the surface's triangles is at most the given distance; 0
// when no point is inside or the surface is empty.
double ShareWithin(const std::vector<float>& points, const TriangleSurface& surface, double distance, const Box& box);

} // namespace fusionbench
