#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/OrbMesh/ParallelChunks.h"

#include <vector>

using vmesh::Float3;

void OrbMesh::ComputeVertexNormals()
{
    m_normals.assign(m_positions.size(), Float3());

    // Unnormalised face normals are twice the triangle's area long, so the
    // sums below weight each face by its area. Each face's normal (and
    // below, each sum's length) is independent of the others, so a scan's
    // are made on a few threads.
    std::vector<Float3> faceNormals(m_faces.size());
    vmesh::ForChunks(m_faces.size(), [&](size_t first, size_t end) {
        // FaceNormal(f, false), with the record checks inline.
        const size_t vertexCount = m_vertices.size();
        const size_t positionCount = m_positions.size();
        for (size_t f = first; f < end; ++f) {
            if (m_deletedFaces[f])
                continue;
            const Face& face = m_faces[f];
            Float3 corner[3];
            bool usable = true;
            for (int k = 0; k < 3 && usable; ++k) {
                const int32_t v = face.corner[k];
                usable = v >= 0 && static_cast<size_t>(v) < vertexCount && !m_deletedVertices[v];
                const int32_t p = usable ? m_vertices[v].position : -1;
                usable = usable && p >= 0 && static_cast<size_t>(p) < positionCount;
                if (usable)
                    corner[k] = m_positions[p];
            }
            if (usable)
                faceNormals[f] = vmesh::Cross(corner[1] - corner[0], corner[2] - corner[0]);
        }
    });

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
    vmesh::ForChunks(m_normals.size(), [&](size_t first, size_t end) {
        for (size_t p = first; p < end; ++p)
            m_normals[p] = vmesh::NormalizedOrZero(m_normals[p]);
    });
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
