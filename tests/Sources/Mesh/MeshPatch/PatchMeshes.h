#pragma once

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <array>
#include <cmath>
#include <vector>

namespace patchtest {

using Tri = std::array<int32_t, 3>;

// A mesh whose vertex record i uses position i; topology built.
inline OrbMesh MakeMesh(const std::vector<OrbMesh::Float3>& positions, const std::vector<Tri>& faces)
{
    OrbMesh mesh;
    for (const auto& p : positions)
        mesh.AddVertex(p, {0, 0, 1}, {0, 0}, -1);
    for (const Tri& f : faces)
        mesh.AddFace(f[0], f[1], f[2], -1);
    mesh.UpdateTopology();
    return mesh;
}

// An n x n grid of squares in the z = 0 plane, two counter-clockwise
// triangles each (seen from +z). `keep` picks squares by (column, row).
template <class Keep> OrbMesh Grid(int n, Keep keep, float jitter = 0.0f)
{
    std::vector<OrbMesh::Float3> positions;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            const float wobble = jitter * std::sin(float(x * 7 + y * 13));
            positions.push_back({float(x) + wobble, float(y) - wobble, 0.1f * std::cos(float(x + y))});
        }
    std::vector<Tri> faces;
    const auto at = [n](int x, int y) { return y * (n + 1) + x; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (!keep(x, y))
                continue;
            faces.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            faces.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    return MakeMesh(positions, faces);
}

inline OrbMesh FullGrid(int n, float jitter = 0.0f)
{
    return Grid(n, [](int, int) { return true; }, jitter);
}

// k triangles round the origin in the z = 0 plane, counter-clockwise.
inline OrbMesh Fan(int k)
{
    std::vector<OrbMesh::Float3> positions{{0, 0, 0}};
    for (int i = 0; i < k; ++i) {
        const float a = 6.2831853f * float(i) / float(k);
        positions.push_back({std::cos(a), std::sin(a), 0});
    }
    std::vector<Tri> faces;
    for (int i = 0; i < k; ++i)
        faces.push_back({0, 1 + i, 1 + (i + 1) % k});
    return MakeMesh(positions, faces);
}

inline OrbMesh Octahedron()
{
    return MakeMesh({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
                    {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}});
}

} // namespace patchtest
