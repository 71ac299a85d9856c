#include "Sources/Mesh/MeshFiles/ParallelTasks.h"

#include "Sources/Utils/Threads/Threading.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace vmesh {

unsigned WorkerCount(unsigned threads, size_t tasks)
{
    const unsigned count = threads != 0 ? threads : static_cast<unsigned>(Threading::ProcessorCount());
    return static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(count, tasks)));
}

void RunTasks(size_t count, unsigned workers, const std::function<void(unsigned worker, size_t index)>& task)
{
    std::atomic<size_t> next{0};
    const auto work = [&](unsigned worker) {
        for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            task(worker, i);
    };
    std::vector<std::thread> pool;
    pool.reserve(workers > 0 ? workers - 1 : 0);
    for (unsigned t = 1; t < workers; ++t) {
        try {
            pool.emplace_back(work, t);
        } catch (const std::system_error&) {
            break;
        }
    }
    work(0);
    for (std::thread& thread : pool)
        thread.join();
}

} // namespace vmesh
