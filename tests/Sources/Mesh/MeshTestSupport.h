#pragma once

#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

// Meshes built in code and helpers shared by the mesh test suites.
namespace meshtest {

using vmesh::Float2;
using vmesh::Float3;

// A triangle with its own positions, normals, texture coordinates and
// vertex records, the way a file reader produces it.
inline int32_t AddLooseTriangle(OrbMesh& mesh, const Float3& a, const Float3& b, const Float3& c, int32_t tag = -1)
{
    const int32_t first = static_cast<int32_t>(mesh.Vertices().size());
    const Float3 corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k)
        mesh.AddVertex(corners[k], Float3{0, 0, 1}, Float2{corners[k].x, corners[k].y}, -1);
    mesh.AddFace(first, first + 1, first + 2, tag);
    return static_cast<int32_t>(mesh.Faces().size() - 1);
}

// An n x n grid of squares in the plane z = 0 with spacing 1, two
// counter-clockwise triangles per square. Shared: one vertex record per
// grid point; loose: every triangle has its own records and positions.
inline OrbMesh MakeGrid(int n, bool shared)
{
    OrbMesh mesh;
    const auto point = [](int i, int j) { return Float3{float(i), float(j), 0.0f}; };
    if (shared) {
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i)
                mesh.AddVertex(point(i, j), Float3{0, 0, 1}, Float2{float(i) / n, float(j) / n}, -1);
        }
    }
    const auto index = [n](int i, int j) { return j * (n + 1) + i; };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            if (shared) {
                mesh.AddFace(index(i, j), index(i + 1, j), index(i + 1, j + 1), -1);
                mesh.AddFace(index(i, j), index(i + 1, j + 1), index(i, j + 1), -1);
            } else {
                AddLooseTriangle(mesh, point(i, j), point(i + 1, j), point(i + 1, j + 1));
                AddLooseTriangle(mesh, point(i, j), point(i + 1, j + 1), point(i, j + 1));
            }
        }
    }
    return mesh;
}

using Triangle = std::array<Float3, 3>;

inline bool LessPoint(const Float3& a, const Float3& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

// The live triangles as corner coordinates, each rotated to start at its
// smallest corner (winding kept) and the list sorted: equal lists mean the
// same surface, whatever the indices.
inline std::vector<Triangle> Surface(const OrbMesh& mesh)
{
    std::vector<Triangle> triangles;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        Triangle t;
        for (int k = 0; k < 3; ++k)
            t[k] = mesh.Positions()[mesh.Vertices()[mesh.Faces()[f].corner[k]].position];
        const int first = static_cast<int>(std::min_element(t.begin(), t.end(), LessPoint) - t.begin());
        std::rotate(t.begin(), t.begin() + first, t.end());
        triangles.push_back(t);
    }
    std::sort(triangles.begin(), triangles.end(), [](const Triangle& a, const Triangle& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), LessPoint);
    });
    return triangles;
}

inline bool SameSurface(const std::vector<Triangle>& a, const std::vector<Triangle>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            if (!(a[i][k] == b[i][k]))
                return false;
        }
    }
    return true;
}

// Whether two tables of a mesh hold the same bytes: the check that work split
// over threads left every record as one thread writes it.
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Collects the error lines of the mesh code while it lives.
class ErrorCapture
{
public:
    ErrorCapture()
    {
        m_previous = vmesh::SetMeshErrorSink([this](const std::string& key, const std::string& argument) {
            lines.push_back(vmesh::ComposeMeshErrorLine(key, argument));
        });
    }
    ~ErrorCapture() { vmesh::SetMeshErrorSink(m_previous); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::vector<std::string> lines;

private:
    vmesh::MeshErrorSink m_previous;
};

} // namespace meshtest
