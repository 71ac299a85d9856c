#pragma once

// Closed-form shapes and a generated standing body for the body
// measurements, in their frame: metres, y down, floor at y = 0, the body's
// axis at x = 0, z from front to back. Shared by tests and benchmarks.
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include "tests/Sources/Mesh/Remeshing/MeshFixtures.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace bodygen {

using vmesh::Float3;

constexpr double kPi = 3.14159265358979323846;

// Ramanujan's approximation of an ellipse's perimeter.
inline double EllipsePerimeter(double a, double b)
{
    return kPi * (3.0 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b)));
}

// Piecewise-linear profile over height: (height, value) keys in ascending
// height; held constant beyond the ends.
struct Profile
{
    std::vector<std::pair<double, double>> keys;

    double operator()(double h) const
    {
        if (h <= keys.front().first)
            return keys.front().second;
        for (size_t i = 1; i < keys.size(); ++i) {
            if (h <= keys[i].first) {
                const double t = (h - keys[i - 1].first) / (keys[i].first - keys[i - 1].first);
                return keys[i - 1].second + t * (keys[i].second - keys[i - 1].second);
            }
        }
        return keys.back().second;
    }
};

// An open elliptic tube about a vertical axis: rings of `segments` vertices
// every `spacing` metres from height `from` to `to`, joined by triangles
// (no caps, so no face has a long horizontal edge). Each ring is turned by
// its own fraction of a step (twist), so that no two vertices of a ring or
// of neighbouring rings share an x by symmetry.
template <typename SemiX, typename SemiZ>
void AddTube(OrbMesh& mesh, double centreX, double centreZ, double from, double to, double spacing, int segments,
             SemiX semiX, SemiZ semiZ, bool twist = true)
{
    const int rings = int(std::floor((to - from) / spacing + 1e-9)) + 1;
    const int32_t first = int32_t(mesh.Vertices().size());
    for (int r = 0; r < rings; ++r) {
        const double h = std::min(to, from + r * spacing);
        const double offset = twist ? std::fmod(0.25 + r * 0.6180339887, 1.0) : 0.0;
        for (int s = 0; s < segments; ++s) {
            const double angle = 2.0 * kPi * (s + offset) / segments;
            mesh.AddVertex(Float3{float(centreX + semiX(h) * std::cos(angle)), float(-h),
                                  float(centreZ + semiZ(h) * std::sin(angle))},
                           Float3{}, vmesh::Float2{}, -1);
        }
    }
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const int32_t a = first + r * segments + s;
            const int32_t b = first + r * segments + (s + 1) % segments;
            const int32_t c = a + segments;
            const int32_t d = b + segments;
            mesh.AddFace(a, b, d, -1);
            mesh.AddFace(a, d, c, -1);
        }
    }
}

// An upright elliptic cylinder standing on the floor.
inline OrbMesh EllipticCylinder(double semiX, double semiZ, double height, int segments, double spacing,
                                bool twist = true)
{
    OrbMesh mesh;
    auto constX = [semiX](double) { return semiX; };
    auto constZ = [semiZ](double) { return semiZ; };
    AddTube(mesh, 0.0, 0.0, 0.0, height, spacing, segments, constX, constZ, twist);
    return mesh;
}

// An icosphere of the given radius resting on the floor (its centre at
// height `radius`): 10 * 4^n + 2 vertices after n subdivisions.
inline OrbMesh Icosphere(double radius, int subdivisions)
{
    const remeshing_test::TriangleSoup soup = remeshing_test::Icosphere(subdivisions);
    OrbMesh mesh;
    for (const auto& p : soup.vertices)
        mesh.AddVertex(Float3{float(radius * p[0]), float(-radius + radius * p[1]), float(radius * p[2])}, Float3{},
                       vmesh::Float2{}, -1);
    for (const auto& f : soup.faces)
        mesh.AddFace(f[0], f[1], f[2], -1);
    return mesh;
}

// A standing body 1.80 m tall: elliptic legs at x = +-0.10, a torso with its
// seat at 0.92 m, waist at 1.08 m and chest at 1.28 m, arms hanging at
// x = +-0.26 with a gap to the torso (hand tips at 0.80 m, thickest at
// 1.30 m), a neck narrowest at 1.52 m and an ellipsoid head up to a single
// top vertex. The part profiles are public so tests can compute the exact
// perimeters at any level.
struct Body
{
    static constexpr double kLegX = 0.10;
    static constexpr double kArmX = 0.26;
    static constexpr double kHeight = 1.80;

    Profile legX{{{0.0, 0.040}, {0.85, 0.075}}};
    Profile legZ{{{0.0, 0.045}, {0.85, 0.080}}};
    Profile torsoX{{{0.85, 0.17}, {0.92, 0.18}, {1.08, 0.14}, {1.28, 0.17}, {1.45, 0.18}}};
    Profile torsoZ{{{0.85, 0.11}, {0.92, 0.13}, {1.08, 0.10}, {1.28, 0.12}, {1.45, 0.10}}};
    Profile arm{{{0.80, 0.022}, {0.95, 0.027}, {1.30, 0.046}, {1.42, 0.040}}};
    Profile neck{{{1.45, 0.065}, {1.52, 0.058}, {1.62, 0.064}}};

    double LegPerimeter(double h) const { return EllipsePerimeter(legX(h), legZ(h)); }
    double TorsoPerimeter(double h) const { return EllipsePerimeter(torsoX(h), torsoZ(h)); }
    double ArmPerimeter(double h) const { return EllipsePerimeter(arm(h), arm(h)); }

    // density 1 gives about 55 000 positions; positions grow with its square.
    OrbMesh Make(double density) const
    {
        OrbMesh mesh;
        const double spacing = 0.005 / density;
        auto segments = [density](int base) { return std::max(12, int(std::lround(base * density))); };
        for (double side : {-1.0, 1.0})
            AddTube(mesh, side * kLegX, 0.0, 0.0, 0.85, spacing, segments(64), legX, legZ);
        AddTube(mesh, 0.0, 0.0, 0.85, 1.45, spacing, segments(128), torsoX, torsoZ);
        for (double side : {-1.0, 1.0})
            AddTube(mesh, side * kArmX, 0.0, 0.80, 1.42, spacing, segments(48), arm, arm);
        AddTube(mesh, 0.0, 0.0, 1.45, 1.62, spacing, segments(64), neck, neck);
        const double headCentre = 1.70, headHalf = 0.10;
        auto headScale = [=](double h) {
            const double u = (h - headCentre) / headHalf;
            return std::sqrt(std::max(0.0, 1.0 - u * u));
        };
        auto headX = [=](double h) { return 0.08 * headScale(h); };
        auto headZ = [=](double h) { return 0.10 * headScale(h); };
        // The head's rings stop short of the top, which is one vertex.
        AddTube(mesh, 0.0, 0.0, headCentre - headHalf + spacing, kHeight - spacing, spacing, segments(96), headX,
                headZ);
        mesh.AddVertex(Float3{0.0f, float(-kHeight), 0.0f}, Float3{}, vmesh::Float2{}, -1);
        return mesh;
    }
};

} // namespace bodygen
