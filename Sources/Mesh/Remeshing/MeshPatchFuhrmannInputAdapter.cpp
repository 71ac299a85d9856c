/*
 * Serves a mesh's positions and adjacency through getters that read the mesh at each call, and
 * copies the same answers into flat arrays when constructed. The constructor sizes the arrays and
 * sums the per-vertex offsets in sequence, fills the face and vertex entries in parallel through
 * the getters themselves, and sets m_tables only at the end. If the mesh is null or its adjacency
 * sizes do not match, it returns early with the arrays empty and m_tables not set here. The
 * getters use m_mesh and their indices unchecked, so callers must pass valid ones.
 */
#include "Sources/Mesh/Remeshing/MeshPatchFuhrmannInputAdapter.h"

#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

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
    // The tables are filled on the pool, each entry by index: the relaxation
    // waited on them on one thread before its first iteration.
    m_positions.resize(3 * vertexCount);
    m_faceVertices.resize(3 * faceCount);
    m_neighbourFaces.resize(3 * faceCount);
    m_neighbourEdges.resize(3 * faceCount);
    // The extra entry closes the last vertex's range: the faces of v occupy [start[v], start[v +
    // 1]). Counts of 2, 0 and 3 give offsets 0, 2, 2, 5, so the middle vertex has an empty range.
    m_vertexFaceStart.resize(vertexCount + 1);
    m_vertexFaceStart[0] = 0;
    // Each offset builds on the one before, so this sum runs in order, and it must be complete
    // before the arrays below are sized and filled.
    for (std::size_t v = 0; v < vertexCount; ++v)
        m_vertexFaceStart[v + 1] = m_vertexFaceStart[v] + static_cast<uint32_t>(GetVertexFaceCount(v));
    m_vertexFaces.resize(m_vertexFaceStart[vertexCount]);
    m_vertexFaceCorners.resize(m_vertexFaceStart[vertexCount]);
    vexathread::WorkerPool& pool = vexathread::MeshWorkers();
    // Blocks need no lock, as each face writes only its own three entries: edge 2 of face 5 goes
    // to index 17.
    pool.ParallelFor(faceCount, 4096, [&](std::size_t begin, std::size_t end) {
        for (std::size_t f = begin; f < end; ++f)
            for (uint64_t k = 0; k < 3; ++k) {
                m_faceVertices[3 * f + k] = GetFaceVertex(f, k);
                m_neighbourFaces[3 * f + k] = static_cast<uint32_t>(GetNeighbourFace(f, k));
                m_neighbourEdges[3 * f + k] = static_cast<uint8_t>(GetNeighbourEdge(f, k));
            }
    });
    pool.ParallelFor(vertexCount, 4096, [&](std::size_t begin, std::size_t end) {
        for (std::size_t v = begin; v < end; ++v) {
            const auto& p = mesh->Vertices[v];
            m_positions[3 * v] = p.x;
            m_positions[3 * v + 1] = p.y;
            m_positions[3 * v + 2] = p.z;
            const uint32_t start = m_vertexFaceStart[v];
            // The count is read back from the offsets, so a vertex cannot write into the entries
            // of the next one, which another block may be filling.
            const uint64_t count = m_vertexFaceStart[v + 1] - start;
            for (uint64_t k = 0; k < count; ++k) {
                m_vertexFaces[start + k] = static_cast<uint32_t>(GetVertexFace(v, k));
                m_vertexFaceCorners[start + k] = static_cast<uint8_t>(GetVertexFaceCorner(v, k));
            }
        }
    });
    // The pointers are taken after the last resize, since a later one could move the storage from
    // under them.
    m_flat = Tables{m_positions.data(),       m_faceVertices.data(), m_neighbourFaces.data(), m_neighbourEdges.data(),
                    m_vertexFaceStart.data(), m_vertexFaces.data(),  m_vertexFaceCorners.data()};
    m_tables = &m_flat;
}

const float* MeshPatchFuhrmannInputAdapter::GetPosition(uint64_t vertex) const
{
    // The pointer leads into the mesh's own vertex array, so it is good only until that array is
    // reallocated.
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
    // A negative neighbour means a boundary; giving the face back keeps the result a valid face
    // index, where a cast of -1 would give a huge one.
    return neighbour < 0 ? face : static_cast<uint64_t>(neighbour);
}

uint64_t MeshPatchFuhrmannInputAdapter::GetNeighbourEdge(uint64_t face, uint64_t edge) const
{
    const auto across = m_mesh->NeighbourFaceAndEdge(static_cast<int>(face), static_cast<int>(edge));
    // Agrees with GetNeighbourFace at a boundary: edge 1 of face 7 then answers face 7 and edge 1,
    // so an edge leading to itself marks the border.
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
    // FaceEdges turns the face's local edge number into the mesh-wide edge index that the boundary
    // test takes.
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
    // Here k has to number the faces as it does in GetVertexFace, because the constructor stores
    // both answers at start + k as one pair.
    return static_cast<uint64_t>(m_mesh->VertexFaceCorner(static_cast<int>(vertex), static_cast<int>(k)));
}

} // namespace fuhrmann_remeshing_property
