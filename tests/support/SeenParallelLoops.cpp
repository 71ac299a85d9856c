#include "tests/support/SeenParallelLoops.h"

#include "Sources/Utils/Threads/AllowedCores.h"

#include <opencv2/core/parallel/parallel_backend.hpp>

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velmoratest {
namespace {

// A fixed pool that takes the stripes of every loop in the order the loops
// came; the caller takes stripes of its own loop too, so a loop started from
// a worker of another pool, or while every worker is busy, still ends.
// Everything a stripe hands over passes through the one mutex.
class SeenThreadsLoops : public cv::parallel::ParallelForAPI
{
public:
    explicit SeenThreadsLoops(int workers)
    {
        for (int i = 0; i < workers; ++i)
            m_workers.emplace_back([this, i] { Work(i + 1); });
    }

    ~SeenThreadsLoops() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_workAvailable.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    void parallel_for(int tasks, FN_parallel_for_body_cb_t body, void* data) override
    {
        Loop loop{tasks, body, data};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_loops.push_back(&loop);
        }
        m_workAvailable.notify_all();
        std::unique_lock<std::mutex> lock(m_mutex);
        while (loop.next < loop.tasks)
            RunStripe(loop, lock);
        m_loopDone.wait(lock, [&] { return loop.done == loop.tasks; });
    }

    int getThreadNum() const override { return t_workerIndex; }
    int getNumThreads() const override { return static_cast<int>(m_workers.size()) + 1; }
    // The pool keeps its size; OpenCV itself runs a loop in its caller alone
    // once it was asked for one thread.
    int setNumThreads(int) override { return getNumThreads(); }
    const char* getName() const override { return "seen-threads"; }

private:
    struct Loop
    {
        int tasks;
        FN_parallel_for_body_cb_t body;
        void* data;
        int next = 0;
        int done = 0;
    };

    // Takes the loop's next stripe and runs it outside the lock; called and
    // returns with the lock held.
    void RunStripe(Loop& loop, std::unique_lock<std::mutex>& lock)
    {
        const int stripe = loop.next++;
        if (loop.next == loop.tasks)
            m_loops.erase(std::find(m_loops.begin(), m_loops.end(), &loop));
        lock.unlock();
        loop.body(stripe, stripe + 1, loop.data);
        lock.lock();
        if (++loop.done == loop.tasks)
            m_loopDone.notify_all();
    }

    void Work(int index)
    {
        t_workerIndex = index;
        pthread_setname_np(pthread_self(), kSeenLoopThreadName);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_workAvailable.wait(lock, [&] { return m_stopping || !m_loops.empty(); });
            if (m_stopping)
                return;
            RunStripe(*m_loops.front(), lock);
        }
    }

    static thread_local int t_workerIndex;

    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_loopDone;
    std::deque<Loop*> m_loops;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

thread_local int SeenThreadsLoops::t_workerIndex = 0;

} // namespace

void RunOpenCvLoopsOnSeenThreads()
{
    // A few workers are enough to put a body on threads beside its caller;
    // the pass runs many instrumented programs side by side.
    const int workers = std::clamp(vexathread::AllowedCores() - 1, 1, 3);
    cv::parallel::setParallelForBackend(std::make_shared<SeenThreadsLoops>(workers));
}

} // namespace velmoratest
