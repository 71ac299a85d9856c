#include "Sources/Mesh/Remeshing/MeshPatchFuhrmannInputAdapter.h"

#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"

namespace fuhrmann_remeshing_property {

MeshPatchFuhrmannInputAdapter::MeshPatchFuhrmannInputAdapter(const RemeshingInputMesh* mesh) : m_mesh(mesh)
{
    if (!mesh)
        return;
    const std::size_t vertexCount = mesh->Vertices.size();
    const std::size_t faceCount = mesh->Faces.size();
    // The tables answer only for a mesh whose adjacency is built.
    if (mesh->FaceEdges.size() != faceCount || mesh->VertexFaceRanges.size() != vertexCount)
        return;
    m_positions.reserve(3 * vertexCount);
    for (const auto& v : mesh->Vertices)
        m_positions.insert(m_positions.end(), {v.x, v.y, v.z});
    m_faceVertices.reserve(3 * faceCount);
    m_neighbourFaces.reserve(3 * faceCount);
    m_neighbourEdges.reserve(3 * faceCount);
    for (std::size_t f = 0; f < faceCount; ++f)
        for (uint64_t k = 0; k < 3; ++k) {
            m_faceVertices.push_back(GetFaceVertex(f, k));
            m_neighbourFaces.push_back(static_cast<uint32_t>(GetNeighbourFace(f, k)));
            m_neighbourEdges.push_back(static_cast<uint8_t>(GetNeighbourEdge(f, k)));
        }
    m_vertexFaceStart.reserve(vertexCount + 1);
    m_vertexFaceStart.push_back(0);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const uint64_t count = GetVertexFaceCount(v);
        for (uint64_t k = 0; k < count; ++k) {
            m_vertexFaces.push_back(static_cast<uint32_t>(GetVertexFace(v, k)));
            m_vertexFaceCorners.push_back(static_cast<uint8_t>(GetVertexFaceCorner(v, k)));
        }
        m_vertexFaceStart.push_back(static_cast<uint32_t>(m_vertexFaces.size()));
    }
    m_flat = Tables{m_positions.data(),       m_faceVertices.data(), m_neighbourFaces.data(), m_neighbourEdges.data(),
                    m_vertexFaceStart.data(), m_vertexFaces.data(),  m_vertexFaceCorners.data()};
    m_tables = &m_flat;
}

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
