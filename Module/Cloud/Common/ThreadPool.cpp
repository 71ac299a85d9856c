#include "Module/Cloud/Common/ThreadPool.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vthread {

namespace {

// A linked queue with a dummy tail node and one mutex at each end, so one
// thread can push while another pops.
class TaskQueue
{
public:
    TaskQueue() : m_head(std::make_unique<Node>()), m_tail(m_head.get()) {}

    ~TaskQueue()
    {
        // Unlinked one by one: a long queue must not recurse.
        while (m_head)
            m_head = std::move(m_head->next);
    }

    void Push(std::shared_ptr<FunctionWrapper> task)
    {
        auto dummy = std::make_unique<Node>();
        std::lock_guard<std::mutex> lock(m_tailMutex);
        m_tail->task = std::move(task);
        Node* newTail = dummy.get();
        m_tail->next = std::move(dummy);
        m_tail = newTail;
    }

    std::shared_ptr<FunctionWrapper> TryPop()
    {
        std::unique_ptr<Node> oldHead;
        {
            std::lock_guard<std::mutex> lock(m_headMutex);
            if (m_head.get() == Tail())
                return nullptr;
            oldHead = std::move(m_head);
            m_head = std::move(oldHead->next);
        }
        return std::move(oldHead->task);
    }

private:
    struct Node
    {
        std::shared_ptr<FunctionWrapper> task;
        std::unique_ptr<Node> next;
    };

    Node* Tail()
    {
        std::lock_guard<std::mutex> lock(m_tailMutex);
        return m_tail;
    }

    std::mutex m_headMutex;
    std::unique_ptr<Node> m_head;
    std::mutex m_tailMutex;
    Node* m_tail;
};

} // namespace

struct ThreadPoolPrivate
{
    std::atomic<bool> done{false};
    TaskQueue queue;
};

namespace {

// Each worker holds the state, so a worker left to end by itself never
// touches freed memory.
void WorkerLoop(std::shared_ptr<ThreadPoolPrivate> state)
{
    while (!state->done) {
        if (std::shared_ptr<FunctionWrapper> task = state->queue.TryPop())
            (*task)(); // an exception of the task lands in its future
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

ThreadPool::ThreadPool(unsigned threadCount)
    : d(std::make_shared<ThreadPoolPrivate>())
{
    const unsigned count = threadCount > 0 ? threadCount : 1;
    try {
        for (unsigned i = 0; i < count; ++i)
            m_workers.emplace_back(WorkerLoop, d);
    } catch (...) {
        d->done = true;
        for (std::thread& worker : m_workers)
            worker.join();
        throw;
    }
}

ThreadPool::~ThreadPool() noexcept(false)
{
    d->done = true;
    bool onOwnWorker = false;
    for (std::thread& worker : m_workers) {
        if (!worker.joinable())
            continue;
        if (worker.get_id() == std::this_thread::get_id()) {
            // It ends after the running task: this destruction is part of it.
            worker.detach();
            onOwnWorker = true;
            continue;
        }
        worker.join();
    }
    Clear();
    if (onOwnWorker)
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur),
                                "thread pool destroyed on its own worker");
}

void ThreadPool::Clear()
{
    while (d->queue.TryPop()) {
    }
}

std::size_t ThreadPool::ThreadCount() const
{
    return m_workers.size();
}

void ThreadPool::Push(std::shared_ptr<FunctionWrapper> task)
{
    d->queue.Push(std::move(task));
}

} // namespace vthread
