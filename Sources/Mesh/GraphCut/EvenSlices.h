#pragma once

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <cstddef>

namespace graphcut {

// Runs fill(begin, end) over [0, count) in contiguous slices, on at most
// `threads` threads of the mesh engines' pool but none under grain items;
// the calling thread takes slices too. Each slice must write only its own
// entries, so the split cannot change a value.
template <typename Fill>
void RunInSlices(size_t count, size_t grain, unsigned threads, const Fill& fill)
{
    vexathread::WorkerPool& pool = vexathread::MeshWorkers();
    const size_t used = std::max<size_t>(
        1, std::min({static_cast<size_t>(threads), static_cast<size_t>(pool.ThreadsFor()),
                     count / std::max<size_t>(1, grain)}));
    pool.ParallelFor(used, 1, [&](size_t slice, size_t) { fill(count * slice / used, count * (slice + 1) / used); });
}

} // namespace graphcut
