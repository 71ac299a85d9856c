/*
 * Numbers a chosen set of host faces, and the vertices they use, from zero up, and keeps maps both
 * ways between host and local numbers. A build sizes the face map, adds faces through AddFace and
 * then calls CollectVertices, which needs the finished face list.
 */
#include "Sources/Mesh/MeshPatch/MeshPatch.h"

MeshPatch::MeshPatch(const MeshType* mesh)
    : m_mesh(mesh), m_tables(mesh ? mesh->FlatTables() : nullptr)
{
}

void MeshPatch::BuildFromAllFaces()
{
    const uint64_t count = m_mesh->GetFaceCount();
    m_faceLocal.assign(count, -1);
    m_faces.reserve(count);
    for (uint64_t f = 0; f < count; ++f)
        if (!m_mesh->IsFaceDeleted(f))
            AddFace(f);
    CollectVertices();
}

void MeshPatch::BuildFromFaces(const std::vector<uint64_t>& faces)
{
    m_faceLocal.assign(m_mesh->GetFaceCount(), -1);
    m_faces.reserve(faces.size());
    for (uint64_t f : faces)
        AddFace(f);
    CollectVertices();
}

// Any negative mark counts as absent, and a repeated face keeps its first number: in an empty
// patch the list 7, 3, 7 gives face 7 number 0 and face 3 number 1.
bool MeshPatch::AddFace(uint64_t face)
{
    if (m_faceLocal[face] >= 0)
        return false;
    m_faceLocal[face] = static_cast<int32_t>(m_faces.size());
    m_faces.push_back(face);
    return true;
}

bool MeshPatch::ContainsFace(uint64_t face) const
{
    return face < m_faceLocal.size() && m_faceLocal[face] >= 0;
}

void MeshPatch::CollectVertices()
{
    m_vertexLocal.assign(m_mesh->GetVertexCount(), -1);
    m_vertices.clear();
    m_vertices.reserve(3 * m_faces.size());
    for (uint64_t face : m_faces) {
        for (uint64_t c = 0; c < 3; ++c) {
            const int32_t v = HostFaceVertex(face, c);
            if (m_vertexLocal[v] < 0) {
                m_vertexLocal[v] = static_cast<int32_t>(m_vertices.size());
                m_vertices.push_back(static_cast<uint64_t>(v));
            }
        }
    }
}
