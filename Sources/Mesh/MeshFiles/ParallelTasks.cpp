#include "Sources/Mesh/MeshFiles/ParallelTasks.h"

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <atomic>

namespace vmesh {

unsigned WorkerCount(unsigned threads, size_t tasks)
{
    const unsigned count = threads != 0 ? threads : static_cast<unsigned>(vexathread::MeshWorkers().ThreadsFor());
    return static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(count, tasks)));
}

void RunTasks(size_t count, unsigned workers, const std::function<void(unsigned worker, size_t index)>& task)
{
    std::atomic<size_t> next{0};
    const auto work = [&](unsigned worker) {
        for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            task(worker, i);
    };
    // One loop per worker number, each taking tasks until none is left: a
    // worker's state is used by one thread at a time.
    vexathread::MeshWorkers().ParallelFor(workers, 1, [&](size_t worker, size_t) { work(static_cast<unsigned>(worker)); });
}

} // namespace vmesh
