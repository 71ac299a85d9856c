#pragma once

// A loop over a scan's million elements split into a few even parts run on
// the mesh engines' pool; a small mesh's stays on the calling thread.
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <cstddef>

namespace vmesh {

constexpr size_t kChunkLength = 1 << 16;
constexpr size_t kMaxChunks = 8;
// For loops that give the same result in any number of parts and whose
// elements cost more than a few nanoseconds each (the clean-up's and the
// topology's, run again and again on meshes of a few ten thousand faces).
constexpr size_t kFineChunkLength = 1 << 12;

inline size_t ChunkCount(size_t count, size_t chunkLength = kChunkLength)
{
    const size_t cores = static_cast<size_t>(vexathread::MeshWorkers().ThreadsFor());
    return std::max<size_t>(1, std::min({kMaxChunks, cores, count / chunkLength}));
}

// work(chunk, first, end) on each of `chunks` even parts of [0, count).
template <typename Work>
void RunChunks(size_t count, size_t chunks, Work work)
{
    vexathread::MeshWorkers().ParallelFor(
        chunks, 1, [&work, count, chunks](size_t c, size_t) { work(c, count * c / chunks, count * (c + 1) / chunks); });
}

// work(first, end) on each of ChunkCount(count) even parts of [0, count),
// for loops whose parts need no number of their own.
template <typename Work>
void ForChunks(size_t count, Work work)
{
    RunChunks(count, ChunkCount(count), [&work](size_t, size_t first, size_t end) { work(first, end); });
}

template <typename Work>
void ForChunks(size_t count, size_t chunkLength, Work work)
{
    RunChunks(count, ChunkCount(count, chunkLength), [&work](size_t, size_t first, size_t end) { work(first, end); });
}

} // namespace vmesh
