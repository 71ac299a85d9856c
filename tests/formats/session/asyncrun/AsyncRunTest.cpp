/*
 * Checks how asyncrun runs a task and its completion on a thread kept in a caller's std::thread
 * slot. MakeTaskUnion binds both steps to a Worker, RunTaskUnion first joins whatever the slot
 * still holds and then starts the new thread, and the Journal records the order in which the steps
 * happened. A Gate holds the first task open, so the overlap of two requests is forced and not
 * left to timing. The slot has to be joined before a test ends, since destroying a joinable
 * std::thread terminates the program.
 */
#include "formats/session/asyncrun/AsyncRun.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Records the order of task and completion steps across threads.
struct Journal
{
    std::mutex mutex;
    std::vector<std::string> entries;
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
    }
};

// A gate the first task waits on, so the test decides when it finishes.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        // The task and the test can wait on this one condition variable for different flags, so
        // all waiters are woken and each checks its own predicate.
        changed.notify_all();
    }
    // Announces the arrival and then blocks. The predicate makes an early Open() harmless: if open
    // is already true, the wait returns at once. Waiting releases the mutex, which lets Open() and
    // WaitEntered() get in.
    void Enter()
    {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
};

// The object both steps are called on. The tasks hold plain pointers to it, so it must outlive the
// thread, which the join in each test ensures.
struct Worker
{
    Journal* journal = nullptr;
    std::thread* slot = nullptr;
    std::promise<std::error_code> nestedResult;

    // An empty gate means the task runs straight through. The journal entry comes after the gate,
    // so nothing is recorded while the gate is closed.
    std::string Work(std::string name, std::shared_ptr<Gate> gate)
    {
        if (gate)
            gate->Enter();
        journal->Add("run " + name);
        return name + " done";
    }

    // Runs on the slot's own thread and asks for another run in the same slot, which would mean
    // the thread joining itself. The returned error goes through a promise because the test reads
    // it from a different thread. A promise takes a value once, so a Worker can run this only
    // once.
    std::string RequestFromInside(int)
    {
        auto again = asyncrun::MakeTaskUnion<std::string>(&Worker::Work, this, &Worker::Done, this,
                                                          std::string("nested"), std::shared_ptr<Gate>());
        nestedResult.set_value(asyncrun::RunTaskUnion(*slot, again));
        return "outer";
    }

    void Done(std::string result) { journal->Add("completed " + result); }
};

TEST(AsyncRun, SecondRequestWaitsForFirstTaskAndItsCompletion)
{
    Journal journal;
    Worker worker;
    worker.journal = &journal;
    std::thread slot;
    auto gate = std::make_shared<Gate>();

    auto first = asyncrun::MakeTaskUnion<std::string>(&Worker::Work, &worker, &Worker::Done, &worker,
                                                      std::string("first"), gate);
    // A std::error_code is true when it holds an error, so false means the thread was started.
    ASSERT_FALSE(asyncrun::RunTaskUnion(slot, first));
    // Dropping the test's reference leaves the running thread to keep the union alive, and makes
    // the use count at the end meaningful.
    first.reset();
    gate->WaitEntered();

    // The second request blocks in its join until the gate opens.
    auto secondStarted = std::async(std::launch::async, [&] {
        auto second = asyncrun::MakeTaskUnion<std::string>(&Worker::Work, &worker, &Worker::Done, &worker,
                                                           std::string("second"), std::shared_ptr<Gate>());
        return asyncrun::RunTaskUnion(slot, second);
    });
    // The timeout is the expected result: after 50 ms the second request still hasn't returned,
    // because the first task is held at the gate.
    EXPECT_EQ(secondStarted.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    {
        std::lock_guard<std::mutex> lock(journal.mutex);
        EXPECT_TRUE(journal.entries.empty());
    }
    gate->Open();
    // Waiting for the result also makes sure the slot now holds the second thread before this
    // thread touches it. The join then waits for the second completion.
    EXPECT_FALSE(secondStarted.get());
    slot.join();

    const std::vector<std::string> expected{"run first", "completed first done", "run second",
                                            "completed second done"};
    EXPECT_EQ(journal.entries, expected);
    // The union (and the gate argument it copied) died with the thread.
    EXPECT_EQ(gate.use_count(), 1);
}

TEST(AsyncRun, UnionWithoutCallbackRunsTaskAndDropsResult)
{
    Journal journal;
    Worker worker;
    worker.journal = &journal;
    std::thread slot;
    // Only the task is set. The run must cope with the absent completion, so the journal holds
    // "run lonely" and no "completed" entry.
    auto taskOnly = std::make_shared<asyncrun::TaskUnion<std::string>>();
    taskOnly->task = asyncrun::MakeTask<std::string>(&Worker::Work, &worker, std::string("lonely"),
                                                     std::shared_ptr<Gate>());
    ASSERT_FALSE(asyncrun::RunTaskUnion(slot, taskOnly));
    slot.join();
    EXPECT_EQ(journal.entries, std::vector<std::string>{"run lonely"});
    // The task ran once and still holds its result: nobody took it.
    EXPECT_EQ(taskOnly->task->TakeResult(), "lonely done");

    // A union without a task does nothing at all.
    ASSERT_FALSE(asyncrun::RunTaskUnion(slot, std::make_shared<asyncrun::TaskUnion<std::string>>()));
    // Even a union without a task starts a thread, so the slot is joinable here and has to be
    // joined.
    slot.join();
    EXPECT_EQ(journal.entries.size(), 1u);
}

TEST(AsyncRun, RequestFromTheRunningTaskThreadIsRefused)
{
    Journal journal;
    Worker worker;
    worker.journal = &journal;
    std::thread slot;
    worker.slot = &slot;
    auto outer = asyncrun::MakeTaskUnion<std::string>(&Worker::RequestFromInside, &worker, &Worker::Done, &worker, 0);
    // The future is taken before the thread starts, so no other thread is using the promise at
    // that moment.
    auto nested = worker.nestedResult.get_future();
    ASSERT_FALSE(asyncrun::RunTaskUnion(slot, outer));
    EXPECT_EQ(nested.get(), std::make_error_code(std::errc::resource_deadlock_would_occur));
    slot.join();
    // RequestFromInside writes no entry of its own, so the one entry is the outer completion. An
    // entry about "nested" would mean that the refused union ran anyway.
    EXPECT_EQ(journal.entries, std::vector<std::string>{"completed outer"});
}

} // namespace
