/*
 * Exercises the serial communicators over a socat pty pair, with a simulated turntable on the far
 * end where replies matter. The plain communicator finishes Connect and Disconnect inside the
 * call, so the tests check their results at once. The threaded facade only accepts the request, so
 * its outcome is awaited with WaitFor, which keeps Qt events running meanwhile. The facade takes
 * its thread as a raw pointer, so the thread is declared first and outlives it.
 */
#include "tests/turntable/support/SimulatedTurntable.h"
#include "turntable/serialport/Communicators.h"
#include "turntable/serialport/TurntableCommunicatorThread.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace vserialport;
using turntabletest::WaitFor;

namespace {

// Errors stay separate so that a test can check their number and order. Replies are joined,
// because one reply may arrive in several pieces and the tests search the whole text. There is no
// lock, so the callbacks have to arrive on the thread that runs WaitFor.
struct RecordingDelegate : IDeviceCommunicatorDelegate {
    std::vector<std::string> errors;
    std::string replies;
    void OnError(const std::string& text) override { errors.push_back(text); }
    void OnReply(const std::string& text) override { replies += text; }
};

// The communicator thread, remembering the workers moved to it and the
// thread each was deleted on.
class WatchedThread : public ICommunicatorThread
{
public:
    // Workers released last are deleted while the thread stops; stopping
    // here, not in the thread's destructor, lets their notes land while
    // this object is still whole.
    ~WatchedThread() override { Stop(); }

    void MoveToWorker(QObject* object) override
    {
        // Connected without a receiver object, so the lambda runs directly on whichever thread
        // destroys the worker, and currentThread() names that thread. The connection must be made
        // before the move, while the object still belongs to the caller.
        QObject::connect(object, &QObject::destroyed, [this] { deletedOn = QThread::currentThread(); });
        m_thread.MoveToWorker(object);
    }
    void MoveToMainThread(QObject* object) override { m_thread.MoveToMainThread(object); }
    bool Stop() override { return m_thread.Stop(); }
    const QThread* Thread() const { return &m_thread; }

    // Written on the worker thread and polled from the test thread, hence atomic. Null means that
    // no moved object has been deleted yet.
    std::atomic<QThread*> deletedOn{nullptr};

private:
    TurntableCommunicatorThread m_thread;
};

class CommunicatorsTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the ports
    // without checking the pair again.
    void SetUp() override { ASSERT_TRUE(pair.IsReady()) << "socat did not make the pty pair"; }
    IDeviceCommunicator::ConnectionInfo AppPort() const { return {pair.AppPort(), ""}; }

    turntabletest::PtyPair pair;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// The same missing port fails in two ways: the plain Connect returns false, while the facade's
// returns true and the failure arrives later as a "Disconnected" error.
TEST_F(CommunicatorsTest, MissingPortFailsPlainlyAndReportsDisconnectedThroughTheFacade)
{
    auto plain = BuildSerialPortCommunicator();
    EXPECT_FALSE(plain->Connect({"/nonexistent/tty-none", ""}));
    EXPECT_FALSE(plain->IsConnected());

    WatchedThread thread;
    auto facade = BuildThreadedSerialPortCommunicator(&thread);
    facade->SetDelegate(delegate);
    EXPECT_TRUE(facade->Connect({"/nonexistent/tty-none", ""}));
    // The worker reports the port's own error text first, then the failed open.
    ASSERT_TRUE(WaitFor([&] { return !delegate->errors.empty() && delegate->errors.back() == "Disconnected"; }));
    EXPECT_FALSE(facade->IsConnected());
}

TEST_F(CommunicatorsTest, FacadeWritesOnceConnectedAndStopsAtANulByte)
{
    turntabletest::SimulatedTurntable sim(pair);
    ASSERT_TRUE(sim.IsReady());
    WatchedThread thread;
    auto facade = BuildThreadedSerialPortCommunicator(&thread);
    facade->SetDelegate(delegate);
    // Nothing is queued for later: a write before the connection is refused.
    EXPECT_FALSE(facade->Write("#GetVersionInfo."));
    ASSERT_TRUE(facade->Connect(AppPort()));
    ASSERT_TRUE(WaitFor([&] { return facade->IsConnected(); }));
    EXPECT_EQ(facade->GetConnectionInfo().interfaceName, pair.AppPort());

    // The length is given because a plain literal would end at the NUL before reaching the facade:
    // 18 characters, the NUL and 20 more make 39.
    EXPECT_TRUE(facade->Write(std::string("#GetStepsPerRound.\0#GetMaxAllowedSpeed.", 39)));
    ASSERT_TRUE(WaitFor([&] { return delegate->replies.find("[#GetStepsPerRound.12800]") != std::string::npos; }));
    // The transcript is a file apart from the serial line, so it is awaited as well. Only once the
    // first command shows up there does the missing second one mean anything.
    ASSERT_TRUE(WaitFor([&] { return sim.Received().contains("#GetStepsPerRound."); }));
    EXPECT_FALSE(sim.Received().contains("GetMaxAllowedSpeed"));
    EXPECT_TRUE(delegate->errors.empty());

    facade->Disconnect();
    ASSERT_TRUE(WaitFor([&] { return !delegate->errors.empty(); }));
    // The whole list is compared, so a requested disconnect must report exactly one error.
    EXPECT_EQ(delegate->errors, std::vector<std::string>{"Disconnected"});
}

TEST_F(CommunicatorsTest, PlainCommunicatorReadsRepliesOnItsOwnThread)
{
    turntabletest::SimulatedTurntable sim(pair);
    ASSERT_TRUE(sim.IsReady());
    auto plain = BuildSerialPortCommunicator();
    plain->SetDelegate(delegate);
    ASSERT_TRUE(plain->Connect(AppPort()));
    EXPECT_TRUE(plain->IsConnected());
    // Two commands go out in one write. The first makes the simulator end its replies with a
    // newline, which the search below includes.
    EXPECT_TRUE(plain->Write("#SetSendNewLines:1.#GetVersionInfo."));
    ASSERT_TRUE(WaitFor([&] { return delegate->replies.find("[#GetVersionInfo.SIM 1 0]\n") != std::string::npos; }));
    plain->Disconnect();
    EXPECT_FALSE(plain->IsConnected());
    EXPECT_FALSE(plain->Write("#l."));
    // Unlike the facade, the plain communicator reports no "Disconnected" when the caller closes
    // it.
    EXPECT_TRUE(delegate->errors.empty());
}

TEST_F(CommunicatorsTest, KillingTheLineReportsAnError)
{
    turntabletest::SimulatedTurntable sim(pair);
    ASSERT_TRUE(sim.IsReady());
    WatchedThread thread;
    auto facade = BuildThreadedSerialPortCommunicator(&thread);
    facade->SetDelegate(delegate);
    ASSERT_TRUE(facade->Connect(AppPort()));
    ASSERT_TRUE(WaitFor([&] { return facade->IsConnected(); }));
    // Kills socat without telling the facade, so the error has to come from the port itself. How
    // many errors follow is open, so the end of the test looks at the last one only.
    pair.KillSocat();
    ASSERT_TRUE(WaitFor([&] { return !delegate->errors.empty(); }));
    // The worker reports every error until the line is closed, as the
    // turntable does on the first one.
    facade->Disconnect();
    ASSERT_TRUE(WaitFor([&] { return delegate->errors.back() == "Disconnected"; }));
}

TEST_F(CommunicatorsTest, DestroyingAConnectedFacadeClosesThePortOnTheWorkerThread)
{
    WatchedThread thread;
    auto facade = BuildThreadedSerialPortCommunicator(&thread);
    std::weak_ptr<RecordingDelegate> gone;
    {
        auto shortLived = std::make_shared<RecordingDelegate>();
        facade->SetDelegate(shortLived);
        gone = shortLived;
    }
    ASSERT_TRUE(facade->Connect(AppPort()));
    ASSERT_TRUE(WaitFor([&] { return facade->IsConnected(); }));
    // Destroyed while connected and without Disconnect, so the cleanup itself must close the port.
    facade.reset();
    ASSERT_TRUE(WaitFor([&] { return thread.deletedOn.load() != nullptr; }));
    // A port object belongs to the thread it was moved to, so deletion on the test thread would be
    // a failure even if the port did close.
    EXPECT_EQ(thread.deletedOn.load(), thread.Thread());

    // Serial ports open exclusively: a second open works only once the worker closed its own.
    auto plain = BuildSerialPortCommunicator();
    EXPECT_TRUE(plain->Connect(AppPort()));
}

TEST(SerialInterfacesTest, ListComesFromTheInstalledProvider)
{
    SetSerialInterfaceProvider([] {
        return std::vector<IDeviceCommunicator::ConnectionInfo>{{"/tmp/tt-app", "simulated turntable"}};
    });
    const auto ports = ListSerialInterfaces();
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].interfaceDescription, "simulated turntable");
    // The provider is shared by the whole process; null takes the test's list out again for the
    // tests that follow.
    SetSerialInterfaceProvider(nullptr);
}

} // namespace
