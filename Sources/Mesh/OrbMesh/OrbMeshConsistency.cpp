/*
 * Walks the mesh's index graph from faces to vertices to attributes, logging the first problem
 * found and returning false. The face pass marks the vertices in use, the vertex pass requires
 * those marks and marks attributes in turn, and a last stage sorts each array to find duplicates.
 * Later stages rely on earlier ones, so the order matters.
 */
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/MeshValueOrder.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <algorithm>
#include <numeric>

namespace {

bool Report(const char* finding)
{
    vmesh::LogMeshError(finding);
    return false;
}

bool IsIndexIn(int32_t index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

// True when two neighbours of the value-sorted array are equal.
template <typename T, typename Less, typename Equal>
bool HasEqualNeighbours(const std::vector<T>& values, Less less, Equal equal)
{
    // Sorts indices rather than values, so the mesh arrays keep their order. The less function
    // must place equal elements side by side: {5, 2, 5} gives order 1, 0, 2 or 1, 2, 0, and the
    // two fives meet. With zero or one element the loop below never runs.
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t i, size_t j) { return less(values[i], values[j]); });
    for (size_t i = 1; i < order.size(); ++i) {
        if (equal(values[order[i - 1]], values[order[i]]))
            return true;
    }
    return false;
}

} // namespace

bool OrbMesh::CheckConsistency() const
{
    std::vector<bool> vertexReferenced(m_vertices.size(), false);
    for (size_t f = 0; f < m_faces.size(); ++f) {
        if (m_deletedFaces[f])
            return Report("Found deleted face");
        const Face& face = m_faces[f];
        for (int k = 0; k < 3; ++k) {
            const int32_t v = face.corner[k];
            const int32_t next = face.corner[(k + 1) % 3];
            // Both corners are checked because the position comparison below reads next before the
            // loop reaches it as v.
            if (!IsIndexIn(v, m_vertices.size()) || !IsIndexIn(next, m_vertices.size()))
                return Report("Found face with invalid vertex index");
            if (m_deletedVertices[v])
                return Report("Found deleted vertex in face");
            vertexReferenced[v] = true;
            // Compares position indices, not coordinates; equal coordinates under different
            // indices are caught later as duplicated positions. The modulo pairs corner 2 with
            // corner 0, so all three edges are tested.
            if (m_vertices[v].position == m_vertices[next].position)
                return Report("Found degenerate face");
        }
    }

    std::vector<bool> positionReferenced(m_positions.size(), false);
    std::vector<bool> normalReferenced(m_normals.size(), false);
    std::vector<bool> texCoordReferenced(m_texCoords.size(), false);
    for (size_t v = 0; v < m_vertices.size(); ++v) {
        if (m_deletedVertices[v])
            return Report("Found deleted vertex");
        if (!vertexReferenced[v])
            return Report("Found unreferenced vertex");
        const Vertex& vertex = m_vertices[v];
        // An index outside its array, such as -1, marks nothing and is not reported here.
        if (IsIndexIn(vertex.position, m_positions.size()))
            positionReferenced[vertex.position] = true;
        if (IsIndexIn(vertex.normal, m_normals.size()))
            normalReferenced[vertex.normal] = true;
        if (IsIndexIn(vertex.texCoord, m_texCoords.size()))
            texCoordReferenced[vertex.texCoord] = true;
    }

    const auto allReferenced = [](const std::vector<bool>& referenced) {
        // An empty array passes, since find then returns end at once.
        return std::find(referenced.begin(), referenced.end(), false) == referenced.end();
    };
    if (!allReferenced(positionReferenced))
        return Report("Found unreferenced position");
    if (!allReferenced(normalReferenced))
        return Report("Found unreferenced normal");
    if (!allReferenced(texCoordReferenced))
        return Report("Found unreferenced tex coord");

    const auto equal3 = [](const Float3& a, const Float3& b) { return a == b; };
    if (HasEqualNeighbours(m_positions, vmesh::Float3Less, equal3))
        return Report("Found duplicated positions");
    if (HasEqualNeighbours(m_normals, vmesh::Float3Less, equal3))
        return Report("Found duplicated normals");
    if (HasEqualNeighbours(m_texCoords, vmesh::Float2Less, [](const Float2& a, const Float2& b) { return a == b; }))
        return Report("Found duplicated texCoords");
    // Vertices and faces are compared by the indices they store, so this follows the checks that
    // rule out equal attributes under different indices.
    if (HasEqualNeighbours(m_vertices, vmesh::VertexLess, vmesh::SameVertexAttributes))
        return Report("Found duplicated vertices");
    if (HasEqualNeighbours(m_faces, vmesh::FaceLess, vmesh::SameCorners))
        return Report("Found duplicated faces");
    return true;
}
