/*
 * Measures agreement one way: points are first cut down to those inside the box, then an Open3D
 * raycasting scene built from the triangles gives each survivor's distance. Swapping the two sides
 * can give a different share.
 */
#include "bench/Sources/Mesh/FusionImp/SurfaceAgreement.h"

#include <open3d/core/Tensor.h>
#include <open3d/t/geometry/RaycastingScene.h>

namespace fusionbench {

double ShareWithin(const std::vector<float>& points, const TriangleSurface& surface, double distance, const Box& box)
{
    if (surface.indices.empty())
        return 0.0;
    std::vector<float> inside;
    inside.reserve(points.size());
    // An incomplete triple at the end is ignored: 7 floats give two points.
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        if (box.Contains(&points[i]))
            inside.insert(inside.end(), {points[i], points[i + 1], points[i + 2]});
    if (inside.empty())
        return 0.0;
    namespace core = open3d::core;
    open3d::t::geometry::RaycastingScene scene;
    const int64_t vertices = int64_t(surface.positions.size() / 3), triangles = int64_t(surface.indices.size() / 3);
    scene.AddTriangles(core::Tensor(surface.positions, {vertices, 3}, core::Float32),
                       core::Tensor(surface.indices, {triangles, 3}, core::UInt32));
    // Taken before the move below, which gives up the contents of inside.
    const int64_t count = int64_t(inside.size() / 3);
    const core::Tensor distances = scene.ComputeDistance(core::Tensor(std::move(inside), {count, 3}, core::Float32));
    const std::vector<float> values = distances.ToFlatVector<float>();
    size_t near = 0;
    for (const float d : values)
        near += d <= distance;
    // The early return for no inside points keeps this divisor above zero.
    return double(near) / double(values.size());
}

} // namespace fusionbench
