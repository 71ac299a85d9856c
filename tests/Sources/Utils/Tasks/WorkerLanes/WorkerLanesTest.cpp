#include "Sources/Utils/Tasks/WorkerLanes/WorkerLanes.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using vexathread::RunLanes;
using vexathread::ThreadCap;
using vexathread::WorkerPool;

// A job whose items only the caller's lane can make (as only it may draw):
// every lane takes items as they come, a worker's lane waiting for more
// while the caller's still makes them, the caller's taking what is left.
struct HandOff
{
    explicit HandOff(int items) : taken(new std::atomic<int>[static_cast<size_t>(items)]()), total(items) {}

    void Lane(bool callerLane)
    {
        std::unique_lock<std::mutex> hold(mutex);
        lanes += callerLane ? 0 : 1;
        callerLanes += callerLane ? 1 : 0;
        for (;;) {
            if (callerLane && made < total) {
                queue.push_back(made++);
                changed.notify_all();
                continue;
            }
            if (!queue.empty()) {
                const int item = queue.front();
                queue.pop_front();
                hold.unlock();
                ++taken[static_cast<size_t>(item)];
                hold.lock();
                continue;
            }
            if (made == total)
                return;
            changed.wait(hold);
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> queue;
    std::unique_ptr<std::atomic<int>[]> taken;
    int made = 0;
    const int total;
    int lanes = 0, callerLanes = 0;
};

void ExpectEveryItemOnce(HandOff& job)
{
    EXPECT_EQ(job.callerLanes, 1);
    for (int k = 0; k < job.total; ++k)
        ASSERT_EQ(job.taken[static_cast<size_t>(k)].load(), 1) << k;
}

// On a free pool, under a cap of one thread, and with every worker held
// by a long loop started elsewhere, the job ends with each item taken once
// and the caller's lane run once: workers' lanes that wait for the caller's
// never hold it off.
TEST(WorkerLanes, CallersLaneRunsFirstAndTheJobEndsHoweverBusyThePool)
{
    WorkerPool pool(4);
    for (int round = 0; round < 20; ++round) {
        HandOff free(2000);
        RunLanes(pool, [&](bool caller) { free.Lane(caller); });
        ExpectEveryItemOnce(free);
    }
    {
        const ThreadCap one(1);
        HandOff capped(500);
        RunLanes(pool, [&](bool caller) { capped.Lane(caller); });
        ExpectEveryItemOnce(capped);
        EXPECT_EQ(capped.lanes, 0);
    }
    // A loop elsewhere keeps every worker until the lanes have ended.
    std::atomic<bool> lanesDone{false};
    std::atomic<int> held{0};
    std::thread other([&] {
        pool.ParallelFor(64, 1, [&](size_t, size_t) {
            ++held;
            while (!lanesDone.load())
                std::this_thread::yield();
        });
    });
    while (held.load() < pool.Size() - 1)
        std::this_thread::yield();
    HandOff busy(500);
    RunLanes(pool, [&](bool caller) { busy.Lane(caller); });
    lanesDone = true;
    other.join();
    ExpectEveryItemOnce(busy);
    EXPECT_EQ(busy.lanes, 0);
}

// A worker's lane is told it is not the caller's and runs on another
// thread; lanes run at once, up to the pool's threads.
TEST(WorkerLanes, WorkersLanesRunBesideTheCallersOnTheirOwnThreads)
{
    WorkerPool pool(4);
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0, most = 0;
    bool wrongThread = false;
    RunLanes(pool, [&](bool callerLane) {
        std::unique_lock<std::mutex> hold(mutex);
        wrongThread = wrongThread || callerLane != (std::this_thread::get_id() == caller);
        most = std::max(most, ++inside);
        changed.notify_all();
        // The caller's lane waits a moment for the others to join (it
        // never waits for them to exist: a bounded wait).
        if (callerLane)
            changed.wait_for(hold, std::chrono::seconds(1), [&] { return inside == pool.Size(); });
        --inside;
    });
    EXPECT_FALSE(wrongThread);
    EXPECT_GE(most, 1);
    EXPECT_LE(most, pool.Size());
}

} // namespace
