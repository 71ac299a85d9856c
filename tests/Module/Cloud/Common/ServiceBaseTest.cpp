#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/NetworkRetryManager.h"
#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using velmoratest::LoopbackWebServer;

VexaNetworkStatus Answer(int code)
{
    if (code == 0)
        return VexaNetworkStatus(QVariant(), QStringLiteral("Connection refused"), 1);
    return VexaNetworkStatus(code, QStringLiteral("reason"), code >= 400 ? 299 : 0);
}

// A request that answers the given codes in turn (the last one repeats) and
// counts its calls.
struct ScriptedRequest
{
    std::vector<int> codes;
    int calls = 0;

    NetworkServiceBase::Request Function()
    {
        return [this] {
            const int code = codes[std::min<size_t>(static_cast<size_t>(calls), codes.size() - 1)];
            ++calls;
            return Answer(code);
        };
    }
};

// The waiting dialog as the widget library gives it: show and hide
// requests, and the cancel observers the services register with it.
struct WaitingDialogCounter
{
    std::atomic<int> shown{0};
    std::atomic<int> hidden{0};
    bool cancelOnShow = false;
    std::mutex mutex;
    std::list<CloudWaitingDialog::CancelObserver> observers;

    void Install()
    {
        CloudWaitingDialog::Install(
            [this] {
                ++shown;
                if (cancelOnShow)
                    Cancel();
            },
            [this] { ++hidden; });
        CloudWaitingDialog::InstallCancelRegistration(
            [this](const CloudWaitingDialog::CancelObserver& observer) {
                std::lock_guard<std::mutex> lock(mutex);
                observers.push_back(observer);
            },
            [this](const CloudWaitingDialog::CancelObserver& observer) {
                std::lock_guard<std::mutex> lock(mutex);
                const auto target = observer.lock();
                observers.remove_if([&](const CloudWaitingDialog::CancelObserver& entry) {
                    const auto live = entry.lock();
                    return !live || live == target;
                });
            });
    }

    // The dialog's Cancel button.
    void Cancel()
    {
        std::vector<std::shared_ptr<IWaitingConnectionInteractorObserver>> live;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (const auto& entry : observers) {
                if (auto observer = entry.lock())
                    live.push_back(observer);
            }
        }
        for (const auto& observer : live)
            observer->OnCanceled();
    }

    size_t Registered()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return observers.size();
    }
};

// A service whose Stop() hook counts its calls.
class CountingService : public NetworkServiceBase
{
public:
    using NetworkServiceBase::Stop;
    void Stop() override { ++hookCalls; }
    std::atomic<int> hookCalls{0};
};

class ServiceBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dialog.Install();
        NetworkRetryManager::Instance().ClearStop();
    }
    void TearDown() override
    {
        CloudWaitingDialog::Install(nullptr, nullptr);
        CloudWaitingDialog::InstallCancelRegistration(nullptr, nullptr);
    }

    // The dialog's hooks must be there before a service registers.
    WaitingDialogCounter m_dialog;
    bool m_installed = (m_dialog.Install(), true);
    NetworkServiceBase m_service;
};

TEST_F(ServiceBase, RetryRequestStopsOnOkOrFinalAndHidesTheDialog)
{
    struct Case
    {
        std::vector<int> codes;
        int attempts;
        int expectedCalls;
        int expectedCode;
        int expectedHides;
    };
    for (const Case& c : {Case{{503}, 3, 3, 503, 0}, Case{{404}, 3, 1, 404, 1}, Case{{0, 0, 200}, 5, 3, 200, 1},
                          Case{{503}, 0, 0, 0, 0}}) {
        ScriptedRequest request{c.codes};
        m_dialog.hidden = 0;
        const VexaNetworkStatus status = m_service.RetryRequest(request.Function(), c.attempts);
        EXPECT_EQ(request.calls, c.expectedCalls);
        EXPECT_EQ(status.HttpCode(), c.expectedCode);
        EXPECT_EQ(m_dialog.hidden, c.expectedHides);
    }
}

TEST_F(ServiceBase, StoppedServiceSendsNothingUntilResumed)
{
    m_service.Stop(QStringLiteral("Stopped by the user"));
    ScriptedRequest request{{200}};
    const VexaNetworkStatus stopped = m_service.RetryRequest(request.Function(), 3);
    EXPECT_EQ(request.calls, 0);
    EXPECT_EQ(stopped.Reason(), QStringLiteral("Stopped by the user"));
    EXPECT_TRUE(stopped.IsNoConnection());
    EXPECT_FALSE(stopped.IsOk());
    EXPECT_FALSE(stopped.IsFinal());
    EXPECT_EQ(m_service.RetryWithWaiting(request.Function(), false, 1).Reason(), QStringLiteral("Stopped by the user"));
    EXPECT_EQ(request.calls, 0);

    EXPECT_TRUE(m_service.Resume());
    EXPECT_FALSE(m_service.Resume());
    EXPECT_EQ(m_service.MakeStoppedStatus().Reason(), QStringLiteral("Network service stopped"));
    EXPECT_TRUE(m_service.RetryRequest(request.Function(), 3).IsOk());
    EXPECT_EQ(request.calls, 1);
}

TEST_F(ServiceBase, StopDuringRetryEndsWithTheStoppedStatus)
{
    int calls = 0;
    const VexaNetworkStatus status = m_service.RetryRequest(
        [this, &calls] {
            if (++calls == 2)
                m_service.Stop(QStringLiteral("cancelled"));
            return Answer(0);
        },
        5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(status.Reason(), QStringLiteral("cancelled"));
    m_service.Resume();
}

TEST_F(ServiceBase, WaitingRetryShowsTheDialogAfterTheFailuresAndHidesItOnSuccess)
{
    ScriptedRequest request{{0, 0, 0, 0, 200}};
    const VexaNetworkStatus status = m_service.RetryWithWaiting(request.Function(), false, 3);
    EXPECT_TRUE(status.IsOk());
    EXPECT_EQ(request.calls, 5);
    EXPECT_EQ(m_dialog.shown, 1);
    EXPECT_EQ(m_dialog.hidden, 1);
}

// A retry on the application's thread pauses without holding it: what is
// queued there runs between the attempts, in the bounded and in the waiting
// retry alike (an attempt here is answered at once, without a loop of its own).
TEST_F(ServiceBase, RetriesOnTheApplicationsThreadRunItsEventLoopBetweenAttempts)
{
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "waiting" : "bounded");
        ScriptedRequest request{{503, 503, 503, 200}};
        int callsWhenRun = -1;
        QTimer::singleShot(0, [&] { callsWhenRun = request.calls; });
        const VexaNetworkStatus status = waiting ? m_service.RetryWithWaiting(request.Function(), false, 5)
                                                 : m_service.RetryRequest(request.Function(), 5);
        EXPECT_TRUE(status.IsOk());
        EXPECT_GE(callsWhenRun, 1) << "the thread's queued work waited for the whole retry";
        EXPECT_LT(callsWhenRun, 4);
        QCoreApplication::processEvents();
    }
}

TEST_F(ServiceBase, WaitingRetryEndsOnAFinalStatusWithoutTheDialog)
{
    ScriptedRequest request{{503, 401}};
    EXPECT_EQ(m_service.RetryWithWaiting(request.Function(), false, 5).HttpCode(), 401);
    EXPECT_EQ(request.calls, 2);
    EXPECT_EQ(m_dialog.shown, 0);
}

TEST_F(ServiceBase, TooManyRequestsEndsTheWaitingRetryOnlyWhenAsked)
{
    ScriptedRequest request{{429, 200}};
    EXPECT_EQ(m_service.RetryWithWaiting(request.Function(), true, 5).HttpCode(), 429);
    EXPECT_EQ(request.calls, 1);
    ScriptedRequest retried{{429, 200}};
    EXPECT_EQ(m_service.RetryWithWaiting(retried.Function(), false, 5).HttpCode(), 200);
    EXPECT_EQ(retried.calls, 2);
}

TEST_F(ServiceBase, CancelledWaitingDialogEndsTheLoopWithTheLastFailure)
{
    m_dialog.cancelOnShow = true;
    ScriptedRequest request{{503}};
    const VexaNetworkStatus status = m_service.RetryWithWaiting(request.Function(), false, 2);
    EXPECT_EQ(status.HttpCode(), 503);
    EXPECT_EQ(request.calls, 2);
    EXPECT_EQ(m_dialog.shown, 1);
    EXPECT_EQ(m_dialog.hidden, 1);

    // The next waiting retry clears the manager's stop flag again.
    m_dialog.cancelOnShow = false;
    ScriptedRequest next{{200}};
    EXPECT_TRUE(m_service.RetryWithWaiting(next.Function(), false, 2).IsOk());
}

TEST_F(ServiceBase, StoppingOneServiceEndsAnotherOnesWaitingLoop)
{
    NetworkServiceBase other;
    int calls = 0;
    const VexaNetworkStatus status = m_service.RetryWithWaiting(
        [&] {
            if (++calls == 3)
                other.Stop(QStringLiteral("other"));
            return Answer(503);
        },
        false, 100);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(status.HttpCode(), 503); // this service itself was not stopped
}

// Requests through the blocking manager to the loopback peer, whose log
// shows how often and how far apart they came.
class ServiceBaseAgainstThePeer : public ServiceBase
{
protected:
    void SetUp() override
    {
        ServiceBase::SetUp();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_server.Start());
    }

    NetworkServiceBase::Request Call(const QString& path)
    {
        return [this, path] {
            return VexaNetworkManager(10000).Get(QNetworkRequest(QUrl(m_server.Url(path))))->GetStatus();
        };
    }

    static LoopbackWebServer::Response Status(int code)
    {
        LoopbackWebServer::Response response;
        response.status = code;
        return response;
    }

    LoopbackWebServer m_server;
};

TEST_F(ServiceBaseAgainstThePeer, BoundedRetryCallsThreeTimes300MsApartAndFinalOnce)
{
    m_server.Script("GET", "/busy", Status(503));
    m_server.Script("GET", "/gone", Status(404));
    EXPECT_EQ(m_service.RetryRequest(Call(QStringLiteral("/busy")), 3).HttpCode(), 503);
    ASSERT_EQ(m_server.Requests().size(), 3u);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_GE(m_server.Requests()[i].receivedMs - m_server.Requests()[i - 1].receivedMs, 300 - 5);
    EXPECT_EQ(m_dialog.hidden, 0); // attempts ran out: the dialog is left as it was

    EXPECT_EQ(m_service.RetryRequest(Call(QStringLiteral("/gone")), 3).HttpCode(), 404);
    EXPECT_EQ(m_server.Requests().size(), 4u);
    EXPECT_EQ(m_dialog.hidden, 1);
}

TEST_F(ServiceBaseAgainstThePeer, DialogComesAfterTheThirdFailureAndGoesOnSuccess)
{
    m_server.Script("GET", "/flaky", {Status(503), Status(503), Status(503), Status(503), Status(200)});
    size_t requestsWhenShown = 0;
    CloudWaitingDialog::Install([&] { requestsWhenShown = m_server.Requests().size(); }, [this] { ++m_dialog.hidden; });
    EXPECT_TRUE(m_service.RetryWithWaiting(Call(QStringLiteral("/flaky")), false, 3).IsOk());
    EXPECT_EQ(requestsWhenShown, 3u);
    EXPECT_EQ(m_server.Requests().size(), 5u);
    EXPECT_EQ(m_dialog.hidden, 1);
}

TEST_F(ServiceBaseAgainstThePeer, CancelRunsTheStopHookAndEndsTheLoopWithinAPass)
{
    m_server.Script("GET", "/down", Status(503));
    CountingService service;
    EXPECT_EQ(m_dialog.Registered(), 2u); // the fixture's service and this one
    VexaNetworkStatus result;
    std::thread worker([&] { result = service.RetryWithWaiting(Call(QStringLiteral("/down")), false, 1); });
    while (m_dialog.shown == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const size_t before = m_server.Requests().size();
    m_dialog.Cancel(); // as the GUI thread would
    worker.join();
    EXPECT_EQ(service.hookCalls, 1);
    EXPECT_EQ(result.HttpCode(), 503);   // the last failure, not the stopped status
    EXPECT_FALSE(service.IsStopped());   // cancel does not stop the service itself
    EXPECT_LE(m_server.Requests().size(), before + 1);
    EXPECT_EQ(m_dialog.hidden, 2); // each live service's observer passes the hide on
}

TEST_F(ServiceBaseAgainstThePeer, StoppingOneServiceEndsAnotherOnesWaitOnItsThread)
{
    m_server.Script("GET", "/down", Status(503));
    NetworkServiceBase waiting;
    VexaNetworkStatus result;
    std::thread worker([&] { result = waiting.RetryWithWaiting(Call(QStringLiteral("/down")), false, 2); });
    while (m_dialog.shown == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_service.Stop(QStringLiteral("signed out"));
    worker.join();
    EXPECT_EQ(result.HttpCode(), 503);
    EXPECT_EQ(m_dialog.hidden, 2); // each live service's observer passes the hide on
    m_service.Resume();
}

TEST_F(ServiceBase, DestroyedServiceLeavesTheDialogsCancelList)
{
    const size_t before = m_dialog.Registered();
    {
        CountingService service;
        EXPECT_EQ(m_dialog.Registered(), before + 1);
    }
    EXPECT_EQ(m_dialog.Registered(), before);
    m_dialog.Cancel(); // nobody left to tell but the fixture's own service
}

TEST(NetworkRetryManager, WithoutAWaitingDialogTheLoopGivesUpWhereItWouldWait)
{
    CloudWaitingDialog::Install(nullptr, nullptr);
    NetworkServiceBase service;
    ScriptedRequest request{{0}};
    const VexaNetworkStatus status = service.RetryWithWaiting(request.Function(), false, 3);
    EXPECT_EQ(request.calls, 3);
    EXPECT_TRUE(status.IsNoConnection());
    EXPECT_FALSE(status.IsOk());
}

TEST(NetworkRetryManager, DestroyedServiceIsNoLongerNotified)
{
    int shown = 0;
    CloudWaitingDialog::Install([&shown] { ++shown; }, [] {});
    {
        NetworkServiceBase first;
        NetworkServiceBase second;
        NetworkRetryManager::Instance().NotifyWaitingStarted();
        EXPECT_EQ(shown, 2);
    }
    NetworkRetryManager::Instance().NotifyWaitingStarted();
    EXPECT_EQ(shown, 2);
    CloudWaitingDialog::Install(nullptr, nullptr);
}

} // namespace
