#pragma once

// A loop over a scan's million elements split into a few even parts run on
// threads; a small mesh's stays on the calling thread.
#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace vmesh {

constexpr size_t kChunkLength = 1 << 16;
constexpr size_t kMaxChunks = 8;

inline size_t ChunkCount(size_t count)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<size_t>(1, std::min({kMaxChunks, cores, count / kChunkLength}));
}

// work(chunk, first, end) on each of `chunks` even parts of [0, count).
template <typename Work>
void RunChunks(size_t count, size_t chunks, Work work)
{
    std::vector<std::thread> threads;
    for (size_t c = 1; c < chunks; ++c)
        threads.emplace_back([&work, count, chunks, c] { work(c, count * c / chunks, count * (c + 1) / chunks); });
    work(0, 0, count / chunks);
    for (std::thread& thread : threads)
        thread.join();
}

// work(first, end) on each of ChunkCount(count) even parts of [0, count),
// for loops whose parts need no number of their own.
template <typename Work>
void ForChunks(size_t count, Work work)
{
    RunChunks(count, ChunkCount(count), [&work](size_t, size_t first, size_t end) { work(first, end); });
}

} // namespace vmesh
