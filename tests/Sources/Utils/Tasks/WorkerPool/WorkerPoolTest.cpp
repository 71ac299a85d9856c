#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"
#include "Sources/Utils/Threads/Threading.h"
#include "tests/support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using vexathread::WorkerPool;
using velmoratest::ThreadsOfThisProcess;

// The threads that ran chunks, by their system ids: a thread started for a
// call and ended with it leaves a new id each time.
class SeenThreads
{
public:
    void Note()
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_ids.insert(Threading::CurrentThreadId());
    }
    std::set<uint32_t> Ids()
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        return m_ids;
    }

private:
    std::mutex m_mutex;
    std::set<uint32_t> m_ids;
};

// The most threads that were inside chunks at once; a thread inside a chunk
// of a nested loop is counted once.
class Concurrency
{
public:
    template <typename Work>
    void Inside(Work&& work)
    {
        int& depth = Depth();
        if (depth++ == 0) {
            const int now = ++m_now;
            for (int most = m_most.load(); now > most && !m_most.compare_exchange_weak(most, now);) {
            }
        }
        work();
        if (--depth == 0)
            --m_now;
    }
    int Most() const { return m_most.load(); }

private:
    static int& Depth()
    {
        thread_local int depth = 0;
        return depth;
    }

    std::atomic<int> m_now{0};
    std::atomic<int> m_most{0};
};

struct LoopShape {
    size_t count;
    size_t grain;
    int maxThreads;
};

class EveryIndex : public ::testing::TestWithParam<LoopShape>
{
};

TEST_P(EveryIndex, RunsInExactlyOneChunkOfAtMostTheGrain)
{
    static WorkerPool pool(4);
    const LoopShape shape = GetParam();
    std::unique_ptr<std::atomic<int>[]> runs(new std::atomic<int>[shape.count + 1]());
    std::atomic<bool> shapeOk{true};
    const bool ok = pool.ParallelFor(
        shape.count, shape.grain,
        [&](size_t begin, size_t end) {
            if (!(begin < end && end <= shape.count && end - begin <= std::max<size_t>(1, shape.grain)))
                shapeOk = false;
            for (size_t i = begin; i < end; ++i)
                ++runs[i];
        },
        shape.maxThreads);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(shapeOk);
    for (size_t i = 0; i < shape.count; ++i)
        ASSERT_EQ(runs[i].load(), 1) << "index " << i;
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryIndex,
                         ::testing::Values(LoopShape{0, 1, 0}, LoopShape{1, 1, 0}, LoopShape{7, 3, 0},
                                           LoopShape{7, 0, 0}, LoopShape{1000, 1, 0}, LoopShape{100003, 64, 0},
                                           LoopShape{100003, 64, 2}, LoopShape{5000, 7, 1},
                                           LoopShape{64, 1000, 0}));

TEST(WorkerPool, ChunksRunOnTwoThreadsAtOnce)
{
    WorkerPool pool(2);
    ASSERT_EQ(pool.Size(), 2);
    // Each of the two chunks waits for the other to begin: one thread alone
    // could never finish the loop.
    std::mutex mutex;
    std::condition_variable changed;
    int begun = 0;
    pool.ParallelFor(2, 1, [&](size_t, size_t) {
        std::unique_lock<std::mutex> hold(mutex);
        ++begun;
        changed.notify_all();
        changed.wait(hold, [&] { return begun == 2; });
    });
    EXPECT_EQ(begun, 2);
}

TEST(WorkerPool, NestedLoopsFinishWhileEveryThreadIsInAnOuterChunk)
{
    WorkerPool pool(4);
    // Every thread of the pool holds an outer chunk while it starts inner
    // loops: their chunks can only be run by the threads that started them.
    std::atomic<long> sum{0};
    const bool ok = pool.ParallelFor(16, 1, [&](size_t outer, size_t) {
        for (int round = 0; round < 20; ++round)
            pool.ParallelFor(100, 3, [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i)
                    sum += static_cast<long>(outer * 100 + i);
            });
    });
    EXPECT_TRUE(ok);
    long expected = 0;
    for (long outer = 0; outer < 16; ++outer)
        for (long i = 0; i < 100; ++i)
            expected += 20 * (outer * 100 + i);
    EXPECT_EQ(sum.load(), expected);
}

TEST(WorkerPool, LoopsFromManyThreadsAtOnceAllEnd)
{
    WorkerPool pool(3);
    std::atomic<long> sum{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 6; ++c)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round)
                pool.ParallelFor(97, 5, [&](size_t begin, size_t end) { sum += static_cast<long>(end - begin); });
        });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(sum.load(), 6L * 50 * 97);
}

TEST(WorkerPool, AFailingChunkStopsTheChunksNotBegunAndTheCallSaysSo)
{
    WorkerPool pool(4);
    // On one thread the chunks run in order: none after the failing one.
    std::vector<int> runs(100, 0);
    EXPECT_FALSE(pool.ParallelFor(
        100, 1,
        [&](size_t begin, size_t) {
            ++runs[begin];
            return begin != 10;
        },
        1));
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], i <= 10 ? 1 : 0) << i;

    // On several threads, too, the call says so, and no chunk runs twice.
    std::unique_ptr<std::atomic<int>[]> counts(new std::atomic<int>[10000]());
    EXPECT_FALSE(pool.ParallelFor(10000, 1, [&](size_t begin, size_t) { return ++counts[begin] == 1 && begin != 0; }));
    for (size_t i = 0; i < 10000; ++i)
        ASSERT_LE(counts[i].load(), 1) << i;
}

TEST(WorkerPool, AThrowingChunkFailsTheCallAndThePoolWorksOn)
{
    WorkerPool pool(3);
    for (int maxThreads : {1, 0})
        EXPECT_FALSE(pool.ParallelFor(
            50, 1,
            [](size_t begin, size_t) {
                if (begin == 7)
                    throw std::runtime_error("chunk failed");
            },
            maxThreads));
    std::atomic<int> sum{0};
    EXPECT_TRUE(pool.ParallelFor(50, 1, [&](size_t, size_t) { ++sum; }));
    EXPECT_EQ(sum.load(), 50);
}

TEST(WorkerPool, StartsItsThreadsOnceAndNonePerCall)
{
    // Threads of earlier cases may still be leaving the process's list, so
    // its count can only fall while the case runs.
    const int before = ThreadsOfThisProcess();
    ASSERT_GT(before, 0);
    {
        WorkerPool pool(5);
        EXPECT_EQ(pool.Size(), 5);
        const int started = ThreadsOfThisProcess();
        EXPECT_LE(started, before + 4);
        SeenThreads seen;
        std::atomic<long> sum{0};
        for (int call = 0; call < 2000; ++call)
            pool.ParallelFor(64, 1, [&](size_t begin, size_t end) {
                seen.Note();
                sum += static_cast<long>(end - begin);
                // A nested loop, too, uses the pool's threads.
                pool.ParallelFor(4, 1, [&](size_t, size_t) { seen.Note(); });
            });
        EXPECT_EQ(sum.load(), 2000L * 64);
        EXPECT_LE(ThreadsOfThisProcess(), started);
        EXPECT_LE(seen.Ids().size(), 5u);
    }
}

// Idle workers look for the next loop only briefly before they sleep: a
// pool left alone costs the process no CPU time.
TEST(WorkerPool, IdleWorkersSleep)
{
    const auto processCpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    };
    WorkerPool pool(5);
    std::atomic<long> sum{0};
    for (int call = 0; call < 100; ++call)
        pool.ParallelFor(64, 1, [&](size_t begin, size_t end) { sum += static_cast<long>(end - begin); });
    EXPECT_EQ(sum.load(), 100L * 64);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto before = processCpu();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Four workers that never slept would take most of the 800 ms they had.
    EXPECT_LT(processCpu() - before, std::chrono::milliseconds(40));
}

TEST(WorkerPool, ACapHoldsTheCallAndTheLoopsItsChunksStart)
{
    WorkerPool pool(6);
    EXPECT_EQ(pool.ThreadsFor(), 6);
    EXPECT_EQ(pool.ThreadsFor(2), 2);
    EXPECT_EQ(pool.ThreadsFor(50), 6);

    // Threads may come and go over the call, but never more than two at once.
    Concurrency capped;
    pool.ParallelFor(
        2000, 1,
        [&](size_t, size_t) {
            capped.Inside([&] {
                pool.ParallelFor(10, 1, [&](size_t, size_t) { capped.Inside([] { std::this_thread::yield(); }); });
            });
        },
        2);
    EXPECT_LE(capped.Most(), 2);

    {
        vexathread::ThreadCap one(1);
        EXPECT_EQ(pool.ThreadsFor(), 1);
        EXPECT_EQ(vexathread::ThreadCap::Current(), 1);
        {
            vexathread::ThreadCap wider(4);
            EXPECT_EQ(pool.ThreadsFor(), 1); // the tighter cap stands
        }
        SeenThreads alone;
        pool.ParallelFor(500, 1, [&](size_t, size_t) {
            alone.Note();
            pool.ParallelFor(10, 1, [&](size_t, size_t) { alone.Note(); });
        });
        EXPECT_EQ(alone.Ids(), std::set<uint32_t>{Threading::CurrentThreadId()});
    }
    EXPECT_EQ(vexathread::ThreadCap::Current(), 0);
    EXPECT_EQ(pool.ThreadsFor(), 6);
}

// The CPUs this process may run on.
std::vector<int> OwnCpus()
{
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cpus.push_back(cpu);
    return cpus;
}

std::string RunProbe(const std::string& cpuList)
{
    const std::string command = "taskset -c " + cpuList + " " WORKER_POOL_PROBE_PATH;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return output;
}

TEST(MeshWorkers, IsSizedByTheAffinityMaskOfItsProcess)
{
    const std::vector<int> cpus = OwnCpus();
    ASSERT_FALSE(cpus.empty());
    EXPECT_EQ(RunProbe(std::to_string(cpus[0])), "cores 1 pool 1\n");
    if (cpus.size() < 3)
        GTEST_SKIP() << "three CPUs are needed for the three-core mask";
    const std::string three = std::to_string(cpus[0]) + "," + std::to_string(cpus[1]) + "," + std::to_string(cpus[2]);
    EXPECT_EQ(RunProbe(three), "cores 3 pool 3\n");
}

} // namespace
