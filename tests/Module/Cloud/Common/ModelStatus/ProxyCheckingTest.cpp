// The checking step of every 3D View road behind the user's proxy: the
// player's (CheckModel) and the batch's status checker, against the
// loopback cloud under a name only a loopback proxy reaches. A proxy that
// refuses the credentials, refuses the cloud's port or has gone is named
// (host and port, in the edition's language, never the password) where
// the operator would otherwise read the network's words or a bare "Error".
#include "Module/Cloud/Common/ModelStatus/CheckModel.h"
#include "Module/Cloud/Common/ModelStatus/ModelStatusChecker.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/Module/Cloud/Common/ProxyStops.h"
#include "tests/support/CloudPeer.h"

#include <QNetworkProxy>

#include <gtest/gtest.h>

#include <thread>

using namespace cloud;
using velmoratest::CloudPeer;
using velmoratest::ExpectedFailure;
using velmoratest::NamesTheProxy;
using velmoratest::ProxyStop;
using velmoratest::ScopedProxyStop;

namespace {

const QByteArray kUser = "user-7";

SharedUserInfo MakeUser()
{
    auto user = std::make_shared<UserInfo>();
    user->id = QString::fromUtf8(kUser);
    user->jwt = QStringLiteral("t");
    user->tokenType = QStringLiteral("JWT");
    user->username = QStringLiteral("ann");
    return user;
}

class ProxyChecking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        ASSERT_TRUE(m_peer.StartProxied());
        m_peer.Install();
        // The steps' pauses between rounds and attempts run scaled.
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
    }
    void TearDown() override
    {
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>());
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    CloudPeer m_peer;
};

TEST_F(ProxyChecking, ThePlayersCheckingStepNamesTheProxyThatStoppedIt)
{
    const auto table = model3dview::MakeModelStatusMap();
    int number = 0;
    for (const ProxyStop& stop : velmoratest::ProxyStopsAt(velmoratest::ProxiedApiHost().toStdString())) {
        SCOPED_TRACE(stop.name);
        const QByteArray model = "checked-" + QByteArray::number(++number);
        m_peer.ScriptInfo(kUser, model, {CloudPeer::ModelStatus("processed")});
        ScopedProxyStop proxy(stop);
        ASSERT_TRUE(proxy.Started());
        model3dview::StepResult result;
        model3dview::CheckModel(table, result, {model, MakeUser()});
        EXPECT_EQ(result.code, static_cast<int>(ModelStatus::unknown));
        EXPECT_TRUE(NamesTheProxy(result.error.GetUserMessage(), proxy));
        EXPECT_TRUE(result.error.GetUserMessage().contains(Proxy::FailureMessage(ExpectedFailure(stop), proxy.Name())))
            << result.error.GetUserMessage().toStdString();
        // Each request of the step asked the proxy once (and its answer
        // was read once more), not again for each round.
        ASSERT_TRUE(proxy.Proxy().WaitUntilServed(10000));
        if (stop.way != ProxyStop::gone) {
            EXPECT_LE(velmoratest::RefusalsTo(proxy.Proxy(), stop.host), 2);
        }
        EXPECT_TRUE(m_peer.RequestsTo("GET", CloudPeer::InfoPath(kUser, model)).empty()) << "nothing passed the proxy";
    }
}

// The batch's checker tries again after a failure with no answer and, out
// of attempts, names the proxy instead of the common "Error" phrase (which
// still ends a cloud that kept answering 503: the checker suite's cases); a
// proxy that refuses is named at its first answer, not tried again.
TEST_F(ProxyChecking, TheBatchsCheckerNamesTheProxyAtItsRefusalOrOnceOutOfAttempts)
{
    int number = 0;
    for (const ProxyStop& stop : velmoratest::ProxyStopsAt(velmoratest::ProxiedApiHost().toStdString())) {
        SCOPED_TRACE(stop.name);
        const QByteArray model = "batch-" + QByteArray::number(++number);
        m_peer.ScriptInfo(kUser, model, {CloudPeer::ModelStatus("processed")});
        ScopedProxyStop proxy(stop);
        ASSERT_TRUE(proxy.Started());
        ModelStatusChecker checker(MakeUser(), 3, model);
        std::optional<ModelCheckingResult> result;
        while (!(result = checker.Check()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(result->outOfAttempts, stop.way == ProxyStop::gone);
        EXPECT_FALSE(result->checkingFinished);
        EXPECT_TRUE(result->stoppedByProxy);
        EXPECT_TRUE(NamesTheProxy(result->error.GetUserMessage(), proxy));
        EXPECT_TRUE(result->error.GetUserMessage().contains(Proxy::FailureMessage(ExpectedFailure(stop), proxy.Name())))
            << result->error.GetUserMessage().toStdString();
        EXPECT_TRUE(m_peer.RequestsTo("GET", CloudPeer::InfoPath(kUser, model)).empty()) << "nothing passed the proxy";
    }
}

} // namespace
