#pragma once
// Long-lived lanes on a worker pool: every lane works on one shared job
// until the job is done, the calling thread on a lane of its own. For work
// that is not a loop over indices but a pipeline whose stages hand each
// other jobs (one stage that only the calling thread may run, say its GL
// renders), still on the pool's threads and no others.
//
// The caller's lane always runs, at once, however busy the pool is; the
// other lanes run on the pool's workers that are free, up to the threads a
// loop may use here (WorkerPool::ThreadsFor), each as long as its call
// lasts, and there may be none. A worker's lane starts only once the
// caller's has: so a worker's lane may wait for work that the caller's lane,
// or another running lane, will hand it. The caller's lane must never wait
// for a worker's lane: it must be able to finish the whole job alone, taking
// over whatever the other lanes have not begun. Every lane returns once the
// job is done; a lane started after that must return at once.

#include <functional>

namespace vexathread {

class WorkerPool;

// Runs lane(callerLane) on the lanes as above and returns once every lane
// has returned; callerLane is true on the calling thread's lane alone.
// maxThreads caps the lanes as it caps a loop (0: no cap of its own).
void RunLanes(WorkerPool& pool, const std::function<void(bool callerLane)>& lane, int maxThreads = 0);

} // namespace vexathread
