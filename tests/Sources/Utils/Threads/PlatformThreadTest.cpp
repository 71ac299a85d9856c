/*
 * Checks PlatformThread's record of its thread: the id and joinable state while it runs, after
 * Join and after Detach. A Gate shared with the thread holds it running until the test opens it,
 * so the running state can be looked at without a race.
 */
#include "Sources/Utils/Threads/PlatformThread.h"

#include "Sources/Utils/Threads/Threading.h"
#include "tests/Sources/Utils/Threads/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

struct Gate
{
    std::atomic<bool> open{false};
    // 0 until the thread has begun and stored its own id.
    std::atomic<uint32_t> runningOn{0};
    std::atomic<bool> done{false};
};

void WaitAtGate(void* argument)
{
    Gate& gate = *static_cast<Gate*>(argument);
    gate.runningOn = Threading::CurrentThreadId();
    while (!gate.open)
        Threading::SleepMs(1);
    // The thread's last access to the gate, so a test that has seen it may let the gate go.
    gate.done = true;
}

TEST(PlatformThread, ReportsItsIdWhileRunningAndNoneOnceJoined)
{
    Gate gate;
    PlatformThread thread(&WaitAtGate, &gate);
    ASSERT_TRUE(thread.Created());
    // The id is known as soon as the thread is made.
    const uint32_t id = thread.GetId();
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, Threading::CurrentThreadId());
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return gate.runningOn != 0; }));
    EXPECT_EQ(id, gate.runningOn);
    EXPECT_TRUE(thread.Joinable());

    gate.open = true;
    thread.Join();
    EXPECT_TRUE(gate.done);
    EXPECT_FALSE(thread.Joinable());
    EXPECT_EQ(thread.GetId(), 0u);
    thread.Join(); // already joined: at once
}

TEST(PlatformThread, DetachedThreadRunsOnAfterTheRecordIsGone)
{
    // Declared outside the inner scope because the detached thread gets a bare pointer, which
    // doesn't keep the gate alive.
    auto gate = std::make_shared<Gate>();
    {
        PlatformThread thread(&WaitAtGate, gate.get());
        thread.Detach();
        EXPECT_FALSE(thread.Joinable());
        EXPECT_EQ(thread.GetId(), 0u);
    } // destroying the detached record must not end the program
    gate->open = true;
    EXPECT_TRUE(velmoratest::WaitUntil([&] { return gate->done.load(); }));
}

} // namespace
