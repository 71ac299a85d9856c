/*
 * Checks that CriticalLock excludes threads through Lock, LockSlow and TryLock, and that it is not
 * tied to the thread that took it: one thread may release what another holds. A holder that locks
 * again does not nest but waits until some other thread releases, and it notices that only at a
 * periodic re-check. The timing cases tell this re-check apart from the prompt wake-up that other
 * waiters get.
 */
#include "Sources/Utils/Threads/CriticalLock.h"

#include "tests/Sources/Utils/Threads/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <ostream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The async launch policy forces a new thread, and get() waits for its answer. After a true result
// the lock stays held although that thread has ended, so the caller has to unlock it.
bool TryLockFromAnotherThread(CriticalLock& lock)
{
    return std::async(std::launch::async, [&lock] { return lock.TryLock(); }).get();
}

TEST(CriticalLock, TryLockExcludesOtherThreads)
{
    CriticalLock lock;
    EXPECT_TRUE(lock.TryLock());
    EXPECT_FALSE(TryLockFromAnotherThread(lock));
    lock.Unlock();
    EXPECT_TRUE(TryLockFromAnotherThread(lock));
    // Taken by the helper thread, released here.
    lock.Unlock();
    EXPECT_TRUE(lock.TryLock());
    lock.Unlock();
}

TEST(CriticalLock, TryLockByTheHolderFailsAndExtraUnlocksAreHarmless)
{
    CriticalLock lock;
    lock.Lock();
    EXPECT_FALSE(lock.TryLock());
    EXPECT_FALSE(TryLockFromAnotherThread(lock)); // still held
    lock.Unlock();
    lock.Unlock(); // a late release finds the lock free and leaves it so
    EXPECT_TRUE(lock.TryLock());
    EXPECT_FALSE(lock.TryLock());
    lock.Unlock();
}

// Even threads use Lock and odd ones LockSlow, so the two forms must exclude each other as well.
// The counter is a plain long: two writers inside at once could lose an increment and miss the
// total of 80000.
TEST(CriticalLock, ExcludesConcurrentWriters)
{
    CriticalLock lock;
    long counter = 0;
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&lock, &counter, t] {
            for (int i = 0; i < kRounds; ++i) {
                if (t % 2 == 0)
                    lock.Lock();
                else
                    lock.LockSlow();
                ++counter;
                lock.Unlock();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, long(kThreads) * kRounds);
}

// Another thread waits for the holder's release; it must wake at the release
// itself, not at the 1 s re-check that only the holder's own wait uses.
TEST(CriticalLock, WaiterOtherThanTheHolderWakesAtTheRelease)
{
    CriticalLock lock;
    lock.Lock();
    std::atomic<bool> waiting{false};
    std::future<Clock::time_point> taken = std::async(std::launch::async, [&] {
        waiting = true;
        lock.LockSlow();
        return Clock::now();
    });
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return waiting.load(); }));
    // The flag is set just before LockSlow, so this pause gives the waiter time to really block.
    std::this_thread::sleep_for(milliseconds(200));
    const Clock::time_point released = Clock::now();
    lock.Unlock();
    const Clock::time_point takenAt = taken.get();
    // A waiter that relied on the 1 s re-check would return about 800 ms after the release, as it
    // began waiting some 200 ms before it; 700 ms tells the two apart.
    EXPECT_LT(takenAt - released, milliseconds(700));
    EXPECT_FALSE(lock.TryLock()); // the waiter holds it now
    lock.Unlock();
}

struct HandOverCase
{
    const char* name;
    // A member pointer, so that one test body runs both forms.
    void (CriticalLock::*lockForm)();
    milliseconds recheckPeriod;
    milliseconds latestAfterRelease; // generous: the machine may be busy
};

void PrintTo(const HandOverCase& c, std::ostream* os)
{
    *os << c.name;
}

class CriticalLockHandOver : public ::testing::TestWithParam<HandOverCase>
{
};

// The holder waits for the lock a second time; another thread's release
// hands it back within the form's re-check period.
TEST_P(CriticalLockHandOver, SecondLockReturnsAfterAnotherThreadsRelease)
{
    const HandOverCase& c = GetParam();
    CriticalLock lock;
    (lock.*c.lockForm)();

    std::atomic<int64_t> releasedAtNs{0};
    std::thread releaser([&] {
        std::this_thread::sleep_for(milliseconds(200));
        // Noted before the unlock, so the second lock can't return earlier than this time.
        releasedAtNs = Clock::now().time_since_epoch().count();
        lock.Unlock();
    });
    const Clock::time_point asked = Clock::now();
    (lock.*c.lockForm)();
    const Clock::time_point returned = Clock::now();
    releaser.join();

    const Clock::time_point released{Clock::duration(releasedAtNs.load())};
    EXPECT_GE(returned, released);
    // The holder looks again only at its re-check period.
    EXPECT_GE(returned - asked, c.recheckPeriod);
    // LockSlow asks at 0 ms, the release comes at about 200 ms and the re-check at 1000 ms, so
    // some 800 ms pass after the release, well inside its 3000 ms.
    EXPECT_LT(returned - released, c.latestAfterRelease);
    // The lock was taken twice and released once, yet is held just once now: the single unlock
    // below frees it.
    EXPECT_FALSE(TryLockFromAnotherThread(lock));
    lock.Unlock();
    EXPECT_TRUE(TryLockFromAnotherThread(lock));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CriticalLockHandOver,
    ::testing::Values(HandOverCase{"Lock", &CriticalLock::Lock, milliseconds(10), milliseconds(750)},
                      HandOverCase{"LockSlow", &CriticalLock::LockSlow, milliseconds(1000), milliseconds(3000)}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

TEST(CriticalLock, HandOverByPollingTryLock)
{
    CriticalLock lock;
    lock.Lock();
    std::atomic<bool> released{false};
    std::thread releaser([&] {
        std::this_thread::sleep_for(milliseconds(100));
        lock.Unlock();
        released = true;
    });
    bool taken = false;
    while (!taken) {
        // Read before TryLock: if it were read afterwards, a release between the two would make a
        // rightly failed attempt look like an error.
        const bool releasedBefore = released;
        taken = lock.TryLock();
        if (releasedBefore) {
            EXPECT_TRUE(taken) << "first TryLock after the release must succeed";
            break;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    releaser.join();
    lock.Unlock();
    EXPECT_TRUE(TryLockFromAnotherThread(lock));
}

} // namespace
