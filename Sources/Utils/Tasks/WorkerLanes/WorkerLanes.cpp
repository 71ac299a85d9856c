#include "Sources/Utils/Tasks/WorkerLanes/WorkerLanes.h"

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vexathread {

void RunLanes(WorkerPool& pool, const std::function<void(bool callerLane)>& lane, int maxThreads)
{
    const int threads = pool.ThreadsFor(maxThreads);
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable started;
    bool callerStarted = false;
    // One lane more than a loop here takes threads: at most threads - 1
    // workers join, each in its lane until the job is done (a worker's lane
    // cannot end before the caller's starts), so a lane is always left for
    // the caller, whose loop takes its own chunks as soon as it is posted.
    // Lanes beyond the first that the caller's thread takes return at once.
    pool.ParallelFor(
        static_cast<size_t>(threads) + 1, 1,
        [&](size_t, size_t) {
            if (std::this_thread::get_id() == caller) {
                {
                    const std::lock_guard<std::mutex> hold(mutex);
                    if (callerStarted)
                        return;
                    callerStarted = true;
                }
                started.notify_all();
                lane(true);
                return;
            }
            {
                std::unique_lock<std::mutex> hold(mutex);
                started.wait(hold, [&] { return callerStarted; });
            }
            lane(false);
        },
        maxThreads);
}

} // namespace vexathread
