/*
 * Answers a patch's questions about faces, corners and neighbours from the OrbMesh's own arrays,
 * with position indices as the vertex numbers. It sets no flat tables, so the patch reaches the
 * mesh through these calls.
 */
#include "Sources/Mesh/MeshPatch/MeshPatchOrbMeshAdapter.h"

MeshPatchOrbMeshAdapter::MeshPatchOrbMeshAdapter(const OrbMesh* mesh)
    : m_mesh(mesh)
{
}

const float* MeshPatchOrbMeshAdapter::GetPosition(uint64_t vertex) const
{
    return &m_mesh->Positions()[vertex].x;
}

// A face corner names a mesh vertex and that vertex names a position, so mesh vertices that share
// a position are one vertex to the patch.
int32_t MeshPatchOrbMeshAdapter::GetFaceVertex(uint64_t face, uint64_t corner) const
{
    return m_mesh->Vertices()[m_mesh->Faces()[face].corner[corner]].position;
}

const float* MeshPatchOrbMeshAdapter::GetCornerPosition(uint64_t face, uint64_t corner) const
{
    return GetPosition(static_cast<uint64_t>(GetFaceVertex(face, corner)));
}

uint64_t MeshPatchOrbMeshAdapter::GetFaceCount() const
{
    return m_mesh->Faces().size();
}

uint64_t MeshPatchOrbMeshAdapter::GetVertexCount() const
{
    return m_mesh->Positions().size();
}

// The table holds six entries per face, three neighbour faces and then the three matching edges:
// for face 2, edge 1 they are entries 13 and 16.
uint64_t MeshPatchOrbMeshAdapter::GetNeighbourFace(uint64_t face, uint64_t edge) const
{
    return static_cast<uint64_t>(m_mesh->FaceFace()[6 * face + edge]);
}

uint64_t MeshPatchOrbMeshAdapter::GetNeighbourEdge(uint64_t face, uint64_t edge) const
{
    return static_cast<uint64_t>(m_mesh->FaceFace()[6 * face + 3 + edge]);
}

bool MeshPatchOrbMeshAdapter::IsEdgeLinked(uint64_t face, uint64_t edge) const
{
    if (!m_mesh->IsFaceFaceValid())
        return true;
    const uint64_t other = GetNeighbourFace(face, edge);
    if (other == face)
        return true;
    return static_cast<uint64_t>(m_mesh->FaceFace()[6 * other + GetNeighbourEdge(face, edge)]) == face;
}

bool MeshPatchOrbMeshAdapter::IsFaceDeleted(uint64_t face) const
{
    return m_mesh->IsFaceDeleted(face);
}

bool MeshPatchOrbMeshAdapter::IsBorderEdge(uint64_t face, uint64_t edge) const
{
    // The validity test comes first, so the table is not read before it is built.
    return !m_mesh->IsFaceFaceValid() || GetNeighbourFace(face, edge) == face;
}

uint64_t MeshPatchOrbMeshAdapter::GetVertexFaceCount(uint64_t vertex) const
{
    return m_mesh->PositionFaces(vertex).faces.size();
}

uint64_t MeshPatchOrbMeshAdapter::GetVertexFace(uint64_t vertex, uint64_t k) const
{
    return m_mesh->PositionFaces(vertex).faces[k];
}

uint64_t MeshPatchOrbMeshAdapter::GetVertexFaceCorner(uint64_t vertex, uint64_t k) const
{
    return m_mesh->PositionFaces(vertex).corners[k];
}
