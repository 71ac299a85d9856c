#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/NetworkRetryManager.h"
#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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

struct WaitingDialogCounter
{
    int shown = 0;
    int hidden = 0;
    bool cancelOnShow = false;

    void Install()
    {
        CloudWaitingDialog::Install(
            [this] {
                ++shown;
                if (cancelOnShow)
                    NetworkRetryManager::Instance().Stop(); // the dialog's Cancel
            },
            [this] { ++hidden; });
    }
};

class ServiceBase : public ::testing::Test
{
protected:
    void SetUp() override { m_dialog.Install(); }
    void TearDown() override { CloudWaitingDialog::Install(nullptr, nullptr); }

    NetworkServiceBase m_service;
    WaitingDialogCounter m_dialog;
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
