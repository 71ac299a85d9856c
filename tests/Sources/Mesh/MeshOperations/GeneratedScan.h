#pragma once

// A generated scan: a sphere and an open box standing on a noisy floor disc,
// in the mesh frame (y down, floor y = 0). The default resolution gives
// about 200k vertices. Shared by tests and benchmarks.
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace opstest {

using vmesh::Float2;
using vmesh::Float3;

constexpr float kPi = 3.14159265f;

// A patch of (n + 1)^2 shared vertex records: origin + i/n u + j/n v,
// faces wound so that u x v is their normal. keep (may be empty) drops
// grid points; a face needs all its corners.
inline void AddPatch(OrbMesh& mesh, const Float3& origin, const Float3& u, const Float3& v, int n,
              const std::function<bool(Float3&)>& adjust = {})
{
    std::vector<int32_t> index((n + 1) * (n + 1), -1);
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            Float3 p = origin + u * (float(i) / n) + v * (float(j) / n);
            if (adjust && !adjust(p))
                continue;
            index[j * (n + 1) + i] = static_cast<int32_t>(mesh.Vertices().size());
            mesh.AddVertex(p, Float3{}, Float2{}, -1);
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int32_t a = index[j * (n + 1) + i], b = index[j * (n + 1) + i + 1];
            const int32_t c = index[(j + 1) * (n + 1) + i], d = index[(j + 1) * (n + 1) + i + 1];
            if (a < 0 || b < 0 || c < 0 || d < 0)
                continue;
            mesh.AddFace(a, b, d, -1);
            mesh.AddFace(a, d, c, -1);
        }
    }
}

inline const Float3 kSphereCentre{-0.12f, -0.1f, 0.0f};
constexpr float kSphereRadius = 0.08f;

// Mesh frame, y down, floor y = 0 (noise +-0.1 mm), disc radius 0.3.
inline OrbMesh MakeScan(int floorSteps = 460, int sphereSteps = 140, int boxSteps = 60)
{
    OrbMesh mesh;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.0001f, 0.0001f);
    // u x v = (0.6, 0, 0) x (0, 0, 0.6) points to -y: up.
    AddPatch(mesh, {-0.3f, 0, -0.3f}, {0.6f, 0, 0}, {0, 0, 0.6f}, floorSteps, [&](Float3& p) {
        if (p.x * p.x + p.z * p.z > 0.09f)
            return false;
        p.y = noise(random);
        return true;
    });
    // Sphere: latitude-longitude parametrisation, outward.
    AddPatch(mesh, {0, 0, 0}, {2 * kPi, 0, 0}, {0, kPi, 0}, sphereSteps, [](Float3& p) {
        const float theta = p.x, phi = p.y;
        p = kSphereCentre
            + Float3{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)} * kSphereRadius;
        return true;
    });
    // Open box 0.1 wide and high on the floor at x 0.07..0.17, z -0.05..0.05.
    const float s = 0.1f;
    const Float3 o{0.07f, 0, -0.05f};
    const int n = boxSteps;
    AddPatch(mesh, o, {0, 0, s}, {0, -s, 0}, n);
    AddPatch(mesh, o + Float3{s, 0, 0}, {0, -s, 0}, {0, 0, s}, n);
    AddPatch(mesh, o, {0, -s, 0}, {s, 0, 0}, n);
    AddPatch(mesh, o + Float3{0, 0, s}, {s, 0, 0}, {0, -s, 0}, n);
    AddPatch(mesh, o + Float3{0, -s, 0}, {s, 0, 0}, {0, 0, s}, n);
    mesh.CleanupAndDecimate(0);
    return mesh;
}

} // namespace opstest
