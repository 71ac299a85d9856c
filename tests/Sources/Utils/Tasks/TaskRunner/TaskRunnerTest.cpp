/*
 * Checks a runner that does an owner's method on a worker and hands the result to a callback on
 * the GUI thread. SetTask prepares the work and Run starts it; setting a new task waits until the
 * running work has returned. Callbacks arrive when the test thread processes events, so the tests
 * wait for them with WaitUntil instead of blocking. Works and callbacks write into a journal whose
 * entries the assertions compare, while gates and short sleeps hold work back long enough to show
 * which call blocks.
 */
#include "Sources/Utils/Tasks/TaskRunner/TaskRunner.h"
#include "tests/support/Gate.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using velmoratest::Gate;

// Log shared by the worker and the GUI thread. Entries hands out a copy made under the lock, so
// callers can iterate over it while others still add.
class Journal
{
public:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(entry);
    }
    std::vector<std::string> Entries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }
    size_t Size() { return Entries().size(); }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

std::vector<std::string> Matching(const std::vector<std::string>& entries, const std::string& prefix)
{
    std::vector<std::string> matching;
    for (const std::string& entry : entries) {
        if (entry.compare(0, prefix.size(), prefix) == 0)
            matching.push_back(entry);
    }
    return matching;
}

// Counts the callback events posted to any object of the GUI thread.
class CallbackEventCounter : public QObject
{
public:
    CallbackEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~CallbackEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == vexathread::RegisteredEventType())
            ++count;
        // False lets the event go on to its receiver; counting must not swallow the callback.
        return false;
    }
    int count = 0;
};

class Owner
{
public:
    Owner() : runner(vexathread::TaskRunner::Create()) {}
    // Runs before the members go, so work still in progress finishes while the journal it writes
    // to exists.
    ~Owner() { vexathread::DestroyTask(runner); }

    int Compute(int value, Gate* gate)
    {
        if (gate)
            gate->Pass();
        journal.Add("work " + std::to_string(value));
        return value * 10;
    }
    void OnComputed(int result)
    {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        journal.Add("callback " + std::to_string(result));
        if (outside)
            outside->Add("callback " + std::to_string(result));
    }

    void Touch() { journal.Add("void work"); }
    void OnTouched() { journal.Add("no-argument callback"); }

    std::unique_ptr<std::string> MakeText(std::string text) { return std::make_unique<std::string>(text); }
    void OnText(std::unique_ptr<std::string> text, int extra)
    {
        journal.Add(*text + " " + std::to_string(extra));
    }

    bool WaitForCancel(vexathread::CancelInfo& cancel, Gate* started, std::shared_ptr<int> /*kept*/)
    {
        started->Open();
        while (!cancel.cancelled)
            std::this_thread::yield();
        return true;
    }
    void OnCancelled(bool seen) { journal.Add(seen ? "saw cancel" : "no cancel"); }

    int Hold(std::shared_ptr<int> held) { return *held; }

    Journal journal;
    // Set by a test that destroys the owner: a callback that came afterwards would be looked for
    // here, since journal is gone by then.
    Journal* outside = nullptr;
    std::unique_ptr<vexathread::TaskRunner> runner;
};

TEST(TaskRunner, SecondRunWaitsForTheFirstAndCallbacksKeepTheirOrder)
{
    Owner owner;
    Gate gate;
    owner.runner->SetTask(&Owner::Compute, &owner, 1, &gate)->Run(&Owner::OnComputed, &owner);
    std::thread opener([&] {
        // The second start below is blocked until the first work has passed.
        QThread::msleep(20);
        gate.Open();
    });
    auto* second = owner.runner->SetTask(&Owner::Compute, &owner, 2, static_cast<Gate*>(nullptr));
    owner.journal.Add("second task set");
    second->Run(&Owner::OnComputed, &owner);
    opener.join();
    // Five entries: two works, two callbacks and the line added above.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return owner.journal.Size() == 5; }));
    const std::vector<std::string> entries = owner.journal.Entries();
    // Only the first two places are fixed: work 2 runs on the worker while callback 10 waits for
    // this thread, so either may come first.
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 2),
              (std::vector<std::string>{"work 1", "second task set"}));
    EXPECT_EQ(Matching(entries, "callback"), (std::vector<std::string>{"callback 10", "callback 20"}));
}

TEST(TaskRunner, VoidWorkGetsANoArgumentCallbackAndAMoveOnlyResultTravelsWithExtras)
{
    Owner owner;
    owner.runner->SetTask(&Owner::Touch, &owner)->Run(&Owner::OnTouched, &owner);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return owner.journal.Size() == 2; }));
    owner.runner->SetTask(&Owner::MakeText, &owner, std::string("made"))->Run(&Owner::OnText, &owner, 7);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return owner.journal.Size() == 3; }));
    EXPECT_EQ(owner.journal.Entries(), (std::vector<std::string>{"void work", "no-argument callback", "made 7"}));
}

TEST(TaskRunner, RunWithoutCallbackPostsNothing)
{
    CallbackEventCounter counter;
    Owner owner;
    owner.runner->SetTask(&Owner::Touch, &owner)->Run();
    // No callback will announce the end, so the test waits on the runner itself.
    vexathread::WaitTask(owner.runner.get());
    EXPECT_EQ(owner.journal.Entries(), std::vector<std::string>{"void work"});
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.count, 0);

    // The counter does see a run with a callback.
    owner.runner->SetTask(&Owner::Touch, &owner)->Run(&Owner::OnTouched, &owner);
    // One entry is left from the run without a callback; this run adds its work and its callback.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return owner.journal.Size() == 3; }));
    EXPECT_EQ(counter.count, 1);
}

TEST(TaskRunner, OwnerDestroyedMidWorkBlocksUntilTheWorkReturnsAndGetsNoCallback)
{
    Journal outside;
    Gate gate;
    auto owner = std::make_unique<Owner>();
    owner->outside = &outside;
    owner->runner->SetTask(&Owner::Compute, owner.get(), 3, &gate)->Run(&Owner::OnComputed, owner.get());
    std::thread opener([&] {
        QThread::msleep(20);
        outside.Add("gate opened");
        gate.Open();
    });
    // Blocks until the opener has let the work through, so "gate opened" must precede "owner
    // destroyed".
    owner.reset();
    outside.Add("owner destroyed");
    opener.join();
    // Delivers whatever is still queued, so a callback that outlived the owner would show up in
    // the outside journal.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(outside.Entries(), (std::vector<std::string>{"gate opened", "owner destroyed"}));
}

TEST(TaskRunner, SetTaskDuringARunReturnsAfterItAndDropsTheOldTaskAfterTheJoin)
{
    Owner owner;
    Journal order;
    Gate started;
    // The deleter logs the moment the last reference goes, which makes the old task's destruction
    // visible in the order.
    auto tracked = std::shared_ptr<int>(new int(5), [&order](int* value) {
        order.Add("old task destroyed");
        delete value;
    });
    // std::ref makes the work poll the runner's own flag; a copy would not see the cancel set
    // later.
    owner.runner->SetTask(&Owner::WaitForCancel, &owner, std::ref(owner.runner->GetCancelInfo()), &started, tracked)
        ->Run(&Owner::OnCancelled, &owner);
    // Leaves the task's copies as the last references, so its destruction fires the deleter.
    tracked.reset();
    started.Pass();
    std::thread canceller([&] {
        QThread::msleep(20);
        order.Add("cancel set");
        owner.runner->GetCancelInfo().cancelled = true;
    });
    // Blocks until the canceller has set the flag and the work has left its loop.
    auto* next = owner.runner->SetTask(&Owner::Compute, &owner, 4, static_cast<Gate*>(nullptr));
    order.Add("set task returned");
    canceller.join();
    EXPECT_EQ(order.Entries(),
              (std::vector<std::string>{"cancel set", "old task destroyed", "set task returned"}));

    // The next start clears the flag again.
    next->Run(&Owner::OnComputed, &owner);
    EXPECT_FALSE(owner.runner->GetCancelInfo().cancelled);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return owner.journal.Size() == 3; }));
    std::vector<std::string> entries = owner.journal.Entries();
    // The callback of the cancelled run waits for this thread while work 4 runs on the worker, so
    // their order varies.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"callback 40", "saw cancel", "work 4"}));
}

} // namespace
