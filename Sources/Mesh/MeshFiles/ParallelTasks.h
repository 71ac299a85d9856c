#pragma once

#include <cstddef>
#include <functional>

namespace vmesh {

// Threads to use for threads == 0 (one per core the mesh engines' pool may
// use) or the given count, never more than tasks and at least one.
unsigned WorkerCount(unsigned threads, size_t tasks);

// Runs task(worker, index) for every index below count on up to workers
// threads of the mesh engines' pool, indices handed out in rising order;
// worker (below workers) names the thread, so that it can reuse its own
// buffers, and worker 0 is the calling thread. Returns when all are done.
// When the pool's threads are busy, fewer do the work; on a busy machine the
// pool's threads may take every task before the calling thread gets one.
void RunTasks(size_t count, unsigned workers, const std::function<void(unsigned worker, size_t index)>& task);

} // namespace vmesh
