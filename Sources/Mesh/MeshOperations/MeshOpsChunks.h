#pragma once

// The mesh's own chunked loops, with one form that needs no chunk number.
#include "Sources/Mesh/OrbMesh/ParallelChunks.h"

#include <cstddef>

namespace vmeshops {

using vmesh::ChunkCount;
using vmesh::RunChunks;

// work(first, end) on each even part of [0, count).
template <typename Work>
void ForChunks(size_t count, Work work)
{
    RunChunks(count, ChunkCount(count), [&work](size_t, size_t first, size_t end) { work(first, end); });
}

} // namespace vmeshops
