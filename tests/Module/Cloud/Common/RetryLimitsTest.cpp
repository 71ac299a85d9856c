// The waiting retries of the cloud requests against a peer that takes every
// request and never answers: each ends by its request's own time limit,
// even with the waiting dialog shown, which otherwise only the user could
// end, while the GUI thread's event loop goes on.
#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/NetworkRetryManager.h"
#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/QtPrinters.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <thread>
#include <vector>

namespace {

using velmoratest::CloudPeer;

struct LimitCase
{
    const char* name;
    int limitMs; // the request's own, as shipped
    std::function<void(CloudPeer&)> silence;
    std::function<VexaNetworkStatus(QByteArray&)> request;
};

void PrintTo(const LimitCase& c, std::ostream* out)
{
    *out << c.name;
}

class RetryLimits : public ::testing::TestWithParam<LimitCase>
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        // The program's waiting dialog, shown after the quiet attempts.
        CloudWaitingDialog::Install([this] { ++m_shows; }, [this] { ++m_hides; });
        NetworkRetryManager::Instance().ClearStop();
    }
    void TearDown() override { CloudWaitingDialog::Install(nullptr, nullptr); }

    CloudPeer m_peer;
    std::atomic<int> m_shows{0}, m_hides{0};
};

TEST_P(RetryLimits, AnUnansweredRequestEndsWithItsTimeOutWithinItsOwnLimit)
{
    const LimitCase& c = GetParam();
    c.silence(m_peer);
    NetworkServiceBase service;
    VexaNetworkStatus status;
    std::atomic<qint64> took{-1};
    // On a worker, as the services send; five quiet attempts, as they ask.
    std::thread worker([&] {
        QElapsedTimer clock;
        clock.start();
        QByteArray reply;
        status = service.RetryWithWaiting([&] { return c.request(reply); }, false, 5);
        took = clock.elapsed();
    });
    // The GUI thread's loop: a timer that ticks, and the user's Cancel far
    // beyond the limit, since a wait only a cancel ends is the fault.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(50);
    bool cancelled = false;
    QTimer cancel;
    cancel.setSingleShot(true);
    QObject::connect(&cancel, &QTimer::timeout, [&cancelled] {
        cancelled = true;
        NetworkRetryManager::Instance().Stop();
    });
    cancel.start(4 * c.limitMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (took >= 0)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    worker.join();

    EXPECT_FALSE(cancelled) << "waited " << took << " ms";
    EXPECT_TRUE(status.IsNoConnection()) << status.ToString().toStdString();
    EXPECT_EQ(status.NetworkError(), 0) << "cut off by its time limit, not failed";
    EXPECT_GT(ticks, 0) << "the GUI thread's event loop stood still";
    // A generous margin, which a second wait of the limit would pass.
    EXPECT_LT(took, c.limitMs + c.limitMs / 2);
    EXPECT_EQ(m_shows, m_hides);
}

// The bounded retry too: its attempts together end within one request's
// limit, as a removal at sign-in against a silent cloud must, instead of
// waiting each attempt's whole limit in turn.
TEST_P(RetryLimits, AFewAttemptsAgainstASilentPeerEndWithinOneRequestsLimit)
{
    const LimitCase& c = GetParam();
    c.silence(m_peer);
    NetworkServiceBase service;
    VexaNetworkStatus status;
    QElapsedTimer clock;
    clock.start();
    std::thread worker([&] {
        QByteArray reply;
        status = service.RetryRequest([&] { return c.request(reply); }, 3);
    });
    worker.join();
    const qint64 took = clock.elapsed();
    EXPECT_TRUE(status.IsNoConnection()) << status.ToString().toStdString();
    // A generous margin, which a second attempt's whole limit would pass.
    EXPECT_LT(took, c.limitMs + c.limitMs / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RetryLimits,
    ::testing::Values(
        LimitCase{"account_update", orbqApi::kUserLimitMs,
                  [](CloudPeer& peer) {
                      peer.Users().FailNext(std::vector<CloudPeer::Response>(64, CloudPeer::NoAnswer()));
                  },
                  [](QByteArray& reply) {
                      return orbqApi::UpdateMe(R"({"data":{"type":"user","attributes":{}}})", QString(), QString(),
                                               reply);
                  }},
        LimitCase{"file_record", orbqApi::kDefaultLimitMs,
                  [](CloudPeer& peer) { peer.ScriptFiles({CloudPeer::NoAnswer()}); },
                  [](QByteArray& reply) {
                      return orbqApi::CreateFile(R"({"data":{"type":"upload"}})", QString(), QString(), reply);
                  }}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

} // namespace
