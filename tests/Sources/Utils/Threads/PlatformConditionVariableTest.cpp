/*
 * Checks which waiters PlatformConditionVariable wakes: one for NotifyOne, all registered ones for
 * NotifyAll, and none later for a notification sent while nobody was registered. Waiters registers
 * and starts the blocked threads and counts those that return.
 */
#include "Sources/Utils/Threads/PlatformConditionVariable.h"

#include "tests/Sources/Utils/Threads/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

class Waiters
{
public:
    Waiters(PlatformConditionVariable& condition, int count)
    {
        for (int i = 0; i < count; ++i) {
            // Registered here and not in the new thread, so a notification sent right after
            // construction finds the waiter counted even if its thread has not reached WaitSignal
            // yet.
            condition.AddWaiter();
            m_threads.emplace_back([this, &condition] {
                condition.WaitSignal();
                ++woken;
            });
        }
    }
    // Joins, so a case must have woken all its waiters by the end of the scope or it hangs here.
    ~Waiters()
    {
        for (std::thread& thread : m_threads)
            thread.join();
    }

    std::atomic<int> woken{0};

private:
    std::vector<std::thread> m_threads;
};

TEST(PlatformConditionVariable, NotifyOneWakesExactlyOneWaiter)
{
    PlatformConditionVariable condition;
    Waiters waiters(condition, 2);
    condition.NotifyOne();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return waiters.woken == 1; }));
    // Leaves a wrongly woken second waiter time to show up in the count.
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(waiters.woken, 1);
    condition.NotifyOne();
    EXPECT_TRUE(velmoratest::WaitUntil([&] { return waiters.woken == 2; }));
}

TEST(PlatformConditionVariable, NotifyAllWakesEveryWaiterAndThenResets)
{
    PlatformConditionVariable condition;
    {
        Waiters waiters(condition, 3);
        condition.NotifyAll();
        EXPECT_TRUE(velmoratest::WaitUntil([&] { return waiters.woken == 3; }));
    }
    // The last woken waiter cleared the signal: a new waiter blocks.
    Waiters later(condition, 1);
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(later.woken, 0);
    condition.NotifyAll();
    EXPECT_TRUE(velmoratest::WaitUntil([&] { return later.woken == 1; }));
}

TEST(PlatformConditionVariable, NotificationWithoutWaitersIsLost)
{
    PlatformConditionVariable condition;
    condition.NotifyOne();
    condition.NotifyAll();
    Waiters waiters(condition, 1);
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(waiters.woken, 0);
    condition.NotifyOne();
    EXPECT_TRUE(velmoratest::WaitUntil([&] { return waiters.woken == 1; }));
}

} // namespace
