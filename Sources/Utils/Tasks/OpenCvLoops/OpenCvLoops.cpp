#include "Sources/Utils/Tasks/OpenCvLoops/OpenCvLoops.h"

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <opencv2/core/parallel/parallel_backend.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace vexathread {
namespace {

class PoolLoops final : public cv::parallel::ParallelForAPI
{
public:
    explicit PoolLoops(WorkerPool& pool) : m_pool(pool) {}

    void parallel_for(int tasks, FN_parallel_for_body_cb_t body, void* data) override
    {
        if (tasks <= 0)
            return;
        const std::thread::id caller = std::this_thread::get_id();
        m_pool.ParallelFor(static_cast<size_t>(tasks), 1, [&](size_t begin, size_t end) {
            // The threads that join a loop are told apart by their index,
            // its caller's 0, as OpenCV's back ends do.
            if (std::this_thread::get_id() != caller && t_index == 0)
                t_index = m_nextIndex.fetch_add(1) % std::max(1, m_pool.Size() - 1) + 1;
            const int previous = t_inLoop;
            t_inLoop = std::this_thread::get_id() == caller ? 0 : t_index;
            body(static_cast<int>(begin), static_cast<int>(end), data);
            t_inLoop = previous;
        });
    }
    int getThreadNum() const override { return t_inLoop; }
    int getNumThreads() const override { return m_pool.ThreadsFor(); }
    // The pool keeps its size; OpenCV runs a loop on its caller alone once
    // it was asked for one thread.
    int setNumThreads(int) override { return getNumThreads(); }
    const char* getName() const override { return "velmora-pool"; }

private:
    WorkerPool& m_pool;
    std::atomic<int> m_nextIndex{0};
    static thread_local int t_index;
    static thread_local int t_inLoop;
};

thread_local int PoolLoops::t_index = 0;
thread_local int PoolLoops::t_inLoop = 0;

} // namespace

void RunOpenCvLoopsOnPool()
{
    static std::once_flag once;
    std::call_once(once, [] { cv::parallel::setParallelForBackend(std::make_shared<PoolLoops>(MeshWorkers())); });
}

} // namespace vexathread
