/*
 * Checks a slot that holds one worker thread and its cancel flag, and the way a task's completion
 * returns to the starting thread. The work part runs on the worker; the completion is queued and
 * runs when the slot's thread processes events. WaitTask covers the worker alone, so it can
 * succeed while the completion is still pending; the tests use the task's future to wait for that.
 * Starting again reuses the slot once the earlier worker has ended.
 */
#include "Sources/Utils/Tasks/TaskSlot/TaskSlot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>

namespace {

// Waiting on the future without processing events would not end, because the completion that
// readies it runs on this thread. Gives up after 10 seconds.
bool AwaitOnThisThread(const std::shared_future<void>& future)
{
    QElapsedTimer waited;
    waited.start();
    while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

TEST(TaskSlot, WorkRunsOnAWorkerAndTheCompletionOnTheHandlersThread)
{
    vexathread::TaskSlot slot;
    std::thread::id workThread;
    QThread* completionThread = nullptr;
    auto task = std::make_unique<vexathread::Task>([&] { workThread = std::this_thread::get_id(); }, [&] {
        completionThread = QThread::currentThread();
    });
    // Taken before the move below leaves task empty.
    const auto future = task->Future();
    ASSERT_TRUE(vexathread::StartTask(slot, std::move(task)));
    // The completion waits for this thread's event loop.
    ASSERT_TRUE(vexathread::WaitTask(slot));
    EXPECT_FALSE(slot.worker.joinable());
    EXPECT_EQ(completionThread, nullptr);
    ASSERT_TRUE(AwaitOnThisThread(future));
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(completionThread, QThread::currentThread());
}

TEST(TaskSlot, StartingAgainWaitsForThePreviousWorkerAndClearsTheCancelFlag)
{
    vexathread::TaskSlot slot;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> finished{0};
    ASSERT_TRUE(vexathread::StartTask(slot, std::make_unique<vexathread::Task>(
                                                [&] {
                                                    std::unique_lock<std::mutex> lock(mutex);
                                                    // The predicate covers a release that comes before
                                                    // this wait begins: the worker then goes straight
                                                    // on.
                                                    released.wait(lock, [&] { return release; });
                                                    ++finished;
                                                },
                                                [] {})));
    // Set while the first work cannot finish yet, so the false seen later comes from the second
    // start.
    slot.cancel = true;
    std::thread releaser([&] {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
        released.notify_all();
    });
    ASSERT_TRUE(vexathread::StartTask(slot, std::make_unique<vexathread::Task>([&] { ++finished; }, [] {})));
    EXPECT_GE(finished.load(), 1) << "the first worker ended before the second started";
    EXPECT_FALSE(slot.cancel.load());
    releaser.join();
    vexathread::WaitTask(slot);
    EXPECT_EQ(finished.load(), 2);
}

TEST(TaskSlot, WaitingFromTheWorkerItselfRefusesInsteadOfDeadlocking)
{
    vexathread::TaskSlot slot;
    // -1 stands for no answer yet, 0 for a refused wait and 1 for an accepted one.
    std::atomic<int> answer{-1};
    std::mutex started;
    started.lock(); // the worker waits until the slot holds its thread
    ASSERT_TRUE(vexathread::StartTask(slot, std::make_unique<vexathread::Task>(
                                                [&] {
                                                    std::lock_guard<std::mutex> lock(started);
                                                    answer = vexathread::WaitTask(slot) ? 1 : 0;
                                                },
                                                [] {})));
    started.unlock();
    while (answer.load() < 0)
        std::this_thread::yield();
    EXPECT_EQ(answer.load(), 0);
    // From another thread the same wait is allowed and succeeds.
    EXPECT_TRUE(vexathread::WaitTask(slot));
}

TEST(TaskSlot, ACompletionStillQueuedWhenTheSlotGoesNeverRuns)
{
    // Declared outside the block so that it outlives the slot and a late completion would still
    // have it to write to.
    bool completed = false;
    {
        vexathread::TaskSlot slot;
        ASSERT_TRUE(vexathread::StartTask(slot, std::make_unique<vexathread::Task>([] {}, [&] { completed = true; })));
    } // joins the worker, then drops the queued completion with the handler
    QCoreApplication::processEvents();
    EXPECT_FALSE(completed);
}

} // namespace
