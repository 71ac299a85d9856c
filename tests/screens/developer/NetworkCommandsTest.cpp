// The multi-device test packets through the process's connection holder, on
// a connection that records what it is asked to send.
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/screens/developer/support/ConsoleFixture.h"

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using namespace developertest;
using velmoratest::FakeConnection;

namespace {

using Sent = FakeConnection::Sent;

// MultiDeviceConnection is one holder for the whole process, so a connection set by one test would
// still be there in the next. TearDown takes it out again, also after a failed assertion.
class NetworkCommands : public ConsoleTest
{
protected:
    void TearDown() override
    {
        MultiDeviceConnection::Instance().SetConnection(nullptr);
        ConsoleTest::TearDown();
    }
    // The holder and the test share the connection, which lets the test read the recorded packets
    // after the command has returned.
    std::shared_ptr<FakeConnection> Connect(bool server)
    {
        auto connection = std::make_shared<FakeConnection>(server);
        MultiDeviceConnection::Instance().SetConnection(connection);
        return connection;
    }
    static QStringList RoundLines()
    {
        // Other parts of the process log too; the filter keeps just the lines that the rounds
        // write.
        return Lines().filter(QRegExp(QStringLiteral("^Network Test ")));
    }
};

} // namespace

TEST_F(NetworkCommands, NetworkTestThreeOnAServerAlternatesTheTwoPacketsToAllDevices)
{
    auto server = Connect(true);
    prompts->numbers = {3};
    Type(QStringLiteral("networktest"));
    const Sent test1{"Test1", "alldevices"};
    const Sent test2{"Test2", "alldevices"};
    // Each round sends Test1 and then Test2, so three rounds make six packets in strict
    // alternation.
    EXPECT_EQ(server->SentCommands(), (std::vector<Sent>{test1, test2, test1, test2, test1, test2}));
    EXPECT_EQ(RoundLines(), (QStringList{"Network Test 0", "Network Test 1", "Network Test 2"}));
    // One question is the console's prompt for the command, the other asks for the iterations.
    ASSERT_EQ(prompts->asked.size(), 2u);
    EXPECT_EQ(prompts->asked[1].kind, QStringLiteral("int"));
    EXPECT_EQ(prompts->asked[1].title, QStringLiteral("Iterations"));
    EXPECT_EQ(prompts->asked[1].label, QStringLiteral("Iterations"));
    EXPECT_FALSE(MultiDeviceConnection::Instance().IsInUse());
    EXPECT_TRUE(MultiDeviceConnection::Instance().Lock().TryLock()) << "the lock was given back";
    // TryLock took the lock when it succeeded, so it has to be given back or the holder would stay
    // in use after this test.
    MultiDeviceConnection::Instance().Lock().Unlock();
}

TEST_F(NetworkCommands, NoRoundForZeroOrLessAndACancelledCountRunsTheDefaultHundred)
{
    auto server = Connect(true);
    for (int count : {0, -4}) {
        prompts->numbers = {count};
        Type(QStringLiteral("networktest"));
    }
    EXPECT_TRUE(server->SentCommands().empty());
    EXPECT_TRUE(RoundLines().isEmpty());

    // An empty optional plays the cancelled dialog. It differs from an entered 0: zero runs no
    // round, a cancel runs a hundred.
    prompts->numbers = {std::nullopt};
    Type(QStringLiteral("networktest"));
    EXPECT_EQ(RoundLines().size(), 100);
    EXPECT_EQ(server->CountOf("Test1"), 100u);
    EXPECT_EQ(server->CountOf("Test2"), 100u);
}

TEST_F(NetworkCommands, OnAClientOrWithoutAConnectionOnlyTheLinesAreWritten)
{
    // A client connection sends none of the test packets, but the rounds are still counted and
    // logged.
    auto client = Connect(false);
    prompts->numbers = {2};
    Type(QStringLiteral("networktest"));
    Type(QStringLiteral("sendtest1"));
    Type(QStringLiteral("sendtest2"));
    EXPECT_TRUE(client->SentCommands().empty());
    EXPECT_EQ(RoundLines(), (QStringList{"Network Test 0", "Network Test 1"}));

    MultiDeviceConnection::Instance().SetConnection(nullptr);
    // Without this the two round lines of the client part would still be listed and the comparison
    // below would see four.
    ConsoleLines::Instance().Clear();
    prompts->numbers = {2};
    Type(QStringLiteral("networktest"));
    Type(QStringLiteral("sendtest1"));
    EXPECT_EQ(RoundLines(), (QStringList{"Network Test 0", "Network Test 1"}));
    EXPECT_FALSE(MultiDeviceConnection::Instance().IsInUse());
}

TEST_F(NetworkCommands, SendTestOneAndTwoSendOnePacketEach)
{
    auto server = Connect(true);
    Type(QStringLiteral("sendtest1"));
    Type(QStringLiteral("sendtest2"));
    EXPECT_EQ(server->SentCommands(), (std::vector<Sent>{{"Test1", "alldevices"}, {"Test2", "alldevices"}}));
}

// Another thread's use holds the lock: the command waits until it ends.
TEST_F(NetworkCommands, SendTest1WaitsForAUseOnAnotherThread)
{
    auto server = Connect(true);
    std::promise<void> held;
    std::promise<void> release;
    // Starts at a value the final check rejects, so a 0 can only have been written by the other
    // thread.
    std::size_t sentWhileHeld = 99;
    std::thread user([&] {
        // The guard lives until the end of the lambda, so the count below is taken while the lock
        // is still held.
        ConnectionLockGuard guard;
        held.set_value();
        release.get_future().wait();
        sentWhileHeld = server->CountOf("Test1");
    });
    // The command may start only once the other thread really holds the lock; otherwise it could
    // get there first and send without waiting.
    held.get_future().wait();
    // Frees the other thread's use from inside the command's wait: if the
    // command did not wait, it would have sent before this runs.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release.set_value();
    });
    Type(QStringLiteral("sendtest1"));
    // The join also makes the other thread's write to sentWhileHeld visible here before it is
    // read.
    user.join();
    releaser.join();
    EXPECT_EQ(sentWhileHeld, 0u);
    EXPECT_EQ(server->CountOf("Test1"), 1u);
}

// Code of this thread that already holds the use (a command run from inside
// a use) goes on under it instead of waiting for itself.
TEST_F(NetworkCommands, AUseThisThreadHoldsLetsTheCommandThrough)
{
    auto server = Connect(true);
    {
        ConnectionLockGuard guard;
        Type(QStringLiteral("sendtest2"));
        // The command takes and ends its own use inside this one; its end must not release the
        // outer guard.
        EXPECT_TRUE(MultiDeviceConnection::Instance().IsHeldByThisThread()) << "the outer use stays";
    }
    EXPECT_EQ(server->CountOf("Test2"), 1u);
    EXPECT_FALSE(MultiDeviceConnection::Instance().IsInUse());
}
