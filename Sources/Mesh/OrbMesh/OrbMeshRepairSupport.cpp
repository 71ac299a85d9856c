// Small operations the cutting and pedestal code of the mesh repair needs:
// face appending and filling, marker resets and component removal.
#include "Sources/Mesh/OrbMesh/LargePages.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

void OrbMesh::AppendEmptyFaces(size_t count)
{
    // A split appends a few faces to a scan's million: the move to new
    // room is the cost, which large pages keep to a few faults.
    vmesh::GrowOnLargePages(m_faces, m_faces.size() + count);
    m_deletedFaces.resize(m_faces.size(), false);
    InvalidateAdjacency();
}

void OrbMesh::ReserveRoomToAppend(size_t positions, size_t texCoords, size_t vertices, size_t faces)
{
    // Below this many bytes a move costs less than a thread.
    constexpr size_t kThreadedBytes = size_t(1) << 20;
    m_deletedVertices.reserve(m_deletedVertices.size() + vertices);
    m_deletedFaces.reserve(m_deletedFaces.size() + faces);
    // The large arrays move side by side on the pool, the small ones here.
    std::vector<std::function<void()>> largeMoves;
    auto grow = [&largeMoves](auto& array, size_t more) {
        const size_t room = array.size() + more;
        if (more == 0 || room <= array.capacity())
            return;
        // Without the memory the array stays as it is and grows when added to.
        auto move = [&array, room] {
            try {
                vmesh::MoveToAdvisedRoom(array, room);
            } catch (const std::bad_alloc&) {
            } catch (const std::length_error&) {
            }
        };
        if (array.size() * sizeof(array[0]) < kThreadedBytes)
            move();
        else
            largeMoves.push_back(move);
    };
    grow(m_positions, positions);
    grow(m_texCoords, texCoords);
    grow(m_vertices, vertices);
    grow(m_faces, faces);
    vexathread::MeshWorkers().ParallelFor(largeMoves.size(), 1, [&largeMoves](size_t k, size_t) { largeMoves[k](); });
}

void OrbMesh::SetFace(size_t index, const Face& face)
{
    m_faces[index] = face;
    InvalidateAdjacency();
    m_boundingBoxValid = false;
}

void OrbMesh::ClearTags()
{
    for (Face& face : m_faces)
        face.tag = -1;
    ClearVertexMarkers();
}

void OrbMesh::ClearVertexMarkers()
{
    for (Vertex& vertex : m_vertices)
        vertex.extra = -1;
}

void OrbMesh::RemoveSmallComponents(int minFaces)
{
    if (!m_faceFaceValid) {
        vmesh::LogMeshError("Could not remove small connected components: FF topology should be updated");
        return;
    }
    if (minFaces <= 1)
        return;
    bool removed = false;
    for (const Component& component : ConnectedComponents()) {
        if (component.faceCount >= minFaces)
            continue;
        for (int32_t face : component.faces)
            MarkFaceDeleted(static_cast<size_t>(face));
        removed = true;
    }
    if (!removed)
        return;
    Cleanup(ProgressCallback());
    UpdateFaceFaceTopology();
}

void OrbMesh::CleanupAndDecimate(int minFaces)
{
    Cleanup(ProgressCallback());
    UpdateFaceFaceTopology();
    if (minFaces > 1 && static_cast<size_t>(minFaces) < m_faces.size())
        RemoveSmallComponents(minFaces);
    ComputeVertexNormals();
}
