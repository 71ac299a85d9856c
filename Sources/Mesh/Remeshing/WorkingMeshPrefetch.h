#pragma once
// Asking early for the records a later step of a serial walk over the
// working mesh will read. The walks (the flip queue, the removal of the
// input vertices) go from record to record across tables far larger than
// the caches, and each step waits for its misses one after the other unless
// they were asked for while the steps before it ran. A prefetch changes no
// value: the walks give the same mesh with or without them.
#include "Sources/Mesh/OrbMesh/RecordPrefetch.h"
#include "Sources/Mesh/Remeshing/RemeshingWorkingMesh.h"

#include <cstddef>

namespace fuhrmann_remeshing_property {

// The link record of v, through which its neighbourhood is found: asked for
// a step before the neighbourhood itself.
inline void PrefetchLinksOf(const RemeshingWorkingMesh& mesh, int v)
{
    if (v >= 0 && static_cast<std::size_t>(v) < mesh.VertexLinksTable.size())
        vmesh::PrefetchRecord(mesh.VertexLinksTable[static_cast<std::size_t>(v)]);
}

// What removing v and filling its hole read once its link record is at
// hand: its neighbours' positions and link records, the edges to them with
// their links, and its faces with theirs.
void PrefetchNeighbourhoodOf(const RemeshingWorkingMesh& mesh, int v);

// The flip test and the flip of e, in three stages a few steps apart, each
// reading what the one before it asked for: the edge's links, then its two
// faces, then their corners' positions and link records.
void PrefetchEdgeLinks(const RemeshingWorkingMesh& mesh, int e);
void PrefetchEdgeFaces(const RemeshingWorkingMesh& mesh, int e);
void PrefetchEdgeCorners(const RemeshingWorkingMesh& mesh, int e);

} // namespace fuhrmann_remeshing_property
