#include "Sources/Mesh/OrbMesh/OrbMesh.h"

using vmesh::Float3;

void OrbMesh::ComputeVertexNormals()
{
    m_normals.assign(m_positions.size(), Float3());

    // Unnormalised face normals are twice the triangle's area long, so the
    // sums below weight each face by its area.
    std::vector<Float3> faceNormals(m_faces.size());
    for (size_t f = 0; f < m_faces.size(); ++f)
        faceNormals[f] = FaceNormal(f, false);

    for (size_t f = 0; f < m_faces.size(); ++f) {
        if (m_deletedFaces[f])
            continue;
        for (int32_t v : m_faces[f].corner) {
            if (v < 0 || static_cast<size_t>(v) >= m_vertices.size())
                continue;
            Vertex& vertex = m_vertices[v];
            const bool positionValid = vertex.position >= 0 && static_cast<size_t>(vertex.position) < m_positions.size();
            if (!m_deletedVertices[v] && positionValid)
                m_normals[vertex.position] += faceNormals[f];
            vertex.normal = vertex.position;
        }
    }

    // A position without a live face keeps (0, 0, 0) rather than NaN.
    for (Float3& normal : m_normals)
        normal = vmesh::NormalizedOrZero(normal);
}

void OrbMesh::UpdateBoundingBox()
{
    if (m_boundingBoxValid)
        return;
    m_boundingBox = Box();
    bool empty = true;
    for (size_t f = 0; f < m_faces.size(); ++f) {
        if (m_deletedFaces[f])
            continue;
        for (int32_t v : m_faces[f].corner) {
            if (!IsUsableVertex(v)) {
                // Corners taken before stay in the box.
                MarkFaceDeleted(f);
                break;
            }
            const Float3& p = m_positions[m_vertices[v].position];
            if (empty) {
                m_boundingBox.min = p;
                m_boundingBox.max = p;
                empty = false;
            }
            for (int axis = 0; axis < 3; ++axis) {
                if (p[axis] < m_boundingBox.min[axis])
                    m_boundingBox.min[axis] = p[axis];
                if (p[axis] > m_boundingBox.max[axis])
                    m_boundingBox.max[axis] = p[axis];
            }
        }
    }
    m_boundingBoxValid = true;
}
