/*
 * Flattens a triangle mesh into plain float and index arrays and hands them to two ray casting
 * libraries, so that rendered depth can be held against results computed elsewhere. FlatMesh feeds
 * both sides: AddTessellated moves its arrays into Open3D tensors, while EmbreeScene copies them
 * into buffers of its own scene. EmbreeDepth then casts one ray per pixel of a view through a
 * finished EmbreeScene and turns distance along the ray into depth along the camera axis.
 */
#pragma once

// Two outside ray casters over the renderer's tessellated scene: Open3D's
// RaycastingScene (distance of a point to the surface) and Embree (first
// hit along a ray, the library Open3D itself casts with).

#include "Sources/Device/RealSense/Scene/SceneRenderer.h"

#include <embree3/rtcore.h>
#include <open3d/core/Tensor.h>
#include <open3d/t/geometry/RaycastingScene.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace velmoratest {

// Vertex i ends up at floats 3i to 3i+2, and triangles keep their indices, so the order must not
// change. Both outputs are cleared first, which lets a caller reuse its vectors.
inline void FlatMesh(const simscene::TriangleMesh& mesh, std::vector<float>& vertices, std::vector<uint32_t>& triangles)
{
    vertices.clear();
    triangles.clear();
    for (const Eigen::Vector3d& v : mesh.vertices)
        vertices.insert(vertices.end(), {float(v.x()), float(v.y()), float(v.z())});
    for (const Eigen::Vector3i& t : mesh.triangles)
        triangles.insert(triangles.end(), {uint32_t(t.x()), uint32_t(t.y()), uint32_t(t.z())});
}

inline void AddTessellated(open3d::t::geometry::RaycastingScene& target, const simscene::TriangleMesh& mesh)
{
    std::vector<float> vertices;
    std::vector<uint32_t> triangles;
    FlatMesh(mesh, vertices, triangles);
    // The counts come from the mesh because both vectors are moved away in the call that needs the
    // shapes.
    const int64_t nv = int64_t(mesh.vertices.size());
    const int64_t nt = int64_t(mesh.triangles.size());
    target.AddTriangles(open3d::core::Tensor(std::move(vertices), {nv, 3}, open3d::core::Float32),
                        open3d::core::Tensor(std::move(triangles), {nt, 3}, open3d::core::UInt32));
}

// An Embree scene of the triangles; rays carry an all-ones mask.
class EmbreeScene
{
public:
    explicit EmbreeScene(const simscene::TriangleMesh& mesh)
    {
        m_device = rtcNewDevice(nullptr);
        m_scene = rtcNewScene(m_device);
        RTCGeometry geometry = rtcNewGeometry(m_device, RTC_GEOMETRY_TYPE_TRIANGLE);
        std::vector<float> vertices;
        std::vector<uint32_t> triangles;
        FlatMesh(mesh, vertices, triangles);
        // Embree allocates this buffer and keeps it with the geometry, so the local vectors may go
        // when the constructor ends.
        auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                              3 * sizeof(float), mesh.vertices.size()));
        std::copy(vertices.begin(), vertices.end(), v);
        auto* t = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                                 3 * sizeof(uint32_t), mesh.triangles.size()));
        std::copy(triangles.begin(), triangles.end(), t);
        // The geometry is committed after its buffers are filled, and the scene after the geometry
        // is attached; rays can be cast only then.
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(m_scene, geometry);
        // The scene holds its own reference once attached, so this drops just the constructor's.
        rtcReleaseGeometry(geometry);
        rtcCommitScene(m_scene);
    }
    ~EmbreeScene()
    {
        rtcReleaseScene(m_scene);
        rtcReleaseDevice(m_device);
    }
    // A copy would release the same two handles a second time.
    EmbreeScene(const EmbreeScene&) = delete;
    EmbreeScene& operator=(const EmbreeScene&) = delete;

    // Distance to the first hit along a unit direction; infinity for none.
    float Cast(const Eigen::Vector3d& o, const Eigen::Vector3d& d) const
    {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit rh;
        rh.ray.org_x = float(o.x()), rh.ray.org_y = float(o.y()), rh.ray.org_z = float(o.z());
        rh.ray.dir_x = float(d.x()), rh.ray.dir_y = float(d.y()), rh.ray.dir_z = float(d.z());
        rh.ray.tnear = 0.0f;
        rh.ray.tfar = std::numeric_limits<float>::infinity();
        rh.ray.mask = 0xFFFFFFFFu;
        rh.ray.flags = 0;
        rh.ray.time = 0.0f;
        // Embree writes geomID only on a hit, so this preset is what marks a miss below.
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rh.hit.primID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(m_scene, &context, &rh);
        return rh.hit.geomID == RTC_INVALID_GEOMETRY_ID ? std::numeric_limits<float>::infinity() : rh.ray.tfar;
    }

private:
    RTCDevice m_device = nullptr;
    RTCScene m_scene = nullptr;
};

// Depth in millimetres (0 for no hit) of the renderer's rays of a view, cast
// by Embree.
inline std::vector<double> EmbreeDepth(const EmbreeScene& scene, const simscene::View& view)
{
    const int w = view.lens.width, h = view.lens.height;
    std::vector<double> depth(size_t(w) * h, 0.0);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const Eigen::Vector2d xy = simscene::Deproject(view.lens, c, r);
            const Eigen::Vector3d camRay(xy.x(), xy.y(), 1.0);
            const float t = scene.Cast(view.pose.position, view.pose.rotation * camRay.normalized());
            // t runs along the unit ray, so dividing by the length of (x, y, 1) gives depth: for x
            // = 0.75, y = 0 and t = 2.5 m, 2.5 / 1.25 = 2 m, stored as 2000. A miss is infinite
            // and leaves the 0 in place.
            if (std::isfinite(t))
                depth[size_t(r) * w + c] = t / camRay.norm() * 1000.0;
        }
    }
    return depth;
}

} // namespace velmoratest
