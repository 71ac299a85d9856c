#pragma once

#include <cstddef>
#include <functional>

namespace vmesh {

// Threads to use for threads == 0 (one per core the mesh engines' pool may
// use) or the given count, never more than tasks and at least one.
unsigned WorkerCount(unsigned threads, size_t tasks);

// Runs task(worker, index) for every index below count on up to workers
// threads of the mesh engines' pool (the caller's among them), indices
// handed out in rising order; worker (below workers) names a loop that one
// thread runs at a time, so that it can reuse its own buffers. Returns when
// all are done. When the pool's threads are busy, fewer do the work.
void RunTasks(size_t count, unsigned workers, const std::function<void(unsigned worker, size_t index)>& task);

} // namespace vmesh
