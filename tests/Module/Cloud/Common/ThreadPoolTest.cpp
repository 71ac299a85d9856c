/*
 * Exercises the thread pool through the futures Submit returns: how many workers run, in what
 * order tasks go, and what a future reports when its task throws or is dropped. Where the queue
 * matters, a test first parks the only worker in a task and waits until that task has started, so
 * whatever is submitted next stays queued. The last test drives the function wrapper alone,
 * without a pool.
 */
#include "Module/Cloud/Common/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

TEST(ThreadPool, ZeroThreadsGiveOneWorkerThatRunsTasks)
{
    // With no worker at all the get() below would block for good, so a count of zero has to be
    // raised to one.
    vthread::ThreadPool pool(0);
    EXPECT_EQ(pool.ThreadCount(), 1u);
    std::atomic<bool> ran{false};
    pool.Submit([&] { ran = true; }).get();
    EXPECT_TRUE(ran);
}

TEST(ThreadPool, OneWorkerRunsTasksInSubmissionOrder)
{
    vthread::ThreadPool pool(1);
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::future<void>> futures;
    for (int i = 0; i < 200; ++i) {
        // The index is captured by value, since the loop has moved on by the time the task runs.
        // Once every future is ready, the vector can be read without the lock.
        futures.push_back(pool.Submit([&, i] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(i);
        }));
    }
    for (auto& future : futures)
        future.get();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

TEST(ThreadPool, ExceptionsLandInTheFutureAndTheWorkerGoesOn)
{
    vthread::ThreadPool pool(2);
    std::future<void> failing = pool.Submit([] { throw std::runtime_error("upload failed"); });
    try {
        failing.get();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "upload failed");
    }
    std::atomic<int> runs{0};
    pool.Submit([&] { ++runs; }).get();
    EXPECT_EQ(runs, 1);
}

TEST(ThreadPool, DestructionFinishesTheRunningTaskAndBreaksTheQueuedOnes)
{
    // Declared outside the block so that they outlive the pool: the running task and the releasing
    // thread both use them by reference.
    std::promise<void> started;
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    std::future<void> running;
    std::vector<std::future<void>> queued;
    {
        vthread::ThreadPool pool(1);
        running = pool.Submit([&] {
            started.set_value();
            while (!release)
                std::this_thread::sleep_for(milliseconds(1));
            finished = true;
        });
        started.get_future().wait();
        for (int i = 0; i < 3; ++i)
            queued.push_back(pool.Submit([] { FAIL() << "a queued task ran after destruction"; }));
        // The destructor at the closing brace waits for the running task, so another thread must
        // let that task go. The 50 ms give the destructor time to drop the queue first; released
        // sooner, the worker could still pick up a queued task.
        std::thread releaser([&] {
            std::this_thread::sleep_for(milliseconds(50));
            release = true;
        });
        releaser.detach();
    }
    EXPECT_TRUE(finished);
    EXPECT_NO_THROW(running.get());
    for (auto& future : queued) {
        try {
            // A packaged task destroyed before it ran leaves broken_promise in its future.
            future.get();
            FAIL() << "a dropped task reported success";
        } catch (const std::future_error& error) {
            EXPECT_EQ(error.code(), std::future_errc::broken_promise);
        }
    }
}

TEST(ThreadPool, ClearDropsQueuedTasksOnly)
{
    vthread::ThreadPool pool(1);
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::promise<void> started;
    std::future<void> blocker = pool.Submit([open, &started] {
        started.set_value();
        open.wait();
    });
    started.get_future().wait();
    std::future<void> dropped = pool.Submit([] {});
    pool.Clear();
    gate.set_value();
    // Waiting here also ends the task's use of `started`, which is destroyed before the pool.
    EXPECT_NO_THROW(blocker.get());
    EXPECT_THROW(dropped.get(), std::future_error);
}

TEST(ThreadPool, DestroyedOnItsOwnWorkerReportsResourceDeadlockThroughTheFuture)
{
    auto* pool = new vthread::ThreadPool(2);
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::future<void> destroyer = pool->Submit([pool, open] {
        // Holds the deletion back until Submit has returned; otherwise the worker could destroy
        // the pool while this thread is still inside it.
        open.wait();
        // The error can reach the future only if the pool's destructor may throw; from a noexcept
        // destructor it would end the process.
        delete pool;
    });
    gate.set_value();
    try {
        destroyer.get();
        FAIL() << "destroying the pool on its own worker was not refused";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::resource_deadlock_would_occur);
    }
}

TEST(FunctionWrapper, SecondCallReportsThePromiseAlreadySatisfied)
{
    std::packaged_task<void()> task([] {});
    // A packaged_task can be moved but not copied, so the wrapper has to take it over. Both calls
    // then reach the same task, whose promise the first one has already used up.
    vthread::FunctionWrapper wrapper(std::move(task));
    wrapper();
    try {
        wrapper();
        FAIL();
    } catch (const std::future_error& error) {
        EXPECT_EQ(error.code(), std::future_errc::promise_already_satisfied);
    }
}

} // namespace
