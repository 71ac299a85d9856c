#include "Sources/Mesh/Remeshing/MeshPatchFuhrmannInputAdapter.h"

#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"

namespace fuhrmann_remeshing_property {

MeshPatchFuhrmannInputAdapter::MeshPatchFuhrmannInputAdapter(const RemeshingInputMesh* mesh) : m_mesh(mesh) {}

const float* MeshPatchFuhrmannInputAdapter::GetPosition(uint64_t vertex) const
{
    return &m_mesh->Vertices[vertex].x;
}

int32_t MeshPatchFuhrmannInputAdapter::GetFaceVertex(uint64_t face, uint64_t corner) const
{
    return m_mesh->Faces[face].vertex[corner];
}

const float* MeshPatchFuhrmannInputAdapter::GetCornerPosition(uint64_t face, uint64_t corner) const
{
    return GetPosition(static_cast<uint64_t>(m_mesh->Faces[face].vertex[corner]));
}

uint64_t MeshPatchFuhrmannInputAdapter::GetFaceCount() const
{
    return m_mesh->Faces.size();
}

uint64_t MeshPatchFuhrmannInputAdapter::GetVertexCount() const
{
    return m_mesh->Vertices.size();
}

uint64_t MeshPatchFuhrmannInputAdapter::GetNeighbourFace(uint64_t face, uint64_t edge) const
{
    const int neighbour = m_mesh->NeighbourFace(static_cast<int>(face), static_cast<int>(edge));
    return neighbour < 0 ? face : static_cast<uint64_t>(neighbour);
}

uint64_t MeshPatchFuhrmannInputAdapter::GetNeighbourEdge(uint64_t face, uint64_t edge) const
{
    const auto across = m_mesh->NeighbourFaceAndEdge(static_cast<int>(face), static_cast<int>(edge));
    return across.first < 0 ? edge : static_cast<uint64_t>(across.second);
}

bool MeshPatchFuhrmannInputAdapter::IsEdgeLinked(uint64_t, uint64_t) const
{
    return true;
}

bool MeshPatchFuhrmannInputAdapter::IsFaceDeleted(uint64_t) const
{
    return false;
}

bool MeshPatchFuhrmannInputAdapter::IsBorderEdge(uint64_t face, uint64_t edge) const
{
    return m_mesh->IsBoundaryEdge(m_mesh->FaceEdges[face][edge]);
}

uint64_t MeshPatchFuhrmannInputAdapter::GetVertexFaceCount(uint64_t vertex) const
{
    return m_mesh->VertexFaceCount(static_cast<int>(vertex));
}

uint64_t MeshPatchFuhrmannInputAdapter::GetVertexFace(uint64_t vertex, uint64_t k) const
{
    return static_cast<uint64_t>(m_mesh->VertexFace(static_cast<int>(vertex), static_cast<int>(k)));
}

uint64_t MeshPatchFuhrmannInputAdapter::GetVertexFaceCorner(uint64_t vertex, uint64_t k) const
{
    return static_cast<uint64_t>(m_mesh->VertexFaceCorner(static_cast<int>(vertex), static_cast<int>(k)));
}

} // namespace fuhrmann_remeshing_property
