// Small operations the cutting and pedestal code of the mesh repair needs:
// face appending and filling, marker resets and component removal.
#include "Sources/Mesh/OrbMesh/LargePages.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

void OrbMesh::AppendEmptyFaces(size_t count)
{
    // A split appends a few faces to a scan's million: the move to new
    // room is the cost, which large pages keep to a few faults.
    vmesh::GrowOnLargePages(m_faces, m_faces.size() + count);
    m_deletedFaces.resize(m_faces.size(), false);
    InvalidateAdjacency();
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
