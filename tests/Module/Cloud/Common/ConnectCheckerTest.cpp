/*
 * Runs the shared ConnectChecker against local addresses that answer, refuse or stay silent, and
 * checks when it emits NoConnect and what it logs. A test installs the probe address, starts the
 * checker and polls until requests, signals or log lines show up. The signals are recorded on the
 * checker's own thread through a direct connection, and the fixture stops the checker before it
 * removes that connection. The last test covers stopping while a receiver still has to take a
 * signal on the stopping thread.
 */
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/ConnectChecker.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using velmoratest::LoopbackWebServer;

// Records each NoConnect on the loop's thread.
struct NoConnectLog
{
    // Guards both lists: Record adds to them on the loop's thread while the test polls Count from
    // its own.
    std::mutex mutex;
    std::vector<qint64> atMs;
    std::vector<VexaNetworkStatus> statuses;
    QElapsedTimer clock;

    void Record(const VexaNetworkStatus& status)
    {
        std::lock_guard<std::mutex> lock(mutex);
        atMs.push_back(clock.elapsed());
        statuses.push_back(status);
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return atMs.size();
    }
};

// Polls every 10 ms and gives up once the limit has passed. It only sleeps and handles no Qt
// events, so calls queued for the test's thread stay undelivered while it waits.
bool WaitFor(const std::function<bool()>& condition, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class ConnectCheckerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without this a proxy set for the application could take the probes to the local
        // addresses.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        velmoratest::TakeLogLines();
        // A direct connection runs Record at once on the emitting thread; a queued one would
        // depend on an event loop. The lambda holds this fixture, so the connection must not
        // outlive it.
        m_connection = QObject::connect(
            &ConnectChecker::Instance(), &ConnectChecker::NoConnect, &ConnectChecker::Instance(),
            [this](const VexaNetworkStatus& status) { m_log.Record(status); }, Qt::DirectConnection);
    }
    void TearDown() override
    {
        // Stopped first, so no signal can reach the fixture while it is taken down. After tests
        // that stopped the checker themselves this is a second Stop, which has to do no harm.
        ConnectChecker::Instance().Stop();
        QObject::disconnect(m_connection);
        CloudEndpoints::Install(CloudEndpoints::BuiltIn());
    }

    // Changes only the probe address and keeps the other built-in ones. It is called before Start,
    // so the first probe already uses it.
    void ProbeAt(const QString& url)
    {
        CloudEndpoints endpoints = CloudEndpoints::BuiltIn();
        endpoints.probeSite = url;
        CloudEndpoints::Install(endpoints);
    }

    // Called just before Start, so the recorded times count from the start of the loop.
    void StartClock() { m_log.clock.start(); }

    NoConnectLog m_log;
    QMetaObject::Connection m_connection;
};

TEST_F(ConnectCheckerTest, TwoStartsRunOneLoopThatOneStopEnds)
{
    LoopbackWebServer server;
    ASSERT_TRUE(server.Start());
    ProbeAt(server.Url(QStringLiteral("/probe")));
    ConnectChecker::Instance().Start();
    ConnectChecker::Instance().Start();
    // Three requests give two gaps to measure. A second loop would put its probes in between and
    // make gaps shorter than 950 ms, which is 50 ms less than the pause.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() >= 3; }, 10000));
    ConnectChecker::Instance().Stop();
    EXPECT_FALSE(ConnectChecker::Instance().IsRunning());
    const auto& requests = server.Requests();
    // One loop: a probe, then the second's pause, never two probes at once.
    for (size_t i = 1; i < requests.size(); ++i)
        EXPECT_GE(requests[i].receivedMs - requests[i - 1].receivedMs, 950);
    // Answered probes emit nothing.
    EXPECT_EQ(m_log.Count(), 0u);
}

TEST_F(ConnectCheckerTest, RefusedProbeSignalsInTheSamePass)
{
    ProbeAt(velmoratest::RefusingUrl());
    StartClock();
    ConnectChecker::Instance().Start();
    ASSERT_TRUE(WaitFor([&] { return m_log.Count() >= 1; }, 5000));
    ConnectChecker::Instance().Stop();
    // Below the first probe's limit of 1500 ms, so the signal came from the refusal and not from a
    // time-out.
    EXPECT_LT(m_log.atMs[0], 1500);
    EXPECT_EQ(m_log.statuses[0].NetworkError(), QNetworkReply::ConnectionRefusedError);
    const QStringList lines = velmoratest::TakeLogLines().filter(QStringLiteral("ConnectChecker"));
    // Makes the three indexes below valid; lines of a further pass may follow them.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("ConnectChecker | status: 0 attemptCount = 0 timeout = 1500"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("ConnectChecker | Status: "))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("ConnectChecker | NoConnect is emited"));
}

TEST_F(ConnectCheckerTest, SilentSiteSignalsAfterThreeTimedOutProbes)
{
    velmoratest::SilentPort silent;
    ASSERT_TRUE(silent.IsOpen());
    ProbeAt(silent.Url());
    StartClock();
    ConnectChecker::Instance().Start();
    ASSERT_TRUE(WaitFor([&] { return m_log.Count() >= 1; }, 20000));
    ConnectChecker::Instance().Stop();
    // 1.5 + 1 + 2.5 + 1 + 3.5 s
    EXPECT_GE(m_log.atMs[0], 9300);
    // The waits add up to 9.5 s. The lower bound allows 0.2 s of timer error, the upper one 4.5 s
    // for a slow machine.
    EXPECT_LT(m_log.atMs[0], 14000);
    // A time-out leaves both codes at 0, which tells it apart from a refused connection.
    EXPECT_EQ(m_log.statuses[0].NetworkError(), 0);
    EXPECT_EQ(m_log.statuses[0].HttpCode(), 0);
    const QStringList lines = velmoratest::TakeLogLines().filter(QStringLiteral("ConnectChecker"));
    EXPECT_EQ(lines.mid(0, 4),
              QStringList({QStringLiteral("ConnectChecker | status: 0 attemptCount = 0 timeout = 1500"),
                           QStringLiteral("ConnectChecker | status: 0 attemptCount = 1 timeout = 2500"),
                           QStringLiteral("ConnectChecker | status: 0 attemptCount = 2 timeout = 3500"),
                           QStringLiteral("ConnectChecker | Exit by timeout | NoConnect is emited")}));
}

TEST_F(ConnectCheckerTest, TimedOutCountSurvivesStopAndStart)
{
    velmoratest::SilentPort silent;
    ASSERT_TRUE(silent.IsOpen());
    ProbeAt(silent.Url());
    ConnectChecker::Instance().Start();
    // Waits for the log line of the second attempt. Peeking leaves the lines in place, so each
    // poll sees the whole list.
    ASSERT_TRUE(WaitFor(
        [&] {
            return !velmoratest::PeekLogLines()
                        .filter(QStringLiteral("ConnectChecker | status: 0 attemptCount = 1 timeout = 2500"))
                        .isEmpty();
        },
        15000));
    ConnectChecker::Instance().Stop();
    // Two attempts are not enough for a signal; it takes a third.
    EXPECT_EQ(m_log.Count(), 0u);

    // Only the second run is timed. If Stop had reset the count, three probes and their pauses
    // would again take about 9.5 s, far above the 3 s allowed.
    StartClock();
    ConnectChecker::Instance().Start();
    ASSERT_TRUE(WaitFor([&] { return m_log.Count() >= 1; }, 10000));
    // The third timed-out probe in a row comes after one 1.5 s limit.
    EXPECT_LT(m_log.atMs[0], 3000);
}

// A receiver on the stopping thread, reached through a blocking connection:
// Stop hands it the waiting call instead of waiting for ever.
TEST_F(ConnectCheckerTest, StopDeliversABlockedNoConnectOnItsOwnThread)
{
    ProbeAt(velmoratest::RefusingUrl());
    std::atomic<bool> emitting{false};
    // A plain int is enough: the blocking connection runs its slot on the receiver's thread, which
    // is the one that reads it.
    int delivered = 0;
    QObject receiver; // lives on this thread
    // Connected before the blocking slot, and Qt calls slots in the order of connection, so the
    // flag is set before the loop's thread gets stuck in the blocking call.
    const auto first = QObject::connect(
        &ConnectChecker::Instance(), &ConnectChecker::NoConnect, &receiver, [&] { emitting = true; },
        Qt::DirectConnection);
    const auto blocking = QObject::connect(
        &ConnectChecker::Instance(), &ConnectChecker::NoConnect, &receiver, [&] { ++delivered; },
        Qt::BlockingQueuedConnection);
    ConnectChecker::Instance().Start();
    // No events are handled during this wait, so the blocking call is still undelivered when Stop
    // begins.
    ASSERT_TRUE(WaitFor([&] { return emitting.load(); }, 5000));
    ConnectChecker::Instance().Stop();
    EXPECT_EQ(delivered, 1);
    // The lambdas refer to locals of this test, so they are disconnected before those go out of
    // scope.
    QObject::disconnect(first);
    QObject::disconnect(blocking);
}

} // namespace
