/*
 * Drives RecThread through a worker whose run parks at a gate, so a test decides when a run ends.
 * The usual path is Start, polling the started counter until the run is inside Run, opening the
 * gate, then Wait and a look at the finished counter. Other tests restart a worker, make the
 * system refuse a thread, and destroy a worker in mid-run inside a death test.
 */
#include "Sources/Utils/Threads/RecThread.h"

#include "tests/Sources/Utils/Threads/WaitUntil.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

namespace {

using std::chrono::milliseconds;

// A worker whose run blocks until the test opens its gate.
class GatedWorker : public RecThread
{
public:
    // Waiting here, not in the base, matters: the mutex and condition below are destroyed before
    // the base destructor runs, while a run may still use them. With the gate closed and a run
    // parked, this blocks for ever.
    ~GatedWorker() override { Wait(); }

    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The gate stays open until Close, so later runs pass straight through.
        m_open = true;
        m_changed.notify_all();
    }
    void Close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
    }

    // Counted before the gate, and finished after it: started 1 with finished 0 means a run is
    // parked. Atomic because the test polls while the run writes.
    std::atomic<int> started{0};
    std::atomic<int> finished{0};

protected:
    void Run() override
    {
        ++started;
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate lets a run through when Open came before the wait, and ignores spurious
        // wakeups.
        m_changed.wait(lock, [this] { return m_open; });
        ++finished;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

TEST(RecThread, RunsAndWaitReturnsOnceRunHasReturned)
{
    GatedWorker worker;
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return worker.started == 1; }));
    worker.Open();
    worker.Wait();
    EXPECT_EQ(worker.finished, 1);
    worker.Wait(); // already returned: at once
    EXPECT_EQ(worker.finished, 1);
}

TEST(RecThread, StartWhileRunningWaitsForTheRunToEndThenRunsAgain)
{
    GatedWorker worker;
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return worker.started == 1; }));

    // Start blocks here, so another thread calls it and this one stays free to open the gate.
    std::future<bool> restarted = std::async(std::launch::async, [&] { return worker.Start(); });
    EXPECT_EQ(restarted.wait_for(milliseconds(200)), std::future_status::timeout);
    EXPECT_EQ(worker.started, 1);

    worker.Open();
    ASSERT_TRUE(restarted.get());
    worker.Wait();
    EXPECT_EQ(worker.started, 2);
    EXPECT_EQ(worker.finished, 2);
}

TEST(RecThread, RestartsAfterTheRunEndedWithoutWait)
{
    GatedWorker worker;
    worker.Open();
    for (int run = 1; run <= 3; ++run) {
        ASSERT_TRUE(worker.Start());
        // The counter rises inside Run, so the next Start may come while the old thread is still
        // returning.
        ASSERT_TRUE(velmoratest::WaitUntil([&] { return worker.finished == run; }));
    }
    EXPECT_EQ(worker.started, 3);
}

TEST(RecThread, DestroyingAnIdleOrFinishedWorkerIsSilent)
{
    {
        GatedWorker neverStarted;
        neverStarted.Wait(); // before the first start: returns at once
    }
    {
        GatedWorker finishedUnwaited;
        finishedUnwaited.Open();
        ASSERT_TRUE(finishedUnwaited.Start());
        ASSERT_TRUE(velmoratest::WaitUntil([&] { return finishedUnwaited.finished == 1; }));
    }
}

// Makes every new thread ask for a stack larger than the address space,
// so the system refuses to create it.
class RefusedThreads
{
public:
    RefusedThreads()
    {
        // Saved first because the defaults are process-wide and the destructor must put them back.
        pthread_getattr_default_np(&m_saved);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        // The size_t cast is needed: shifting a 32-bit int by 50 is undefined.
        pthread_attr_setstacksize(&huge, size_t(1) << 50);
        m_active = pthread_setattr_default_np(&huge) == 0;
        pthread_attr_destroy(&huge);
    }
    ~RefusedThreads()
    {
        pthread_setattr_default_np(&m_saved);
        pthread_attr_destroy(&m_saved);
    }
    bool Active() const { return m_active; }

private:
    pthread_attr_t m_saved;
    bool m_active = false;
};

TEST(RecThread, StartReportsAThreadTheSystemRefused)
{
    GatedWorker worker;
    worker.Open();
    {
        RefusedThreads refused;
        if (!refused.Active())
            GTEST_SKIP() << "cannot change the default thread attributes";
        EXPECT_FALSE(worker.Start());
        worker.Wait(); // nothing runs: returns at once
        EXPECT_EQ(worker.started, 0);
    }
    // The defaults are restored by the end of the scope above, and a refused start must not spoil
    // the next one.
    ASSERT_TRUE(worker.Start());
    worker.Wait();
    EXPECT_EQ(worker.finished, 1);
}

// Has no waiting destructor, unlike GatedWorker, so its destruction meets a run in progress.
class EndlessWorker : public RecThread
{
protected:
    void Run() override
    {
        for (;;)
            std::this_thread::sleep_for(milliseconds(10));
    }
};

TEST(RecThreadDeathTest, DestroyingAWorkerWhoseRunExecutesEndsTheProgram)
{
    // This style runs the test binary afresh for the child instead of only forking, which suits a
    // test that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            EndlessWorker worker;
            worker.Start();
        },
        "");
}

} // namespace
