/*
 * Supplies the face searches and the copying step that build a patch. BreadthFirstSearchImpl asks
 * a graph for the edges of each face it takes from the queue and hands the face to a visitor;
 * PatchBuilder answers by calling CopyFaceToPatch. The graphs compute edges on demand from the
 * mesh's adjacency tables, which must be current before the search begins.
 */
#include "Sources/Mesh/BlackFaces/FaceGraphs.h"

#include <deque>

namespace vblack {

std::vector<FaceGraph::Edge> FaceGraph::OutEdges(int) const
{
    return {};
}

// Repeated targets are left in, since the search drops faces it has seen. A face outside the
// region is still visited but leads nowhere, which limits the search to one ring beyond the
// region.
std::vector<FaceGraph::Edge> ConstructionGraph::OutEdges(int face) const
{
    std::vector<Edge> edges;
    if (m_region->count(face) == 0)
        return edges;
    const OrbMesh::Face& f = m_mesh->Faces()[static_cast<size_t>(face)];
    for (int k = 0; k < 3; ++k) {
        const int32_t position = m_mesh->Vertices()[static_cast<size_t>(f.corner[k])].position;
        for (uint64_t other : m_mesh->PositionFaces(static_cast<size_t>(position)).faces)
            edges.push_back(Edge{face, static_cast<int>(other)});
    }
    return edges;
}

// Exclusion is tested for neighbours only, not for the face itself, so a search may start from an
// excluded face.
std::vector<FaceGraph::Edge> FillingGraph::OutEdges(int face) const
{
    std::vector<Edge> edges;
    const std::vector<int32_t>& ff = m_mesh->FaceFace();
    for (int k = 0; k < 3; ++k) {
        const int neighbour = ff[static_cast<size_t>(face) * 6 + static_cast<size_t>(k)];
        if (m_excluded->count(neighbour) == 0)
            edges.push_back(Edge{face, neighbour});
    }
    return edges;
}

void BreadthFirstSearchImpl(int start, const FaceGraph& graph, FaceVisitor& visitor)
{
    std::deque<int> queue{start};
    std::set<int> seen{start};
    while (!queue.empty()) {
        const int face = queue.front();
        queue.pop_front();
        // The visitor runs before the edges are read, so a face it adds to the graph's excluded
        // set is already excluded when they are computed.
        visitor.ExamineVertex(face);
        for (const FaceGraph::Edge& edge : graph.OutEdges(face)) {
            // Marking on entry to the queue, not on exit, keeps a face reached from several sides
            // from being queued twice.
            if (seen.insert(edge.to).second)
                queue.push_back(edge.to);
        }
    }
}

// Does not check whether the face was copied before; a second call would append it again. Bad
// record, position or normal indices yield default values instead of a skipped corner, so each
// face still adds exactly three records.
void CopyFaceToPatch(int face, const OrbMesh& source, OrbMesh& patch, FaceSet& copiedFaces, std::vector<int>& faceMap)
{
    const OrbMesh::Face& f = source.Faces()[static_cast<size_t>(face)];
    const int32_t tag = f.tag;
    const auto& vertices = source.Vertices();
    for (int k = 0; k < 3; ++k) {
        const int32_t record = f.corner[k];
        const bool recordInRange = record >= 0 && static_cast<size_t>(record) < vertices.size();
        const OrbMesh::Vertex r = recordInRange ? vertices[static_cast<size_t>(record)] : OrbMesh::Vertex{};
        const bool hasPosition = r.position >= 0 && static_cast<size_t>(r.position) < source.Positions().size();
        const bool hasNormal = r.normal >= 0 && static_cast<size_t>(r.normal) < source.Normals().size();
        patch.AddPosition(hasPosition ? source.Positions()[static_cast<size_t>(r.position)] : vmesh::Float3{});
        patch.AddNormal(hasNormal ? source.Normals()[static_cast<size_t>(r.normal)] : vmesh::Float3{});
        const int32_t position = static_cast<int32_t>(patch.Positions().size() - 1);
        const int32_t normal = static_cast<int32_t>(patch.Normals().size() - 1);
        if (tag == -1) {
            patch.AddVertexRecord(position, normal, -1, -1);
            continue;
        }
        vmesh::Float2 uv{0.0f, 0.0f};
        if (recordInRange && r.texCoord >= 0 && static_cast<size_t>(r.texCoord) < source.TexCoords().size())
            uv = source.TexCoords()[static_cast<size_t>(r.texCoord)];
        patch.AddTexCoord(uv.u, uv.v);
        patch.AddVertexRecord(position, normal, static_cast<int32_t>(patch.TexCoords().size() - 1), -1);
    }
    // The corners are the last three records: with 12 before the call they are 12, 13 and 14.
    const int32_t n = static_cast<int32_t>(patch.Vertices().size());
    patch.AddFace(n - 3, n - 2, n - 1, tag);
    copiedFaces.insert(face);
    faceMap.push_back(face);
}

} // namespace vblack
