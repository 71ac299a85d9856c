// Blocking calls from one thread into another's event loop, and holds let
// go on the application's thread.
#include "Sources/Utils/Threads/QueuedCall.h"

#include "tests/Sources/Utils/Threads/ReleaseWatch.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A thread running its event loop, with an object living on it.
class LoopThread
{
public:
    LoopThread()
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
    }
    ~LoopThread()
    {
        m_thread.quit();
        m_thread.wait();
    }
    QObject* Anchor() { return &m_anchor; }
    QThread* Thread() { return &m_thread; }

private:
    QThread m_thread;
    QObject m_anchor;
};

TEST(QueuedCall, ABlockingCallRunsOnTheContextsThreadAndItsWritesAreSeenOnReturn)
{
    LoopThread loop;
    QThread* ranOn = nullptr;
    int written = 0;
    ASSERT_TRUE(vexathread::CallBlocking(loop.Anchor(), [&] {
        ranOn = QThread::currentThread();
        written = 7;
    }));
    EXPECT_EQ(ranOn, loop.Thread());
    EXPECT_EQ(written, 7);
}

// Qt's own blocking connection would wait for itself here.
TEST(QueuedCall, ABlockingCallFromTheContextsOwnThreadIsRefusedUnrun)
{
    QObject here;
    bool ran = false;
    EXPECT_FALSE(vexathread::CallBlocking(&here, [&] { ran = true; }));
    EXPECT_FALSE(vexathread::CallBlocking(nullptr, [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

// Callers that go on at once after each call from several threads (each
// next wait where the last one was): every call runs once, in each
// caller's order.
TEST(QueuedCall, CallersThatGoOnAtOnceFromSeveralThreadsEachSeeTheirCallsRun)
{
    LoopThread loop;
    constexpr int kCallers = 4;
    constexpr int kCalls = 500;
    std::vector<int> counts(kCallers, 0);
    std::atomic<int> outOfOrder{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.emplace_back([&, c] {
            for (int i = 0; i < kCalls; ++i) {
                const int expected = i;
                const bool called = vexathread::CallBlocking(loop.Anchor(), [&counts, &outOfOrder, c, expected] {
                    if (counts[c] != expected)
                        ++outOfOrder;
                    ++counts[c];
                });
                if (!called)
                    ++outOfOrder;
            }
        });
    }
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(outOfOrder.load(), 0);
    for (int c = 0; c < kCallers; ++c)
        EXPECT_EQ(counts[c], kCalls);
}

// A worker's hold, the last one, goes to the application's thread; on that
// thread a hold is let go at once.
TEST(ReleaseOnApplicationThread, AWorkersLastHoldIsLetGoOnTheApplicationsThread)
{
    std::atomic<QThread*> destroyedOn{nullptr};
    std::thread worker([held = std::make_shared<velmoratest::ReleaseWatch>(destroyedOn)]() mutable {
        vexathread::ReleaseOnApplicationThread(std::move(held));
    });
    worker.join();
    EXPECT_EQ(destroyedOn.load(), nullptr) << "let go before the application's thread ran the call";
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return destroyedOn.load() != nullptr; }));
    EXPECT_EQ(destroyedOn.load(), QCoreApplication::instance()->thread());

    std::atomic<QThread*> hereDestroyedOn{nullptr};
    vexathread::ReleaseOnApplicationThread(std::make_shared<velmoratest::ReleaseWatch>(hereDestroyedOn));
    EXPECT_EQ(hereDestroyedOn.load(), QCoreApplication::instance()->thread());
}

// Qt destroys a queued call unrun on the thread that takes it out of the
// queue; a worker's hold in such a call is never let go there (it might be
// the owner of the worker's own thread): it is kept.
TEST(ReleaseOnApplicationThread, AHoldInACallQtDropsOnTheWorkerIsKeptNotLetGoThere)
{
    std::atomic<QThread*> destroyedOn{nullptr};
    auto held = std::make_shared<velmoratest::ReleaseWatch>(destroyedOn);
    const std::weak_ptr<velmoratest::ReleaseWatch> watched = held;
    std::thread worker([held = std::move(held)]() mutable {
        vexathread::ReleaseOnApplicationThread(std::move(held));
        QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(destroyedOn.load(), nullptr);
    EXPECT_FALSE(watched.expired());
}

} // namespace
