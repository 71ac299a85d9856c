/*
 * Checks the order and the locking of the connection holder's teardown, using a fake connection
 * that counts its calls. Threads are steered by promises, so each test knows who holds a lock
 * before Teardown starts. The holder is one shared instance, so every test has to leave it without
 * a connection and with both locks free.
 */
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "tests/Sources/Device/FakeConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

using velmoratest::FakeConnection;

MultiDeviceConnection& Holder() { return MultiDeviceConnection::Instance(); }

// Both locks are free: each can be taken at once (and is given back).
void ExpectBothLocksFree()
{
    EXPECT_TRUE(Holder().Lock().TryLock());
    Holder().Lock().Unlock();
    EXPECT_TRUE(Holder().SecondLock().TryLock());
    Holder().SecondLock().Unlock();
    EXPECT_FALSE(Holder().IsInUse());
}

class HolderTeardown : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ConnectionLockGuard guard;
        Holder().SetConnection(nullptr);
    }
};

} // namespace

TEST_F(HolderTeardown, WithoutAConnectionItTakesAndFreesBothLocksAndTouchesNoDevice)
{
    // The teardown lock held elsewhere keeps the teardown waiting: it is
    // taken even when there is nothing to close.
    std::promise<void> held;
    // Fulfilled by a separate thread, because the main thread is blocked inside Teardown by then.
    std::promise<void> release;
    std::atomic<bool> doneWhileHeld{false};
    std::atomic<bool> teardownDone{false};
    std::thread other([&] {
        Holder().SecondLock().Lock();
        held.set_value();
        release.get_future().wait();
        // Sampled before the unlock: it would be true if Teardown had returned while the lock was
        // still held.
        doneWhileHeld = teardownDone.load();
        Holder().SecondLock().Unlock();
    });
    held.get_future().wait();
    int deviceCalls = 0;
    std::thread releaser([&] {
        // Gives a teardown that ignores the lock time to finish and be noticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        release.set_value();
    });
    Holder().Teardown([&] { ++deviceCalls; });
    teardownDone = true;
    other.join();
    releaser.join();
    EXPECT_FALSE(doneWhileHeld.load());
    EXPECT_EQ(deviceCalls, 0);
    ExpectBothLocksFree();
}

TEST_F(HolderTeardown, WithAConnectionTheDevicesCloseFirstThenTheConnectionOnce)
{
    auto connection = std::make_shared<FakeConnection>(true);
    Holder().SetConnection(connection);
    // Starts at -1 so that a callback that never ran differs from one that saw 0 closes.
    int closesSeenByDevices = -1;
    Holder().Teardown([&] { closesSeenByDevices = connection->closeCalls; });
    EXPECT_EQ(closesSeenByDevices, 0);
    EXPECT_EQ(connection->closeCalls, 1);
    EXPECT_EQ(Holder().GetConnection(), nullptr);
    ExpectBothLocksFree();

    Holder().Teardown([&] { closesSeenByDevices = 99; }); // nothing left to close
    EXPECT_EQ(connection->closeCalls, 1);
    // Still 0 and not 99, so the second callback was not run.
    EXPECT_EQ(closesSeenByDevices, 0);
}

TEST_F(HolderTeardown, AUserFindingNoConnectionStillUnlocksAndClearsTheMark)
{
    {
        // The inner block ends the guard before the locks are checked.
        ConnectionLockGuard guard;
        EXPECT_EQ(guard.Get(), nullptr);
        EXPECT_TRUE(Holder().IsInUse());
        EXPECT_TRUE(Holder().IsHeldByThisThread());
    }
    ExpectBothLocksFree();
}

// A user on another thread holds the connection: the teardown waits for the
// end of that use before it closes anything.
TEST_F(HolderTeardown, WaitsForAUserOnAnotherThread)
{
    auto connection = std::make_shared<FakeConnection>(true);
    Holder().SetConnection(connection);
    std::promise<void> inUse;
    std::promise<void> finish;
    std::atomic<int> closesDuringUse{-1};
    std::thread user([&] {
        ConnectionLockGuard guard;
        // Signalled only once the guard is held, so the teardown can't get in first.
        inUse.set_value();
        finish.get_future().wait();
        guard.Get()->SendTest1("alldevices");
        // Read while the guard is still held; a close during the use would make it 1.
        closesDuringUse = connection->closeCalls;
    });
    inUse.get_future().wait();
    EXPECT_FALSE(Holder().IsHeldByThisThread()) << "another thread's mark lets no one past";
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        finish.set_value();
    });
    // An empty callback is passed here, as only the wait and the close matter.
    Holder().Teardown({});
    user.join();
    releaser.join();
    EXPECT_EQ(closesDuringUse.load(), 0);
    EXPECT_EQ(connection->CountOf("Test1"), 1u) << "the user finished its send on the open connection";
    EXPECT_EQ(connection->closeCalls, 1);
    ExpectBothLocksFree();
}
