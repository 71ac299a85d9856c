#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include "Sources/Utils/Threads/AllowedCores.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>

namespace vexathread {

namespace {

// The budget of the call this thread works for; none outside capped calls.
thread_local ThreadBudget* t_budget = nullptr;

int Lowered(int threads, int cap)
{
    return cap > 0 ? std::min(threads, cap) : threads;
}

// How long an idle worker looks for the next loop, and a caller for its
// workers to leave, before sleeping. The loops of one run follow each other
// closer than this, and a sleep and a wake through the mutex cost tens of
// microseconds each time, more than most chunks take.
constexpr std::chrono::microseconds kLookBeforeSleep{200};

// Between two looks at something another thread will change: the pause
// tells the core the loop only waits, which leaves the core's other
// hardware thread its share and keeps the loop from flooding memory.
inline void PauseBriefly()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The pool's mutex is held for a few instructions at a time, but the
// workers come for it together as a loop opens and closes; a thread that
// sleeps on it costs more than one that tries it again.
void LockSoon(std::unique_lock<std::mutex>& hold)
{
    for (int attempt = 0; attempt < 2000; ++attempt) {
        if (hold.try_lock())
            return;
        PauseBriefly();
    }
    hold.lock();
}

// False when the time ran out first.
template <typename Condition>
bool LookFor(Condition condition, std::chrono::steady_clock::time_point until)
{
    for (unsigned turn = 1; !condition(); ++turn) {
        PauseBriefly();
        if (turn % 64 == 0 && std::chrono::steady_clock::now() >= until)
            return false;
    }
    return true;
}

} // namespace

// One ParallelFor call: it lives on the caller's stack until every worker
// that joined it has left (counted under the pool's mutex).
struct WorkerPool::Loop
{
    std::size_t count = 0;
    std::size_t grain = 1;
    ChunkFunction function = nullptr;
    void* work = nullptr;
    int threads = 1;            // allowed, the caller's included
    ThreadBudget* budget = nullptr; // shared with the loops its chunks start
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    // Changed under the pool's mutex; workersIn is read without it too.
    int joined = 1;
    std::atomic<int> workersIn{0};
    std::condition_variable workersLeft;
};

struct WorkerPool::Shared
{
    std::mutex mutex;
    std::condition_variable loopPosted;
    std::vector<Loop*> loops; // open loops, oldest first
    bool stopping = false;
    // Counts the loops posted and the stop, so that an idle worker sees
    // either without the mutex.
    std::atomic<std::uint64_t> posts{0};
};

WorkerPool::WorkerPool(int size) : m_shared(new Shared)
{
    const int workers = std::max(0, size - 1);
    m_workers.reserve(static_cast<std::size_t>(workers));
    for (int i = 0; i < workers; ++i) {
        try {
            m_workers.emplace_back([this] { WorkerMain(); });
        } catch (const std::system_error&) {
            break; // the loops run on the threads there are
        }
    }
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard<std::mutex> hold(m_shared->mutex);
        m_shared->stopping = true;
        m_shared->posts.fetch_add(1);
    }
    m_shared->loopPosted.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    delete m_shared;
}

bool ThreadBudget::TryTake()
{
    for (ThreadBudget* level = this; level; level = level->outer) {
        int used = level->inUse.load();
        do {
            if (used >= level->cap) {
                for (ThreadBudget* taken = this; taken != level; taken = taken->outer)
                    taken->inUse.fetch_sub(1);
                return false;
            }
        } while (!level->inUse.compare_exchange_weak(used, used + 1));
    }
    return true;
}

void ThreadBudget::Give()
{
    for (ThreadBudget* level = this; level; level = level->outer)
        level->inUse.fetch_sub(1);
}

int ThreadBudget::Cap() const
{
    int tightest = cap;
    for (const ThreadBudget* level = outer; level; level = level->outer)
        tightest = std::min(tightest, level->cap);
    return tightest;
}

int WorkerPool::ThreadsFor(int maxThreads) const
{
    return std::max(1, Lowered(Lowered(Size(), maxThreads), t_budget ? t_budget->Cap() : 0));
}

void WorkerPool::RunChunks(Loop& loop)
{
    // Loops that these chunks start share this loop's budget.
    ThreadBudget* const previous = t_budget;
    t_budget = loop.budget;
    while (!loop.failed.load(std::memory_order_relaxed)) {
        const std::size_t begin = loop.next.fetch_add(loop.grain);
        if (begin >= loop.count)
            break;
        const std::size_t end = std::min(loop.count, begin + loop.grain);
        bool ok = false;
        try {
            ok = loop.function(loop.work, begin, end);
        } catch (...) {
            ok = false;
        }
        if (!ok)
            loop.failed.store(true);
    }
    t_budget = previous;
}

WorkerPool::Loop* WorkerPool::OpenLoop()
{
    for (Loop* loop : m_shared->loops)
        if (loop->joined < loop->threads && loop->next.load() < loop->count && !loop->failed.load()
            && (!loop->budget || loop->budget->TryTake()))
            return loop;
    return nullptr;
}

void WorkerPool::Withdraw(Loop* loop)
{
    auto& loops = m_shared->loops;
    loops.erase(std::remove(loops.begin(), loops.end(), loop), loops.end());
}

void WorkerPool::WorkerMain()
{
    pthread_setname_np(pthread_self(), "vx-worker");
    std::unique_lock<std::mutex> hold(m_shared->mutex);
    for (;;) {
        Loop* loop = nullptr;
        // A loop posted while looking may have had its chunks taken before
        // this worker came to it; the looking goes on until the time is up.
        const auto until = std::chrono::steady_clock::now() + kLookBeforeSleep;
        while (!m_shared->stopping && (loop = OpenLoop()) == nullptr) {
            const std::uint64_t seen = m_shared->posts.load();
            hold.unlock();
            const bool posted = LookFor([&] { return m_shared->posts.load() != seen; }, until);
            LockSoon(hold);
            if (!posted) {
                m_shared->loopPosted.wait(hold, [&] { return m_shared->stopping || (loop = OpenLoop()) != nullptr; });
                break;
            }
        }
        if (m_shared->stopping)
            return;
        ++loop->joined;
        ++loop->workersIn;
        hold.unlock();
        RunChunks(*loop);
        // Before the caller can see it gone: the budget may be the caller's.
        if (loop->budget)
            loop->budget->Give();
        LockSoon(hold);
        // Its chunks are all taken: no thread is to join it any more.
        Withdraw(loop);
        if (--loop->workersIn == 0)
            loop->workersLeft.notify_all();
    }
}

bool WorkerPool::Run(std::size_t count, std::size_t grain, int maxThreads, ChunkFunction function, void* work)
{
    if (count == 0)
        return true;
    Loop loop;
    loop.count = count;
    loop.grain = std::max<std::size_t>(1, grain);
    loop.function = function;
    loop.work = work;
    const std::size_t chunks = (count - 1) / loop.grain + 1;
    loop.threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(ThreadsFor(maxThreads)), chunks));
    ThreadBudget callBudget(std::max(1, maxThreads), t_budget);
    loop.budget = maxThreads > 0 ? &callBudget : t_budget;
    if (loop.threads <= 1) {
        RunChunks(loop);
        return !loop.failed.load();
    }
    {
        std::unique_lock<std::mutex> hold(m_shared->mutex, std::defer_lock);
        LockSoon(hold);
        m_shared->loops.push_back(&loop);
        m_shared->posts.fetch_add(1);
    }
    for (int i = 1; i < loop.threads; ++i)
        m_shared->loopPosted.notify_one();
    RunChunks(loop);
    std::unique_lock<std::mutex> hold(m_shared->mutex, std::defer_lock);
    LockSoon(hold);
    Withdraw(&loop);
    if (loop.workersIn.load() > 0) {
        hold.unlock();
        LookFor([&] { return loop.workersIn.load() == 0; }, std::chrono::steady_clock::now() + kLookBeforeSleep);
        // The last worker leaves under the mutex: once it is held again, no
        // worker touches the loop any more.
        LockSoon(hold);
    }
    loop.workersLeft.wait(hold, [&] { return loop.workersIn.load() == 0; });
    return !loop.failed.load();
}

ThreadCap::ThreadCap(int threads) : m_budget(std::max(1, threads), t_budget)
{
    t_budget = &m_budget;
}

ThreadCap::~ThreadCap()
{
    t_budget = m_budget.outer;
}

int ThreadCap::Current()
{
    return t_budget ? t_budget->Cap() : 0;
}

WorkerPool& MeshWorkers()
{
    static WorkerPool* const pool = new WorkerPool(AllowedCores());
    return *pool;
}

} // namespace vexathread
