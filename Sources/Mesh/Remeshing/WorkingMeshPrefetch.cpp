/*
 * Follows the working mesh's links outward from one vertex or one edge and hints the records found
 * there into the cache. The hints cost nothing if wrong, but the link records that lead to them
 * are really read, so indices are checked against the table sizes before use. The vertex route
 * covers neighbours, connecting edges and faces in one call. The edge route is cut into stages,
 * since a stage that ran before its predecessor's data had arrived would itself wait for memory.
 * The mesh is only read and no state is kept between calls.
 */
#include "Sources/Mesh/Remeshing/WorkingMeshPrefetch.h"

namespace fuhrmann_remeshing_property {

namespace {

// Both tables are checked because callers index either one with the same number; the -1 of an
// unset link fails the first test.
bool HasEdge(const RemeshingWorkingMesh& mesh, int e)
{
    return e >= 0 && static_cast<std::size_t>(e) < mesh.EdgeLinksTable.size()
           && static_cast<std::size_t>(e) < mesh.Edges.size();
}

bool HasFace(const RemeshingWorkingMesh& mesh, int f)
{
    return f >= 0 && static_cast<std::size_t>(f) < mesh.Faces.size()
           && static_cast<std::size_t>(f) < mesh.FaceLinksTable.size();
}

} // namespace

void PrefetchNeighbourhoodOf(const RemeshingWorkingMesh& mesh, int v)
{
    if (v < 0 || static_cast<std::size_t>(v) >= mesh.VertexLinksTable.size())
        return;
    // This reads the link record of v at once, so the call pays off only if PrefetchLinksOf(mesh,
    // v) was issued some steps earlier.
    const auto& links = mesh.VertexLinksTable[static_cast<std::size_t>(v)];
    for (const auto& entry : links.neighbours) {
        const int w = entry.first;
        if (w >= 0 && static_cast<std::size_t>(w) < mesh.Vertices.size()) {
            __builtin_prefetch(&mesh.Vertices[static_cast<std::size_t>(w)]);
            PrefetchLinksOf(mesh, w);
        }
        const int e = entry.second.edge;
        if (HasEdge(mesh, e)) {
            __builtin_prefetch(&mesh.Edges[static_cast<std::size_t>(e)]);
            __builtin_prefetch(&mesh.EdgeLinksTable[static_cast<std::size_t>(e)]);
        }
    }
    for (const int f : links.faces)
        if (HasFace(mesh, f)) {
            __builtin_prefetch(&mesh.Faces[static_cast<std::size_t>(f)]);
            __builtin_prefetch(&mesh.FaceLinksTable[static_cast<std::size_t>(f)]);
        }
}

void PrefetchEdgeLinks(const RemeshingWorkingMesh& mesh, int e)
{
    if (HasEdge(mesh, e))
        __builtin_prefetch(&mesh.EdgeLinksTable[static_cast<std::size_t>(e)]);
}

void PrefetchEdgeFaces(const RemeshingWorkingMesh& mesh, int e)
{
    if (!HasEdge(mesh, e))
        return;
    const auto& links = mesh.EdgeLinksTable[static_cast<std::size_t>(e)];
    // An edge with a face on one side only holds -1 in the other slot, which HasFace skips.
    for (const int f : links.face)
        if (HasFace(mesh, f)) {
            __builtin_prefetch(&mesh.Faces[static_cast<std::size_t>(f)]);
            __builtin_prefetch(&mesh.FaceLinksTable[static_cast<std::size_t>(f)]);
        }
}

void PrefetchEdgeCorners(const RemeshingWorkingMesh& mesh, int e)
{
    if (!HasEdge(mesh, e))
        return;
    const auto& links = mesh.EdgeLinksTable[static_cast<std::size_t>(e)];
    for (const int f : links.face) {
        if (!HasFace(mesh, f))
            continue;
        // The face record is read here, not merely hinted, so the HasFace test above guards a real
        // access.
        const auto& face = mesh.Faces[static_cast<std::size_t>(f)];
        for (int k = 0; k < 3; ++k) {
            const int w = face.Corner(k);
            if (w >= 0 && static_cast<std::size_t>(w) < mesh.Vertices.size()) {
                __builtin_prefetch(&mesh.Vertices[static_cast<std::size_t>(w)]);
                PrefetchLinksOf(mesh, w);
            }
        }
    }
}

} // namespace fuhrmann_remeshing_property
