/*
 * Tests the command queue and the pausable loop thread. Queue tests enqueue fake commands whose
 * ids an executor writes into a Journal, which also counts the command objects still alive, so a
 * test can tell a command that ran from one that was dropped, and a dropped one from one that
 * leaked. Where timing matters, the executor is held at a mutex or flag until the test has seen
 * the state it needs. Loop tests count steps on a Counter that the thread does not own.
 */
#include "Sources/Device/Canon/Commands/CommandQueue.h"
#include "Sources/Utils/Threads/VexaThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace canon {
namespace {

// What ran, in order, and how many command objects are still alive.
struct Journal
{
    // Guards both the list and the count, since commands may be recorded and destroyed on the
    // queue's thread while the test reads.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> ran;
    int alive = 0;

    void Add(int id)
    {
        std::lock_guard<std::mutex> lock(mutex);
        ran.push_back(id);
        changed.notify_all();
    }
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition looks at the list itself, so commands recorded before the call count too.
        // Returns false after 20 seconds.
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return ran.size() >= count; });
    }
    int Alive()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return alive;
    }
    std::vector<int> Ran()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ran;
    }
};

// Counts itself in and out of the journal, so the journal must outlive every command made with it.
class FakeCommand : public ICommand
{
public:
    FakeCommand(Journal& journal, CommandType type, int id) : ICommand({}), m_journal(journal), m_type(type), m_id(id)
    {
        std::lock_guard<std::mutex> lock(m_journal.mutex);
        ++m_journal.alive;
    }
    ~FakeCommand() override
    {
        std::lock_guard<std::mutex> lock(m_journal.mutex);
        --m_journal.alive;
    }
    CommandType GetType() const override { return m_type; }
    // Not called by the executors here, which only read the id.
    sdk::EdsError Execute(CameraModel&) override { return 0; }
    int Id() const { return m_id; }

private:
    Journal& m_journal;
    CommandType m_type;
    int m_id;
};

// A queue whose executor notes each command and can be held at a gate.
struct QueueFixture
{
    // Declared before the queue and so destroyed after it: commands still queued at that point can
    // count themselves out.
    Journal journal;
    std::shared_ptr<CommandQueue> queue = CommandQueue::Create();
    std::mutex gate;

    QueueFixture()
    {
        queue->SetExecutor([this](std::unique_ptr<ICommand> command) {
            // A test that holds the gate stops a command here, after it has left the pending list
            // but before it is recorded.
            std::lock_guard<std::mutex> hold(gate);
            journal.Add(static_cast<FakeCommand&>(*command).Id());
            return true;
        });
    }
    void Add(CommandType type, int id) { queue->Enqueue(std::make_unique<FakeCommand>(journal, type, id)); }
};

TEST(CommandQueueTest, RunsCommandsInOrderOnItsThread)
{
    QueueFixture f;
    f.queue->Start();
    f.Add(kTakePicture, 1);
    f.Add(kTakePicture, 2);
    ASSERT_TRUE(f.journal.WaitFor(2));
    EXPECT_EQ(f.journal.Ran(), (std::vector<int>{1, 2}));
    f.queue->Stop();
}

TEST(CommandQueueTest, KeepsOnlyOnePendingLiveViewDownload)
{
    QueueFixture f;
    f.Add(kDownloadLiveViewImage, 1);
    f.Add(kDownloadLiveViewImage, 2);
    // Nothing has been started yet, so both requests met a queue at rest: the second was refused
    // because the first was still pending.
    EXPECT_EQ(f.queue->PendingCount(), 1u);

    // Once the pending one was taken (held running at the gate), a new
    // request is accepted again.
    std::unique_lock<std::mutex> hold(f.gate);
    f.queue->Start();
    // At zero, command 1 has been taken but cannot get past the gate, so it is no longer pending
    // and not yet done.
    while (f.queue->PendingCount() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    f.Add(kDownloadLiveViewImage, 3);
    EXPECT_EQ(f.queue->PendingCount(), 1u);
    // The gate must open before the wait, or nothing would ever be recorded.
    hold.unlock();
    ASSERT_TRUE(f.journal.WaitFor(2));
    // Id 2 is missing because it was refused, not merely delayed.
    EXPECT_EQ(f.journal.Ran(), (std::vector<int>{1, 3}));
    f.queue->Stop();
}

// Command 0 is held in the executor while five more are queued, then Stop is called: only command
// 0 may run.
TEST(CommandQueueTest, StopDropsPendingCommandsUnexecuted)
{
    Journal journal;
    auto queue = CommandQueue::Create();
    std::atomic<bool> running{false};
    std::atomic<bool> open{false};
    queue->SetExecutor([&](std::unique_ptr<ICommand> command) {
        running = true;
        while (!open.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        journal.Add(static_cast<FakeCommand&>(*command).Id());
        return true;
    });
    queue->Start();
    queue->Enqueue(std::make_unique<FakeCommand>(journal, kTakePicture, 0));
    // Without this wait, Stop could come before command 0 was taken and drop it with the others.
    while (!running.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 1; i <= 5; ++i)
        queue->Enqueue(std::make_unique<FakeCommand>(journal, kTakePicture, i));
    // Stop waits for the running command, which is let go meanwhile.
    std::thread release([&] {
        // The delay lets Stop begin while command 0 is still held. Opened sooner, the queue could
        // go on to command 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        open = true;
    });
    queue->Stop();
    release.join();
    EXPECT_EQ(journal.Ran(), (std::vector<int>{0}));
    EXPECT_EQ(queue->PendingCount(), 0u);
    // The five dropped commands must be destroyed as well, not only left unrun.
    EXPECT_EQ(journal.Alive(), 0);
}

TEST(CommandQueueTest, StartAndStopAreIdempotent)
{
    QueueFixture f;
    f.queue->Stop(); // never started: nothing
    // Queued while the queue is stopped; it has to be kept and run after the start.
    f.Add(kTakePicture, 1);
    f.queue->Start();
    f.queue->Start();
    ASSERT_TRUE(f.journal.WaitFor(1));
    f.queue->Stop();
    f.queue->Stop();
    // The same thread object serves a second start.
    f.queue->Start();
    f.Add(kTakePicture, 2);
    ASSERT_TRUE(f.journal.WaitFor(2));
    f.queue->Stop();
    EXPECT_EQ(f.journal.Ran(), (std::vector<int>{1, 2}));
}

TEST(CommandQueueTest, StartedTwiceServesFromOneThread)
{
    Journal journal;
    auto queue = CommandQueue::Create();
    std::mutex idsMutex;
    std::set<std::thread::id> ids;
    queue->SetExecutor([&](std::unique_ptr<ICommand> command) {
        {
            std::lock_guard<std::mutex> lock(idsMutex);
            ids.insert(std::this_thread::get_id());
        }
        journal.Add(static_cast<FakeCommand&>(*command).Id());
        return true;
    });
    // All 50 are queued before the start, so a second thread, if there were one, would find work
    // and show up in the set of ids or upset the order.
    for (int i = 0; i < 50; ++i)
        queue->Enqueue(std::make_unique<FakeCommand>(journal, kTakePicture, i));
    queue->Start();
    queue->Start();
    ASSERT_TRUE(journal.WaitFor(50));
    queue->Stop();
    std::vector<int> inOrder(50);
    for (int i = 0; i < 50; ++i)
        inOrder[static_cast<size_t>(i)] = i;
    EXPECT_EQ(journal.Ran(), inOrder);
    std::lock_guard<std::mutex> lock(idsMutex);
    // Must stop the test on failure, since the next line reads the first element of the set.
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_NE(*ids.begin(), std::this_thread::get_id());
}

TEST(CommandQueueTest, CommandWithoutExecutorIsDestroyed)
{
    Journal journal;
    auto queue = CommandQueue::Create();
    queue->Start();
    queue->Enqueue(std::make_unique<FakeCommand>(journal, kTakePicture, 1));
    while (queue->PendingCount() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // An empty pending list only says that the command was taken. Stop waits for the step in
    // progress, so the command is gone before the count is read.
    queue->Stop();
    EXPECT_EQ(journal.Alive(), 0);
    EXPECT_TRUE(journal.Ran().empty());
}

// A loop over a target it can be told to pause.
struct Counter
{
    std::atomic<int> steps{0};
};

// Counts one step about every millisecond. The target is locked only within a step, so the thread
// does not keep the counter alive between steps.
class CountingThread : public vexathread::IVexaLoopThread<Counter>
{
public:
    using IVexaLoopThread::IVexaLoopThread;
    // Makes the base class's flag readable, to tell a loop that ended by itself from one that was
    // stopped.
    bool LoopFinished() const { return m_finished.load(); }

protected:
    void Step() override
    {
        if (auto counter = m_target.lock())
            ++counter->steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST(VexaLoopThreadTest, PauseIsAcknowledgedAndResumes)
{
    auto counter = std::make_shared<Counter>();
    CountingThread thread(counter);
    thread.Pause(true); // not running: returns at once
    thread.Start();
    thread.Start();
    while (counter->steps.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    thread.Pause(true);
    EXPECT_TRUE(thread.IsPaused());
    // Read right after Pause returns. This relies on Pause waiting for the step in progress;
    // otherwise one more step could land after the reading.
    const int during = counter->steps.load();
    // Long enough for dozens of steps if the loop were still running.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(counter->steps.load(), during);
    thread.Pause(false);
    while (counter->steps.load() == during)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    thread.Stop();
}

TEST(VexaLoopThreadTest, LoopEndsWhenTargetGoes)
{
    auto counter = std::make_shared<Counter>();
    CountingThread thread(counter);
    thread.Start();
    while (counter->steps.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Drops the test's only reference. A step in progress may hold the counter a moment longer.
    counter.reset();
    // Nobody stops it: the loop sees the target gone and ends by itself.
    const auto ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!thread.LoopFinished() && std::chrono::steady_clock::now() < ceiling)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(thread.LoopFinished());
    thread.Pause(true); // the target is gone: returns
    thread.Stop();
}

// A step that stops its own loop: the loop ends after the step, and the
// owner's later Stop or destruction joins it.
class SelfStoppingThread : public vexathread::IVexaLoopThread<Counter>
{
public:
    using IVexaLoopThread::IVexaLoopThread;

protected:
    void Step() override
    {
        if (auto counter = m_target.lock())
            ++counter->steps;
        Stop();
    }
};

TEST(VexaLoopThreadTest, StopFromItsOwnStepEndsTheLoop)
{
    auto counter = std::make_shared<Counter>();
    {
        SelfStoppingThread thread(counter);
        thread.Start();
        while (thread.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Read after the block, when the thread object is gone. Exactly one step shows that no second
    // one began after Stop.
    EXPECT_EQ(counter->steps.load(), 1);
}

TEST(CommandQueueTest, QueueReleasedByItsOwnCommandGoesQuietly)
{
    Journal journal;
    // The executor holds this holder and the queue holds the executor, so the queue keeps itself
    // alive until the holder is emptied.
    auto holder = std::make_shared<std::shared_ptr<CommandQueue>>(CommandQueue::Create());
    // Lets the test see when the queue is gone without keeping it alive.
    std::weak_ptr<CommandQueue> watch = *holder;
    (*holder)->SetExecutor([holder, &journal](std::unique_ptr<ICommand> command) {
        journal.Add(static_cast<FakeCommand&>(*command).Id());
        holder->reset(); // the last owner lets go while the step runs
        return true;
    });
    (*holder)->Start();
    (*holder)->Enqueue(std::make_unique<FakeCommand>(journal, kTakePicture, 1));
    (*holder)->Enqueue(std::make_unique<FakeCommand>(journal, kTakePicture, 2));
    ASSERT_TRUE(journal.WaitFor(1));
    // The test and the executor share one holder, so the reset inside the executor also takes away
    // the test's access to the queue.
    while (!watch.expired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(journal.Ran(), (std::vector<int>{1}));
    // The journal is local to this test, so both commands must be destroyed before it goes out of
    // scope. Command 2 is destroyed without having run.
    while (journal.Alive() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace
} // namespace canon
