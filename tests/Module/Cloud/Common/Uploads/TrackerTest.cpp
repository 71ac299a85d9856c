/*
 * Runs real requests from a NetworkManager against a loopback server and checks the status,
 * callbacks and reply that each tracker handle reports. A test scripts a path where it needs a
 * special answer, starts the request, configures the already running tracker, then blocks in Wait
 * or GetReply or polls with WaitUntil. Callbacks write into objects on the test's stack through a
 * raw pointer, so those objects are declared before the handle that uses them and outlive it.
 */
#include "Module/Cloud/Common/NetworkManager.h"
#include "tests/Module/Cloud/Common/Uploads/WaitUntil.h"
#include "tests/support/LoopbackWebServer.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using network::NetworkManager;
using network::NetworkRequestTrackerCallbacks;
using network::TrackerHandle;
using velmoratest::LoopbackWebServer;
using velmoratest::WaitUntil;

namespace {

// Atomic because the callbacks can run on the request thread while the test thread polls the same
// numbers.
struct Counters
{
    std::atomic<int> upload{0};
    std::atomic<int> download{0};
    std::atomic<int> finished{0};
    std::atomic<int> watchdog{0};
    std::atomic<int> lastWatchdogStatus{-1};
};

NetworkRequestTrackerCallbacks Counting(Counters& counters)
{
    NetworkRequestTrackerCallbacks callbacks;
    // The lambdas below capture nothing and reach the counters only through this pointer. The
    // Counters object therefore has to stay alive until no callback can come any more.
    callbacks.userData = &counters;
    callbacks.onUploadProgress = [](void* data, qint64, qint64) { ++static_cast<Counters*>(data)->upload; };
    callbacks.onDownloadProgress = [](void* data, qint64, qint64) { ++static_cast<Counters*>(data)->download; };
    callbacks.onFinished = [](void* data) { ++static_cast<Counters*>(data)->finished; };
    callbacks.onWatchdogExpired = [](void* data) { ++static_cast<Counters*>(data)->watchdog; };
    return callbacks;
}

class TrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // server that is not listening.
        ASSERT_TRUE(m_server.Start());
        LoopbackWebServer::Response silent;
        // Requests to this path stay open until something on the client side ends them, which is
        // what the stall and abort tests rely on.
        silent.never = true;
        m_server.Script("GET", "/silent", silent);
        m_server.Script("PUT", "/silent", silent);
    }

    QNetworkRequest RequestTo(const QString& path) const { return QNetworkRequest(QUrl(m_server.Url(path))); }

    LoopbackWebServer m_server;
    // Declared after the server, so the fixture lets go of the manager before the server is
    // destroyed.
    std::shared_ptr<NetworkManager> m_manager = std::make_shared<NetworkManager>();
};

TEST_F(TrackerTest, EveryRequestGetsTheDefaultWatchdogOfTenSeconds)
{
    EXPECT_EQ(m_manager->RequestTimeout(), 10000u);
    TrackerHandle tracker = m_manager->Get(RequestTo("/plain"));
    EXPECT_EQ(tracker->GetTransferTimeout(), 10000);
    ASSERT_TRUE(tracker->Wait(-1));
    EXPECT_EQ(tracker->GetStatus(), network::kTrackerFinished);

    m_manager->SetRequestTimeout(2500);
    // The changed default applies to requests started afterwards. The handle is a temporary here
    // and is dropped at the end of the statement without any wait.
    EXPECT_EQ(m_manager->Get(RequestTo("/plain"))->GetTransferTimeout(), 2500);
}

TEST_F(TrackerTest, ATransferThatKeepsDrippingIsNeverReportedStalled)
{
    LoopbackWebServer::Response drip;
    drip.body = QByteArray(3000, 'd');
    drip.dripBytes = 100;
    drip.dripIntervalMs = 40; // about 1.3 s in all, many times the watchdog's period
    m_server.Script("GET", "/drip", drip);

    Counters counters;
    TrackerHandle tracker = m_manager->Get(RequestTo("/drip"));
    tracker->SetCallbacks(Counting(counters));
    // A 40 ms gap between pieces is a tenth of this period, so the watchdog stays quiet only if
    // progress restarts it. A limit on the total time would expire at 400 ms, with about 10 of the
    // 30 pieces sent.
    tracker->SetTransferTimeout(400);
    // Turns a wrong expiry into an aborted transfer, so it would also show in the body size and
    // the final status.
    tracker->SetAbortOnWatchdog(true);
    const std::shared_ptr<VexaNetworkReply> reply = tracker->GetReply(-1);

    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->GetBody()->size(), 3000);
    EXPECT_EQ(counters.watchdog.load(), 0);
    // A loose bound, since pieces that arrive close together may be reported in a single progress
    // call.
    EXPECT_GT(counters.download.load(), 3);
    EXPECT_EQ(tracker->GetStatus(), network::kTrackerFinished);
}

TEST_F(TrackerTest, AStallIsReportedEveryPeriodAndAbortedOnlyWhenAsked)
{
    Counters counters;
    TrackerHandle tracker = m_manager->Get(RequestTo("/silent"));
    tracker->SetCallbacks(Counting(counters));
    tracker->SetTransferTimeout(100);
    // Three expiries on one request show that the watchdog starts again after it fires, and the
    // checks below that it leaves the request running.
    ASSERT_TRUE(WaitUntil([&] { return counters.watchdog.load() >= 3; }));
    EXPECT_EQ(tracker->GetStatus(), network::kTrackerWatchdogExpired);
    EXPECT_TRUE(tracker->IsRunning());
    // A limit of 0 polls: while the request is still running the result is null.
    EXPECT_FALSE(tracker->GetReply(0)); // not finished yet

    tracker->Abort();
    ASSERT_TRUE(tracker->Wait(-1));
    EXPECT_EQ(tracker->GetStatus(), network::kTrackerAborted);

    Counters aborted;
    TrackerHandle timed = m_manager->Get(RequestTo("/silent"));
    timed->SetCallbacks(Counting(aborted));
    // Set before the period is shortened, so the very first expiry already aborts. In the other
    // order an expiry could slip in between the two calls and the count of 1 below would not hold.
    timed->SetAbortOnWatchdog(true);
    timed->SetTransferTimeout(100);
    const std::shared_ptr<VexaNetworkReply> reply = timed->GetReply(-1);
    ASSERT_TRUE(reply);
    EXPECT_EQ(timed->GetStatus(), network::kTrackerTimedOut);
    EXPECT_EQ(aborted.watchdog.load(), 1);
    // Qt's reply carries the cancel error here, so it is the tracker status that names the timeout
    // as the cause.
    EXPECT_EQ(reply->GetStatus().NetworkError(), QNetworkReply::OperationCanceledError);
}

TEST_F(TrackerTest, ABigUploadThatThePeerNeverReadsTripsTheWatchdog)
{
    velmoratest::SilentPort port;
    ASSERT_TRUE(port.IsOpen());
    Counters counters;
    // 64 << 20 is 67108864 bytes, meant to be far more than the socket buffers take in. A small
    // body could vanish into them and count as sent although the peer reads nothing.
    TrackerHandle tracker = m_manager->Put(QNetworkRequest(QUrl(port.Url("/big"))), QByteArray(64 << 20, 'u'));
    tracker->SetCallbacks(Counting(counters));
    tracker->SetAbortOnWatchdog(true);
    tracker->SetTransferTimeout(500);
    ASSERT_TRUE(tracker->Wait(-1));
    EXPECT_EQ(tracker->GetStatus(), network::kTrackerTimedOut);
    EXPECT_GE(counters.watchdog.load(), 1);
    // Waiters wake before onFinished runs.
    EXPECT_TRUE(WaitUntil([&] { return counters.finished.load() == 1; }));
}

TEST_F(TrackerTest, DeniedAndMissingContentGiveStatusEightWithTheHttpCode)
{
    LoopbackWebServer::Response forbidden;
    forbidden.status = 403;
    m_server.Script("GET", "/forbidden", forbidden);
    LoopbackWebServer::Response missing;
    missing.status = 404;
    m_server.Script("GET", "/missing", missing);

    // Spelling out the type of the first pair fixes the element type of the list; the second pair
    // of braces converts to it.
    for (const auto& [path, code] : {std::pair<QString, int>{"/forbidden", 403}, {"/missing", 404}}) {
        TrackerHandle tracker = m_manager->Get(RequestTo(path));
        const std::shared_ptr<VexaNetworkReply> reply = tracker->GetReply(-1);
        ASSERT_TRUE(reply) << path.toStdString();
        // Both codes end in the same tracker status, so a caller has to read HttpCode() to tell
        // 403 from 404.
        EXPECT_EQ(tracker->GetStatus(), network::kTrackerAccessDenied) << path.toStdString();
        EXPECT_EQ(reply->GetStatus().HttpCode(), code);
    }
}

TEST_F(TrackerTest, ASentBodyCountsAsSentWhileTheAnswerIsAwaited)
{
    // Qt reports no upload progress for an empty body, so a small one.
    TrackerHandle tracker = m_manager->Put(RequestTo("/silent"), QByteArray("x"));
    // The path never answers, so the request stays in this state once the body is out and polling
    // cannot miss it.
    ASSERT_TRUE(WaitUntil([&] { return tracker->GetStatus() == network::kTrackerBodySent; }));
    EXPECT_TRUE(tracker->IsRunning());
}

TEST_F(TrackerTest, ARefusedConnectionFailsAndAnOwnersAbortEndsWithFive)
{
    TrackerHandle refused = m_manager->Get(QNetworkRequest(QUrl(velmoratest::RefusingUrl())));
    const std::shared_ptr<VexaNetworkReply> reply = refused->GetReply(-1);
    // A connection that fails still yields a reply object, and that is where the Qt error is
    // found.
    ASSERT_TRUE(reply);
    EXPECT_EQ(refused->GetStatus(), network::kTrackerFailed);
    EXPECT_EQ(reply->GetStatus().NetworkError(), QNetworkReply::ConnectionRefusedError);

    Counters counters;
    TrackerHandle aborted = m_manager->Get(RequestTo("/silent"));
    aborted->SetCallbacks(Counting(counters));
    aborted->Abort();
    ASSERT_TRUE(aborted->Wait(-1));
    EXPECT_EQ(aborted->GetStatus(), network::kTrackerAborted);
    EXPECT_FALSE(aborted->IsRunning());
    // An aborted request still gets its onFinished call, exactly one. Waiting for it also keeps
    // the counters in scope until it has run.
    EXPECT_TRUE(WaitUntil([&] { return counters.finished.load() == 1; }));
}

TEST_F(TrackerTest, ARequestStartedFromACallbackDoesNotDeadlock)
{
    struct Chain
    {
        NetworkManager* manager;
        QNetworkRequest next;
        TrackerHandle second;
        std::atomic<bool> started{false};
    } chain{m_manager.get(), RequestTo("/second"), nullptr};

    NetworkRequestTrackerCallbacks callbacks;
    callbacks.userData = &chain;
    callbacks.onFinished = [](void* data) {
        auto* state = static_cast<Chain*>(data);
        state->second = state->manager->Get(state->next);
        state->second->SetCallbacks(NetworkRequestTrackerCallbacks()); // on the request thread: direct
        // Stored last: once the test thread sees true, the handle in second is already in place
        // and may be used.
        state->started = true;
    };
    // The callbacks are set after the request has started: an answer held
    // back a moment cannot finish before they are in place.
    LoopbackWebServer::Response held;
    held.delayMs = 200;
    m_server.Script("GET", "/first", held);
    TrackerHandle first = m_manager->Get(RequestTo("/first"));
    first->SetCallbacks(callbacks);
    // Waits for the flag and not for the first tracker, whose waiters can wake before its
    // onFinished has created the second request.
    ASSERT_TRUE(WaitUntil([&] { return chain.started.load(); }));
    ASSERT_TRUE(chain.second->Wait(-1));
    EXPECT_EQ(chain.second->GetStatus(), network::kTrackerFinished);
}

TEST_F(TrackerTest, ADestroyedHandleHearsNothingMore)
{
    LoopbackWebServer::Response drip;
    // 80 pieces of 50 bytes, 20 ms apart, take about 1.6 s, so the transfer is still under way
    // when the handle is dropped after two progress calls.
    drip.body = QByteArray(4000, 'd');
    drip.dripBytes = 50;
    drip.dripIntervalMs = 20;
    m_server.Script("GET", "/drip", drip);

    Counters counters;
    TrackerHandle tracker = m_manager->Get(RequestTo("/drip"));
    tracker->SetCallbacks(Counting(counters));
    ASSERT_TRUE(WaitUntil([&] { return counters.download.load() >= 2; }));
    tracker.reset();
    // Read after the reset, so the test demands that no callback is counted once reset() has
    // returned.
    const int heard = counters.download.load() + counters.finished.load() + counters.watchdog.load();

    // The request thread serves events in order: once a later request has
    // finished, anything the old one could still have reported has gone by.
    TrackerHandle later = m_manager->Get(RequestTo("/later"));
    ASSERT_TRUE(later->Wait(-1));
    EXPECT_EQ(counters.download.load() + counters.finished.load() + counters.watchdog.load(), heard);
}

} // namespace
