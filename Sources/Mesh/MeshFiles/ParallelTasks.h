#pragma once

#include <cstddef>
#include <functional>

namespace vmesh {

// Threads to use for threads == 0 (one per core) or the given count, never
// more than tasks and at least one.
unsigned WorkerCount(unsigned threads, size_t tasks);

// Runs task(worker, index) for every index below count on up to workers
// threads (the caller's among them), indices handed out in rising order;
// worker (below workers) names the thread, so that it can reuse its own
// buffers. Returns when all are done. When no further thread can be
// started, fewer do the work.
void RunTasks(size_t count, unsigned workers, const std::function<void(unsigned worker, size_t index)>& task);

} // namespace vmesh
