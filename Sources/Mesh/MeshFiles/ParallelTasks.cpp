#include "Sources/Mesh/MeshFiles/ParallelTasks.h"

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <thread>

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
    // One loop per worker number, each taking tasks until none is left.
    // Worker 0 is the calling thread (callers report progress from it); the
    // pool's threads take the numbers 1 and up, each once, so no number is
    // used by two threads at a time. A loop a pool thread starts after the
    // other numbers are gone finds no task left anyway.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<unsigned> nextNumber{1};
    vexathread::MeshWorkers().ParallelFor(workers, 1, [&](size_t, size_t) {
        if (std::this_thread::get_id() == caller) {
            work(0);
            return;
        }
        const unsigned number = nextNumber.fetch_add(1);
        if (number < workers)
            work(number);
    });
}

} // namespace vmesh
