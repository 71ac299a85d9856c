/*
 * Runs the account and background removal clients against a scripted CloudPeer, then checks both
 * the results they return and the requests the peer received. A test scripts the answers first,
 * makes the call, and reads the recorded requests last. Outcomes carry the HTTP code in
 * error.code, with 0 standing for calls that ended without a usable answer. The parser and address
 * tests use no peer.
 */
#include "screens/arfactory/removebg/AccountFetcher.h"
#include "screens/arfactory/removebg/BackRemover.h"
#include "screens/arfactory/removebg/RemoveBGService.h"

#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/screens/arfactory/removebg/RemoveBgPeer.h"

#include <gtest/gtest.h>

using velmoratest::CloudPeer;
using velmoratest::RemoveBgRoutes;

namespace {

const QString kKey = QStringLiteral("key-6f1c9e");

class RemoveBgClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The peer has to run before the routes are built on it. If it fails to start, the test
        // body is skipped but TearDown still runs, where resetting the empty routes pointer does
        // nothing.
        ASSERT_TRUE(peer.Start());
        routes = std::make_unique<RemoveBgRoutes>(peer, 3000, 3000);
        // Discards lines logged earlier, so that TearDown judges only what this test logged.
        velmoratest::TakeLogLines();
    }
    void TearDown() override
    {
        routes.reset();
        for (const QString& line : velmoratest::TakeLogLines())
            EXPECT_FALSE(line.contains(kKey)) << line.toStdString();
    }

    CloudPeer peer;
    std::unique_ptr<RemoveBgRoutes> routes;
};

// The numbers differ from one another, so a value read into the wrong field fails a check. The
// enterprise credit of 1 is expected as a true flag, not as a count.
const QByteArray kAccount =
    R"({"data":{"attributes":{"credits":{"total":50,"subscription":40,"payg":10,"enterprise":1},"api":{"free_calls":7}}}})";

TEST_F(RemoveBgClient, AccountRequestCarriesTheKeyAndReadsTheCredits)
{
    routes->ScriptAccount({RemoveBgRoutes::Json(200, kAccount)});
    removeBG::AccountFetcher fetcher;
    const AccountFetchResult result = fetcher.Fetch(kKey);
    EXPECT_EQ(result.error.code, 200);
    EXPECT_EQ(result.info.total, 50);
    EXPECT_EQ(result.info.subscription, 40);
    EXPECT_EQ(result.info.payg, 10);
    EXPECT_TRUE(result.info.enterprise);
    EXPECT_EQ(result.info.freeCalls, 7);

    const auto requests = routes->AccountRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].headers.value("accept"), QByteArray("*/*"));
    EXPECT_EQ(requests[0].headers.value("x-api-key"), kKey.toUtf8());
    EXPECT_TRUE(requests[0].body.isEmpty());
}

// Missing, fractional or cut-off account values become 0 and do not fail the parse. For errors,
// the code is the HTTP code passed in, and the texts come from the first entry of "errors": of "No
// credits" and "b", the first is kept. A body without that list leaves both texts empty.
TEST(RemoveBgParsers, AccountAndErrorBodies)
{
    const RemoveBGAccountInfo noApi =
        removeBG::ParseAccountJson(R"({"data":{"attributes":{"credits":{"total":3,"payg":12.5}}}})");
    EXPECT_EQ(noApi.freeCalls, 0);
    EXPECT_EQ(noApi.total, 3);
    EXPECT_EQ(noApi.payg, 0) << "a credit of 12.5 is no whole number";
    EXPECT_EQ(removeBG::ParseAccountJson("{\"data\":").total, 0);

    const RemoveBGError plain = removeBG::ParseErrorJson("{\"message\":\"x\"}", 402);
    EXPECT_EQ(plain.code, 402);
    EXPECT_TRUE(plain.title.isEmpty());
    EXPECT_TRUE(plain.detail.isEmpty());
    const RemoveBGError full =
        removeBG::ParseErrorJson(R"({"errors":[{"title":"No credits","detail":"Top up"},{"title":"b"}]})", 402);
    EXPECT_EQ(full.title, QStringLiteral("No credits"));
    EXPECT_EQ(full.detail, QStringLiteral("Top up"));
}

TEST_F(RemoveBgClient, AccountFailuresAndRetries)
{
    struct Case
    {
        const char* name;
        std::vector<CloudPeer::Response> answers;
        // The expected error.code, which is not simply the HTTP code: an unreadable body sent with
        // 200 gives 0, as does a time-out.
        int code;
        // Counts every attempt, the first included. 429 and 500 are asked again, so 429, 500, 200
        // makes 3, while 403 and an unreadable 200 stop at 1. In the silent case the fourth
        // scripted answer is never fetched.
        size_t requests;
        QString title;
    };
    const std::vector<Case> cases = {
        {"rejected key", {RemoveBgRoutes::Json(403, R"({"errors":[{"title":"Forbidden"}]})")}, 403, 1,
         QStringLiteral("Forbidden")},
        {"busy, failing, then OK",
         {RemoveBgRoutes::RetryAfter(429, 0), RemoveBgRoutes::Json(500, "{}"), RemoveBgRoutes::Json(200, kAccount)},
         200, 3, QString()},
        // A silent answer takes the request's whole time limit, which is
        // also the retry's: it ends with the time-out, not asked again.
        {"busy, failing, then silent",
         {RemoveBgRoutes::RetryAfter(429, 0), RemoveBgRoutes::Json(500, "{}"), CloudPeer::NoAnswer(),
          RemoveBgRoutes::Json(200, kAccount)},
         0, 3, QString()},
        {"not JSON", {RemoveBgRoutes::Json(200, "<html>")}, 0, 1,
         QStringLiteral("The service's account reply is not readable")},
        {"cut JSON", {RemoveBgRoutes::Json(200, "{\"data\":{\"attr")}, 0, 1,
         QStringLiteral("The service's account reply is not readable")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new peer for each case keeps leftover answers and recorded requests of one case out of
        // the next one's count.
        CloudPeer fresh;
        ASSERT_TRUE(fresh.Start());
        RemoveBgRoutes freshRoutes(fresh, 3000, 3000);
        freshRoutes.ScriptAccount(c.answers);
        removeBG::AccountFetcher fetcher;
        const AccountFetchResult result = fetcher.Fetch(kKey);
        EXPECT_EQ(result.error.code, c.code);
        EXPECT_EQ(result.error.title, c.title);
        EXPECT_EQ(freshRoutes.AccountRequests().size(), c.requests);
    }
}

TEST_F(RemoveBgClient, RemovalPostsThePartsInOrder)
{
    routes->ScriptRemoval({RemoveBgRoutes::Zip("PK-reply")});
    removeBG::BackRemover remover;
    RemoveBGParams params;
    // The numeric choices travel as words: size 7 is sent as "auto" and type 2 as "car", which the
    // body checks below look for.
    params.size = 7;
    params.type = 2;
    // The letter after \xd8 must not be a hex digit, or it would become part of the escape; "j"
    // ends it.
    const auto image = std::make_shared<QByteArray>("\xff\xd8jpeg-bytes\xff\xd9");
    const RemoveBGResult result = remover.RemoveBackground(kKey, image, params);
    EXPECT_EQ(result.error.code, 200);
    ASSERT_TRUE(result.data);
    EXPECT_EQ(*result.data, QByteArray("PK-reply"));

    const auto requests = routes->RemovalRequests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    // Unlike the account request, this one carries no accept header.
    EXPECT_FALSE(request.headers.contains("accept"));
    EXPECT_EQ(request.headers.value("x-api-key"), kKey.toUtf8());
    EXPECT_TRUE(request.headers.value("content-type").startsWith("multipart/form-data; boundary="));
    const QByteArray& body = request.body;
    const int format = body.indexOf("Content-Disposition: form-data; name=\"format\"\r\n\r\nzip\r\n");
    const int size = body.indexOf("Content-Disposition: form-data; name=\"size\"\r\n\r\nauto\r\n");
    const int type = body.indexOf("Content-Disposition: form-data; name=\"type\"\r\n\r\ncar\r\n");
    const int semi = body.indexOf("Content-Disposition: form-data; name=\"semitransparency\"\r\n\r\n0\r\n");
    const int file = body.indexOf("name=\"image_file\"; filename=\"image.jpg\"");
    // indexOf gives -1 for a missing part, so this check and the rising chain after it prove both
    // presence and order. If size were missing, format < -1 would fail.
    EXPECT_GE(format, 0);
    EXPECT_LT(format, size);
    EXPECT_LT(size, type);
    EXPECT_LT(type, semi);
    EXPECT_LT(semi, file);
    EXPECT_TRUE(body.contains("Content-Type: image/jpeg"));
    EXPECT_TRUE(body.contains(*image));
}

TEST_F(RemoveBgClient, RemovalOutcomes)
{
    removeBG::BackRemover remover;
    const auto image = std::make_shared<QByteArray>("jpeg");

    // A 200 with an empty body counts as a success without data, so callers have to check HasData
    // as well as the status.
    routes->ScriptRemoval({RemoveBgRoutes::Json(200, QByteArray())});
    RemoveBGResult empty = remover.RemoveBackground(kKey, image, RemoveBGParams());
    EXPECT_TRUE(empty.status.IsOk());
    EXPECT_EQ(empty.error.code, 200);
    EXPECT_FALSE(empty.HasData());

    routes->ScriptRemoval({RemoveBgRoutes::Json(402, R"({"errors":[{"title":"Insufficient credits"}]})")});
    const RemoveBGResult refused = remover.RemoveBackground(kKey, image, RemoveBGParams());
    EXPECT_EQ(refused.error.code, 402);
    EXPECT_EQ(refused.error.title, QStringLiteral("Insufficient credits"));

    // Problems with the input are reported through the same error fields as service errors, with
    // code 0 and a title of their own.
    const RemoveBGResult noImage = remover.RemoveBackground(kKey, std::make_shared<QByteArray>(), RemoveBGParams());
    EXPECT_EQ(noImage.error.code, 0);
    EXPECT_EQ(noImage.error.title, QStringLiteral("Image content is empty"));
    const RemoveBGResult noFile = remover.RemoveBackgroundFromFile(kKey, QStringLiteral("/nonexistent/x.jpg"), RemoveBGParams());
    EXPECT_EQ(noFile.error.title, QStringLiteral("Can't open image file"));

    // Counted right before the stop, so the comparison below covers only the call made while
    // stopped.
    const size_t sent = routes->RemovalRequests().size();
    remover.Stop(QString());
    const RemoveBGResult stopped = remover.RemoveBackground(kKey, image, RemoveBGParams());
    EXPECT_EQ(stopped.status.HttpCode(), 0);
    EXPECT_EQ(stopped.status.Reason(), QStringLiteral("Network service stopped"));
    EXPECT_EQ(stopped.error.code, 0);
    EXPECT_EQ(routes->RemovalRequests().size(), sent) << "a stopped service sends nothing";
    remover.Resume();
}

TEST(RemoveBgService, OnlyHttpsLeavesTheMachine)
{
    removeBG::ServiceConfig config;
    config.baseUrl = QStringLiteral("http://removal.example/v1.0/");
    EXPECT_FALSE(removeBG::ResourceUrl(config, QStringLiteral("account")).isValid());
    config.baseUrl = QStringLiteral("https://removal.example/v1.0/");
    EXPECT_EQ(removeBG::ResourceUrl(config, QStringLiteral("account")).toString(),
              QStringLiteral("https://removal.example/v1.0/account"));
    config.baseUrl = QStringLiteral("http://127.0.0.1:8080/v1.0/");
    EXPECT_TRUE(removeBG::ResourceUrl(config, QStringLiteral("removebg")).isValid());

    config.baseUrl = QStringLiteral("http://removal.example/v1.0/");
    // Installed before the fetcher is built and removed straight after the fetch, so the refused
    // address does not carry over into other tests.
    removeBG::ServiceConfig::Install(config);
    removeBG::AccountFetcher fetcher;
    const AccountFetchResult result = fetcher.Fetch(kKey);
    removeBG::ServiceConfig::Uninstall();
    // The refusal reaches the caller as code 0 with its own reason, which tells it apart from an
    // answer by the service.
    EXPECT_EQ(result.error.code, 0);
    EXPECT_EQ(result.error.title, removeBG::InsecureAddressReason());
}

} // namespace
