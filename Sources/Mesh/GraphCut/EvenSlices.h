#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace graphcut {

// Runs fill(begin, end) over [0, count) in contiguous slices, on at most
// `threads` threads but none under grain items; the calling thread takes
// the first slice. Each slice must write only its own entries, so the split
// cannot change a value.
template <typename Fill>
void RunInSlices(size_t count, size_t grain, unsigned threads, const Fill& fill)
{
    const size_t used = std::max<size_t>(1, std::min<size_t>(threads, count / std::max<size_t>(1, grain)));
    std::vector<std::thread> workers;
    workers.reserve(used - 1);
    for (size_t t = 1; t < used; ++t)
        workers.emplace_back(fill, count * t / used, count * (t + 1) / used);
    fill(0, count / used);
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace graphcut
