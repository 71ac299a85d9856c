#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Device/NetDevice/HolderLock.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

using velmoratest::FakeConnection;
using velmoratest::FakeDevice;

class Holder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(connection);
    }
    void TearDown() override
    {
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(nullptr);
    }
    std::shared_ptr<FakeConnection> connection = std::make_shared<FakeConnection>(true);
};

TEST_F(Holder, StoppingAllDevicesSkipsTheLockOnlyOnTheThreadThatHoldsIt)
{
    RecDeviceManager registry(false, false);
    auto device = std::make_shared<FakeDevice>("K9", 9);
    registry.AddDevice(device);

    // The holding thread itself: no second lock, no wait.
    {
        ConnectionLockGuard guard;
        registry.StopAllDevices();
        EXPECT_TRUE(MultiDeviceConnection::Instance().IsHeldByThisThread());
    }
    EXPECT_EQ(device->endListenCalls.load(), 1);

    // Another thread waits for the holder: its mark lets no one past.
    std::atomic<bool> stopped{false};
    std::thread other;
    {
        ConnectionLockGuard guard;
        other = std::thread([&] {
            EXPECT_FALSE(MultiDeviceConnection::Instance().IsHeldByThisThread());
            registry.StopAllDevices();
            stopped = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(stopped.load());
        EXPECT_EQ(device->endListenCalls.load(), 1);
    }
    other.join();
    EXPECT_TRUE(stopped.load());
    EXPECT_EQ(device->endListenCalls.load(), 2);
    EXPECT_FALSE(MultiDeviceConnection::Instance().IsInUse());

    // A device thread's try-lock marks the holder as its own.
    {
        HolderTryLock tried;
        ASSERT_NE(tried.Get(), nullptr);
        EXPECT_TRUE(MultiDeviceConnection::Instance().IsHeldByThisThread());
        registry.StopAllDevices();
    }
    EXPECT_EQ(device->endListenCalls.load(), 3);
}

// A client's close joins its listener thread, which may be stopping this
// station's devices for the server at that moment and so waits for the
// holder's lock: the exit teardown closes only after it let go of both
// locks, so the stop gets through and the close returns.
class ClosingJoinsAStopAll : public FakeConnection
{
public:
    explicit ClosingJoinsAStopAll(RecDeviceManager& registry)
        : FakeConnection(false)
        , m_registry(registry)
    {
    }
    ~ClosingJoinsAStopAll() override { JoinListener(); }
    void CloseConnection() override
    {
        FakeConnection::CloseConnection();
        std::future<void> done = m_stopped.get_future();
        m_listener = std::thread([this] {
            m_registry.StopAllDevices();
            m_stopped.set_value();
        });
        // A generous bound, and the listener is joined only after the
        // teardown returned: a deadlock fails the test instead of hanging it.
        stopAllFinishedDuringClose = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    }
    void JoinListener()
    {
        if (m_listener.joinable())
            m_listener.join();
    }
    std::atomic<bool> stopAllFinishedDuringClose{false};

private:
    RecDeviceManager& m_registry;
    std::promise<void> m_stopped;
    std::thread m_listener;
};

TEST(HolderExit, TheTeardownClosesTheConnectionOutsideBothLocks)
{
    RecDeviceManager registry(false, false);
    auto device = std::make_shared<FakeDevice>("K9", 9);
    registry.AddDevice(device);
    auto connection = std::make_shared<ClosingJoinsAStopAll>(registry);
    {
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(connection);
    }
    int devicesClosed = 0;
    MultiDeviceConnection::Instance().Teardown([&] { ++devicesClosed; });
    connection->JoinListener();
    EXPECT_EQ(devicesClosed, 1);
    EXPECT_EQ(connection->closeCalls, 1);
    EXPECT_TRUE(connection->stopAllFinishedDuringClose.load());
    EXPECT_EQ(device->endListenCalls.load(), 1);
    EXPECT_EQ(MultiDeviceConnection::Instance().GetConnection(), nullptr);
    EXPECT_FALSE(MultiDeviceConnection::Instance().IsInUse());
}

} // namespace
