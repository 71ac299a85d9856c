/*
 * Builds test meshes one triangle at a time and measures what is left of them after an operation,
 * skipping deleted faces in the position search and the area sum.
 */
#pragma once

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

namespace opstest {

using vmesh::Float2;
using vmesh::Float3;

// A triangle with its own three vertex records (texture coordinates from
// x, y) carrying the given markers.
inline void AddTriangle(OrbMesh& mesh, const Float3& a, const Float3& b, const Float3& c, int32_t tag = -1,
                        int32_t markerC = -1, const Float3& normal = Float3{0, 0, 1})
{
    // Must be read before the vertices are added, since the face refers to the three records
    // appended from here.
    const int32_t first = static_cast<int32_t>(mesh.Vertices().size());
    mesh.AddVertex(a, normal, Float2{a.x, a.y}, -1);
    mesh.AddVertex(b, normal, Float2{b.x, b.y}, -1);
    mesh.AddVertex(c, normal, Float2{c.x, c.y}, markerC);
    mesh.AddFace(first, first + 1, first + 2, tag);
}

// Does not check for deletion itself; the caller skips deleted faces first, as HasPosition does.
inline std::vector<Float3> LiveCorners(const OrbMesh& mesh, size_t face)
{
    std::vector<Float3> corners;
    for (int c = 0; c < 3; ++c)
        corners.push_back(mesh.Positions()[mesh.Vertices()[mesh.Faces()[face].corner[c]].position]);
    return corners;
}

// Finds corners of live faces only, so an unreferenced position is not reported.
inline bool HasPosition(const OrbMesh& mesh, const Float3& p)
{
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        for (const Float3& q : LiveCorners(mesh, f)) {
            if (vmesh::Length(q - p) < 1e-6f)
                return true;
        }
    }
    return false;
}

// The unnormalised normal is as long as twice the face's area: legs of 1 and 1 give length 1, area
// 0.5.
inline float LiveArea(const OrbMesh& mesh)
{
    float area = 0.0f;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (!mesh.IsFaceDeleted(f))
            area += 0.5f * vmesh::Length(mesh.FaceNormal(f, false));
    }
    return area;
}

} // namespace opstest
