/*
 * Checks how VexaNetworkManager decides whether a site can be reached, how many attempts it makes
 * and how long it waits for each. CheckConnection is run against a local server that gives a
 * chosen status or never answers, a refusing address and a host that does not exist. The tests
 * compare its result with the status object, the requests the server received and the log, where
 * each attempt leaves a line. The API and probe checks are then tried with installed addresses to
 * see which one they pick.
 */
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"

#include <QNetworkReply>

#include <gtest/gtest.h>

namespace {

using velmoratest::LoopbackWebServer;

class ConnectionCheck : public ::testing::Test
{
protected:
    // Drops lines of earlier tests, which would otherwise be counted as attempts.
    void SetUp() override { velmoratest::TakeLogLines(); }
    // The addresses and the staging flag are shared by the whole process. Resetting them here
    // works even when a failed ASSERT ends a test early.
    void TearDown() override
    {
        CloudEndpoints::Install(CloudEndpoints::BuiltIn());
        Settings::General().StagingMode = false;
    }
};

TEST_F(ConnectionCheck, AnAnswerEndsTheCheckAtOnce)
{
    struct Case
    {
        int status;
        bool ok;
    };
    // 302 counts as reached, 503 and 404 do not. Three attempts are allowed, yet each status ends
    // the check after one request, the failing ones included.
    for (const Case c : {Case{200, true}, Case{302, true}, Case{503, false}, Case{404, false}}) {
        // The handler refers to c, which is fine because the server is destroyed at the end of the
        // same pass.
        LoopbackWebServer server([&c](const LoopbackWebServer::Request&) {
            LoopbackWebServer::Response response;
            response.status = c.status;
            return response;
        });
        ASSERT_TRUE(server.Start());
        VexaNetworkStatus status;
        EXPECT_EQ(VexaNetworkManager::CheckConnection(server.Url(), status, 0, 3), c.ok) << c.status;
        EXPECT_EQ(status.HttpCode(), c.status);
        EXPECT_EQ(server.Requests().size(), 1u) << c.status;
    }
}

TEST_F(ConnectionCheck, RefusedConnectionIsNotRetried)
{
    VexaNetworkStatus status;
    EXPECT_FALSE(VexaNetworkManager::CheckConnection(velmoratest::RefusingUrl(), status, 500, 3));
    EXPECT_EQ(status.NetworkError(), QNetworkReply::ConnectionRefusedError);
    EXPECT_EQ(status.HttpCode(), 0);
    // No server is there to count requests, so the single log line stands for the single attempt
    // out of three allowed.
    EXPECT_EQ(velmoratest::TakeLogLines().filter(QStringLiteral("checkSpecConnection")).size(), 1);
}

TEST_F(ConnectionCheck, SilentServerIsRetriedWithLongerLimitsAndPauses)
{
    LoopbackWebServer server([](const LoopbackWebServer::Request&) {
        LoopbackWebServer::Response response;
        // The request is received but never answered, so each attempt runs into its time limit.
        response.never = true;
        return response;
    });
    ASSERT_TRUE(server.Start());
    VexaNetworkStatus status;
    EXPECT_FALSE(VexaNetworkManager::CheckConnection(server.Url(), status, 0, 3));
    ASSERT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(status.HttpCode(), 0);
    // A time-out reports neither an HTTP code nor a network error, so callers see a failure with
    // both values at 0.
    EXPECT_EQ(status.NetworkError(), 0);
    // Each attempt waits its limit (1, then 2 s), then 300 ms pass before the
    // next. The margin covers a first request that took longer to go out.
    const qint64 firstGap = server.Requests()[1].receivedMs - server.Requests()[0].receivedMs;
    const qint64 secondGap = server.Requests()[2].receivedMs - server.Requests()[1].receivedMs;
    EXPECT_GE(firstGap, 1000 + 300 - 200);
    EXPECT_GE(secondGap, 2000 + 300 - 200);
    // The second limit is 1000 ms longer than the first. Half of that is required, while equal
    // limits would give a difference near 0.
    EXPECT_GT(secondGap - firstGap, 500);
    // The third limit, 3000 ms, shows only here, since no request follows it whose gap could be
    // measured.
    EXPECT_EQ(velmoratest::TakeLogLines().filter(QStringLiteral("checkSpecConnection")),
              QStringList({QStringLiteral("checkSpecConnection | status: 0 attemptCount = 0 timeout = 1000"),
                           QStringLiteral("checkSpecConnection | status: 0 attemptCount = 1 timeout = 2000"),
                           QStringLiteral("checkSpecConnection | status: 0 attemptCount = 2 timeout = 3000")}));
}

TEST_F(ConnectionCheck, UnknownHostIsTriedOnce)
{
    VexaNetworkStatus status;
    // The .invalid domain is reserved and never resolves, so the look-up fails wherever the test
    // runs.
    EXPECT_FALSE(VexaNetworkManager::CheckConnection(QStringLiteral("http://velmora-probe.invalid/"), status, 0, 3));
    EXPECT_EQ(status.NetworkError(), QNetworkReply::HostNotFoundError);
    EXPECT_EQ(velmoratest::TakeLogLines().filter(QStringLiteral("checkSpecConnection")).size(), 1);
}

TEST_F(ConnectionCheck, AnswerAfterATimeOutSucceeds)
{
    // Lives outside the handler, so the count carries over from one request to the next.
    int served = 0;
    LoopbackWebServer server([&served](const LoopbackWebServer::Request&) {
        LoopbackWebServer::Response response;
        // The old value is compared: the first request sees 0 and gets no answer, the second sees
        // 1 and gets the default response, the 200 checked below.
        response.never = served++ == 0;
        return response;
    });
    ASSERT_TRUE(server.Start());
    VexaNetworkStatus status;
    EXPECT_TRUE(VexaNetworkManager::CheckConnection(server.Url(), status, 150, 3));
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(status.HttpCode(), 200);
}

TEST_F(ConnectionCheck, ZeroAttemptsMakeOne)
{
    LoopbackWebServer server([](const LoopbackWebServer::Request&) {
        LoopbackWebServer::Response response;
        // The server has to stay silent here: an answer would end the check after one request
        // whatever the number of attempts.
        response.never = true;
        return response;
    });
    ASSERT_TRUE(server.Start());
    VexaNetworkStatus status;
    // An attempt count of 0 still sends one request; it does not skip the check.
    EXPECT_FALSE(VexaNetworkManager::CheckConnection(server.Url(), status, 100, 0));
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(ConnectionCheck, ApiAndProbeUseTheConfiguredAddresses)
{
    LoopbackWebServer server;
    ASSERT_TRUE(server.Start());
    CloudEndpoints endpoints;
    // One server stands behind all five addresses, each with its own path, so the target of a
    // request tells which address was used.
    endpoints.worldApi = server.Url(QStringLiteral("/world/"));
    endpoints.worldStagingApi = server.Url(QStringLiteral("/world-staging/"));
    endpoints.regionalApi = server.Url(QStringLiteral("/regional/"));
    endpoints.regionalStagingApi = server.Url(QStringLiteral("/regional-staging/"));
    endpoints.probeSite = server.Url(QStringLiteral("/probe"));
    CloudEndpoints::Install(endpoints);

    VexaNetworkStatus status;
    EXPECT_TRUE(VexaNetworkManager::CheckApiConnection(status, 0, 1));
    // The flag is read anew at each check, so the second API request goes to the staging address
    // without a new Install.
    Settings::General().StagingMode = true;
    EXPECT_TRUE(VexaNetworkManager::CheckApiConnection(status, 0, 1));
    // Made with staging still on; the probe has one address for both modes.
    EXPECT_TRUE(VexaNetworkManager::CheckSpecConnection(status, 0, 1));

    // One request for each of the three checks, in call order, which the indexes below rely on.
    ASSERT_EQ(server.Requests().size(), 3u);
    // The edition decides which pair of API addresses is used, so the test passes in both
    // editions.
    const QByteArray edition = IsRegionalEdition() ? "/regional" : "/world";
    EXPECT_EQ(server.Requests()[0].target, edition + "/");
    EXPECT_EQ(server.Requests()[1].target, edition + "-staging/");
    EXPECT_EQ(server.Requests()[2].target, QByteArray("/probe"));
}

TEST(CloudEndpoints, BuiltInAddressesAreHttps)
{
    const CloudEndpoints builtIn = CloudEndpoints::BuiltIn();
    // Covers the same five addresses that the test above replaces with local ones.
    for (const QString& url : {builtIn.worldApi, builtIn.worldStagingApi, builtIn.regionalApi,
                               builtIn.regionalStagingApi, builtIn.probeSite})
        EXPECT_TRUE(url.startsWith(QLatin1String("https://"))) << url.toStdString();
}

} // namespace
