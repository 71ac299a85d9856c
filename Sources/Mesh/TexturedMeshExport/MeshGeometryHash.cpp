/*
 * Hashes a mesh by its corner positions alone: they are laid out as one run of floats, digested,
 * and kept as lower-case hex.
 */
#include "Sources/Mesh/TexturedMeshExport/MeshGeometryHash.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/Hashing/Digest.h"

#include <string>
#include <vector>

MeshGeometryHash::MeshGeometryHash(const OrbMesh& mesh)
    : m_mesh(&mesh)
{
    Compute();
}

// Reads the mesh again through the stored pointer, so the mesh must still exist when this is
// called after construction.
void MeshGeometryHash::Compute()
{
    m_digest.clear();
    const std::vector<OrbMesh::Face>& faces = m_mesh->Faces();
    if (faces.empty())
        return;
    const std::vector<OrbMesh::Vertex>& vertices = m_mesh->Vertices();
    const std::vector<vmesh::Float3>& positions = m_mesh->Positions();
    std::vector<float> values;
    // Three corners of three floats make 9 values, or 36 bytes, per face; two faces give 72 bytes
    // of input.
    values.reserve(faces.size() * 9);
    for (const OrbMesh::Face& face : faces) {
        for (int32_t record : face.corner) {
            vmesh::Float3 p;
            if (record >= 0 && static_cast<size_t>(record) < vertices.size()) {
                const int32_t position = vertices[record].position;
                if (position >= 0 && static_cast<size_t>(position) < positions.size())
                    p = positions[position];
            }
            values.push_back(p.x);
            values.push_back(p.y);
            values.push_back(p.z);
        }
    }
    // The machines the studio runs on are little-endian: the floats' bytes
    // are the digest's input as they lie.
    const std::string bytes(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
    std::string failure; // Sha256Hex reports upper-case digits
    const std::string hex = Digest::Sha256Hex(bytes, failure);
    // A failed digest leaves the result empty, the same as for a mesh without faces, so callers
    // cannot tell the two apart.
    if (failure.empty())
        m_digest = QByteArray::fromStdString(hex).toLower();
}

QByteArray MeshGeometryHash::Of(const OrbMesh& mesh) { return MeshGeometryHash(mesh).Digest(); }
