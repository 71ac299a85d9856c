#pragma once
// A fixed set of worker threads that loops over index ranges share. A loop
// is cut into chunks; the calling thread takes chunks of its own loop too and
// returns once every chunk is done, so a loop started inside a chunk, or from
// a thread of the pool, still ends when every worker is busy elsewhere.
// Threads start with the pool and wait for loops between calls: no call
// starts a thread.

#include <atomic>
#include <cstddef>
#include <thread>
#include <type_traits>
#include <vector>

namespace vexathread {

class WorkerPool
{
public:
    // size: the threads that may work on one loop, the caller's included;
    // size - 1 workers start now (fewer when the system refuses a thread,
    // and Size() then says how many did).
    explicit WorkerPool(int size);
    // Every call must have returned.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Size() const { return static_cast<int>(m_workers.size()) + 1; }
    // The threads a loop started here would use at most: the size, lowered to
    // maxThreads when it is positive and to the cap this thread works under.
    int ThreadsFor(int maxThreads = 0) const;

    // work(begin, end) over [0, count) in chunks of grain indices (the last
    // may be shorter), each index in exactly one chunk, on at most
    // ThreadsFor(maxThreads) threads; a positive maxThreads caps the loops
    // its chunks start as well, all of them together. work may answer bool:
    // false stops the chunks not yet begun, and the call answers false; so
    // does a chunk that throws (the exception stops there). Chunks run in any
    // order and at once: each must write only what belongs to its indices.
    template <typename Work>
    bool ParallelFor(std::size_t count, std::size_t grain, Work&& work, int maxThreads = 0)
    {
        using Body = std::remove_reference_t<Work>;
        return Run(count, grain, maxThreads, &Call<Body>, const_cast<void*>(static_cast<const void*>(&work)));
    }

private:
    using ChunkFunction = bool (*)(void* work, std::size_t begin, std::size_t end);
    struct Loop;

    template <typename Body>
    static bool Call(void* work, std::size_t begin, std::size_t end)
    {
        Body& body = *static_cast<Body*>(work);
        if constexpr (std::is_void_v<decltype(body(begin, end))>) {
            body(begin, end);
            return true;
        } else {
            return static_cast<bool>(body(begin, end));
        }
    }

    bool Run(std::size_t count, std::size_t grain, int maxThreads, ChunkFunction function, void* work);
    static void RunChunks(Loop& loop);
    void WorkerMain();
    // Under m_mutex: the first loop that still has chunks and room for a thread.
    Loop* OpenLoop();
    void Withdraw(Loop* loop);

    struct Shared;
    Shared* m_shared;
    std::vector<std::thread> m_workers;
};

// How many threads may work on a call and every loop it starts: the thread
// that opened it counts, each worker that joins one of its loops takes a
// place for as long as it stays. Nested budgets hold their outer ones too.
struct ThreadBudget
{
    ThreadBudget(int cap, ThreadBudget* outer) : cap(cap), outer(outer) {}
    // A place in this budget and every outer one; false when one is full.
    bool TryTake();
    void Give();
    // The tightest cap of the chain.
    int Cap() const;

    const int cap;
    ThreadBudget* const outer;
    std::atomic<int> inUse{1};
};

// While it lives, the loops started on this thread, and the loops their
// chunks start on any thread, share at most `threads` threads (a cap inside
// another holds both; 1 runs them all on the calling thread).
class ThreadCap
{
public:
    explicit ThreadCap(int threads);
    ~ThreadCap();
    ThreadCap(const ThreadCap&) = delete;
    ThreadCap& operator=(const ThreadCap&) = delete;

    // The cap this thread works under; 0 for none.
    static int Current();

private:
    ThreadBudget m_budget;
};

// The one pool of the mesh engines and their callers, AllowedCores() in
// size, made at the first call and kept for the process's life (it is never
// destroyed, so no static's destructor can find it gone).
WorkerPool& MeshWorkers();

} // namespace vexathread
