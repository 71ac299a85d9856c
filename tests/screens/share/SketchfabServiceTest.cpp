/*
 * Runs SketchfabService against a local peer through sign-in, upload, the wait for processing and
 * the setting of the options. The peer records requests on two servers, Web for the sign-in pages
 * and token exchange and Api for the profile and models, and its scripted replies bring about the
 * failures. The token file is state shared by all clients: with one present a share goes straight
 * to the upload, without one it opens the sign-in window. So the fixture deletes it around each
 * test, and a test that is not about signing in writes one first.
 */
#include "screens/share/SketchfabService.h"

#include "Module/Cloud/Common/ConnectChecker.h"
#include "tests/screens/share/support/SocialEngineTest.h"
#include "tests/support/SketchfabPeer.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using socialtest::WindowCloser;
using velmoratest::LoopbackWebServer;
using velmoratest::ParseForm;
using velmoratest::QueryNames;
using velmoratest::QueryValue;
using velmoratest::SketchfabPeer;

// The credentials' alphabets: "!" and "@" in the id, punctuation in the secret.
const QString kClientId = QStringLiteral("Ab3-!@cd").repeated(5);
// Characters such as +, /, =, & and % have a meaning of their own in a form body, so a secret sent
// without percent-encoding would not match the expected request.
const QString kClientSecret = QStringLiteral("Se+cr/e=t&%!#$-_.~").repeated(7).left(128);

QString WriteBytes(const velmoratest::TempDir& folder, const char* name, qint64 size)
{
    const QString path = QString::fromStdString(folder.File(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes(static_cast<int>(size), '\0');
    // Since 29 is odd, the low byte runs through all 256 values before it repeats: 7, 36, 65 and
    // so on, with zero bytes and line ends among them. A transfer that cuts at a zero or changes
    // line ends would alter the content.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 29 + 7);
    file.write(bytes);
    return path;
}

// A file that cannot be opened reads as empty, so a check that something is not contained passes
// for a missing file too.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SketchfabFlows, RunInAWebEngineChild)
{
    socialtest::ExpectChildTestsPassed(QStringLiteral("SketchfabInEngine.*"));
}

class SketchfabInEngine : public socialtest::SocialEngineTest
{
protected:
    void SetUp() override
    {
        socialtest::SocialEngineTest::SetUp();
        // GoogleTest does not leave a derived SetUp when the base one skips or fails, so this has
        // to be checked by hand.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(sketchfab.Start());
        sketchfab.Install();
        client = std::make_unique<SketchfabService>();
        client->setCredentials(kClientId, kClientSecret);
        // Without a stored token the first share of a test has to sign in, unless the test writes
        // a token file itself.
        QFile::remove(client->tokenFilePath());
        // Letters outside ASCII and the "&" in the description show whether the form's texts go
        // out as unchanged UTF-8.
        data.title = QStringLiteral("Bust \u00e9t\u00e9");
        data.description = QStringLiteral("A scan & its pedestal");
        data.filePath = WriteBytes(files, "meshFramed_1.zip", 4096);
    }

    void TearDown() override
    {
        if (socialtest::InChild()) {
            // The code, both tokens and the client secret are checked after every test that ran in
            // the child, so a new step that writes one of them out fails whichever test passes
            // through it.
            socialtest::ExpectNoLineHolds({QString::fromLatin1(SketchfabPeer::kCode),
                                           QString::fromLatin1(SketchfabPeer::kAccessToken),
                                           QString::fromLatin1(SketchfabPeer::kApiToken), kClientSecret});
            // The client is null when SetUp stopped early.
            if (client)
                QFile::remove(client->tokenFilePath());
        }
        socialtest::SocialEngineTest::TearDown();
    }

    std::vector<LoopbackWebServer::Request> Api(const char* method, const QByteArray& prefix)
    {
        return SketchfabPeer::RequestsTo(sketchfab.Api(), method, prefix);
    }
    std::vector<LoopbackWebServer::Request> Web(const char* method, const QByteArray& prefix)
    {
        return SketchfabPeer::RequestsTo(sketchfab.Web(), method, prefix);
    }

    // A token file in the clear, as an earlier version wrote it.
    void WritePlainTokenFile() { WritePlainTokenFile(client->tokenFilePath()); }
    // Takes the path so that a test with a client of its own can use it as well.
    static void WritePlainTokenFile(const QString& path)
    {
        QFile file(path);
        // The folder may not exist before a client has stored anything, and opening the file for
        // writing would not create it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<?xml version=\"1.0\"?>\n<apiToken>") + SketchfabPeer::kApiToken + "</apiToken>\n");
    }

    SketchfabPeer sketchfab;
    std::unique_ptr<SketchfabService> client;
    SharingData data;
};

TEST_F(SketchfabInEngine, SignsInWithStateUploadsAndKeepsTheTokenProtected)
{
    ASSERT_TRUE(client->shareImage(data)) << client->lastError().toStdString();

    const auto authorize = Web("GET", SketchfabPeer::AuthorizePath());
    ASSERT_EQ(authorize.size(), 1u);
    // The full list of names is compared, so an extra parameter in the address fails the test.
    EXPECT_EQ(QueryNames(authorize[0].target),
              (QStringList{"client_id", "redirect_uri", "response_type", "state"}));
    EXPECT_EQ(QueryValue(authorize[0].target, QStringLiteral("client_id")), kClientId);
    EXPECT_EQ(QueryValue(authorize[0].target, QStringLiteral("redirect_uri")), sketchfab.RedirectUri());
    EXPECT_EQ(QueryValue(authorize[0].target, QStringLiteral("response_type")), QStringLiteral("code"));
    const QString state = QueryValue(authorize[0].target, QStringLiteral("state"));
    EXPECT_GE(state.size(), 32);
    // The page stopped the redirect: the code never travelled there.
    EXPECT_TRUE(Web("GET", SketchfabPeer::RedirectPath()).empty());

    const auto token = Web("POST", SketchfabPeer::TokenPath());
    ASSERT_EQ(token.size(), 1u);
    EXPECT_EQ(token[0].headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // The exact bytes count, including the order of the fields. In the id "!" and "@" become %21
    // and %40, so each "Ab3-!@cd" is sent as "Ab3-%21%40cd", while the redirect address is
    // appended as it is.
    EXPECT_EQ(token[0].body.toStdString(), ("grant_type=authorization_code&code=SF-CODE-1&client_id="
                                 + QUrl::toPercentEncoding(kClientId, "~") + "&client_secret="
                                 + QUrl::toPercentEncoding(kClientSecret, "~") + "&redirect_uri="
                                 + sketchfab.RedirectUri().toUtf8()).toStdString());

    const auto profile = Api("GET", SketchfabPeer::ProfilePath());
    ASSERT_EQ(profile.size(), 1u);
    // The access token from the exchange is used for the profile request; the upload further down
    // carries the API token instead.
    EXPECT_EQ(profile[0].headers.value("authorization"), QByteArray("Bearer SF-ACCESS-1"));

    const QString tokenFile = client->tokenFilePath();
    const QByteArray stored = ReadAll(tokenFile);
    EXPECT_TRUE(stored.startsWith("<?xml")) << stored.constData();
    EXPECT_TRUE(stored.contains("<apiToken>"));
    // The file keeps its XML form, but the token must not be readable in it.
    EXPECT_FALSE(stored.contains(SketchfabPeer::kApiToken));
    struct stat mode = {};
    ASSERT_EQ(stat(QFile::encodeName(tokenFile).constData(), &mode), 0);
    // The mask keeps only the permission bits; 0600 lets the owner alone read and write.
    EXPECT_EQ(mode.st_mode & 0777, 0600u);

    const auto uploads = Api("POST", SketchfabPeer::ModelsPath());
    ASSERT_EQ(uploads.size(), 1u);
    const auto parts = ParseForm(uploads[0]);
    // Listed in the order they are sent, as the loop compares by position. The token comes first,
    // which later checks rely on when they read part 0.
    const QList<QPair<QByteArray, QByteArray>> texts{{"token", SketchfabPeer::kApiToken},
                                                    {"name", data.title.toUtf8()},
                                                    {"description", data.description.toUtf8()},
                                                    {"tags", "realsense revidovuz-studio orbiquant"},
                                                    {"private", "0"},
                                                    {"source", "orbiquant-revidovuz"}};
    ASSERT_EQ(parts.size(), static_cast<size_t>(texts.size() + 1));
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(parts[i].disposition, "form-data; name=\"" + texts[i].first + '"');
        EXPECT_EQ(parts[i].body, texts[i].second) << texts[i].first.constData();
        // A text field has the disposition as its only header line, so no content type is sent
        // with it.
        EXPECT_EQ(parts[i].headerLines.size(), 1);
    }
    EXPECT_EQ(parts.back().disposition, QByteArray("form-data; name=\"modelFile\"; filename=\"meshFramed_1.zip\""));
    EXPECT_EQ(parts.back().contentType, QByteArray("application/octet-stream"));
    EXPECT_EQ(parts.back().body, ReadAll(data.filePath));
    EXPECT_EQ(client->lastResultUrl(), sketchfab.ModelPage());
    // A finished share must leave the connection checker stopped; the tests for failed shares
    // check the same.
    EXPECT_FALSE(ConnectChecker::Instance().IsRunning());

    // A new client (a new run) shares with the stored token, no window.
    SketchfabService next;
    next.setCredentials(kClientId, kClientSecret);
    ASSERT_TRUE(next.shareImage(data));
    // Still the one request from the first client, so no second sign-in took place.
    EXPECT_EQ(Web("GET", SketchfabPeer::AuthorizePath()).size(), 1u);
    const auto second = ParseForm(Api("POST", SketchfabPeer::ModelsPath()).at(1));
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second[0].body, QByteArray(SketchfabPeer::kApiToken));

    // Signed out, the file is gone and the window opens again.
    ASSERT_TRUE(next.logout());
    EXPECT_FALSE(QFileInfo::exists(tokenFile));
    ASSERT_TRUE(next.shareImage(data)) << next.lastError().toStdString();
    EXPECT_EQ(Web("GET", SketchfabPeer::AuthorizePath()).size(), 2u);
}

TEST_F(SketchfabInEngine, CodeCountsOnlyAtTheRedirectWithTheStateSent)
{
    // The address and the code are right and only the state differs from the one sent, so nothing
    // but the state check can turn this redirect down.
    sketchfab.SetAuthorize([this](const LoopbackWebServer::Request&) {
        return SketchfabPeer::RedirectTo(sketchfab.RedirectUri() + QStringLiteral("?code=SF-CODE-1&state=forged"));
    });
    int shownFor = 0;
    // The refused redirect leaves the window open and the share waiting, so it has to be closed
    // from outside. The counter lets more than 20 checks pass first, which gives a client that
    // wrongly accepts the code time to show it.
    WindowCloser closer([&] { return ++shownFor > 20; });
    EXPECT_FALSE(client->shareImage(data));
    EXPECT_TRUE(closer.closed);
    EXPECT_EQ(client->lastError(), QStringLiteral("Host requires authorization"));
    // The code was never exchanged for a token, so refusing it came before any further request.
    EXPECT_TRUE(Web("POST", SketchfabPeer::TokenPath()).empty());
    EXPECT_TRUE(Api("POST", SketchfabPeer::ModelsPath()).empty());
}

TEST_F(SketchfabInEngine, APlainTokenFileIsUsedAndWrittenBackProtected)
{
    WritePlainTokenFile();
    ASSERT_TRUE(client->shareImage(data)) << client->lastError().toStdString();
    EXPECT_TRUE(Web("GET", SketchfabPeer::AuthorizePath()).empty());
    EXPECT_EQ(ParseForm(Api("POST", SketchfabPeer::ModelsPath()).at(0)).at(0).body, QByteArray(SketchfabPeer::kApiToken));
    // Using the old file is enough to have it rewritten; no new sign-in is needed for that.
    EXPECT_FALSE(ReadAll(client->tokenFilePath()).contains(SketchfabPeer::kApiToken));
}

// Each reply cut short or not JSON ends the share with a clear error.
TEST_F(SketchfabInEngine, BrokenRepliesGiveAClearError)
{
    LoopbackWebServer::Response cut = SketchfabPeer::Json("{\"access_token\":\"SF-ACCESS-1\",\"token_type\":\"Bearer\"}");
    cut.closeAfterBytes = 60;
    const LoopbackWebServer::Response html = [] {
        LoopbackWebServer::Response response;
        response.body = "<html>busy</html>";
        response.contentType = "text/html";
        return response;
    }();
    // web picks the server that gives the broken reply. signIn says whether the round goes through
    // the window; the upload round starts from a token file instead, so that only its own reply is
    // broken. Three cases with two replies make six rounds.
    const struct
    {
        bool web;
        const char* method;
        QByteArray path;
        bool signIn;
    } cases[] = {
        {true, "POST", SketchfabPeer::TokenPath(), true},
        {false, "GET", SketchfabPeer::ProfilePath(), true},
        {false, "POST", SketchfabPeer::ModelsPath(), false},
    };
    for (const auto& c : cases) {
        for (const auto& reply : {cut, html}) {
            // Each round installs a new peer, so a reply scripted for one request does not reach
            // the next round.
            SketchfabPeer peer;
            ASSERT_TRUE(peer.Start());
            peer.Install();
            (c.web ? peer.Web() : peer.Api()).Script(c.method, c.path, reply);
            SketchfabService service;
            service.setCredentials(kClientId, kClientSecret);
            // The path is the same for each client here, so a token from an earlier round would
            // skip the sign-in under test.
            QFile::remove(service.tokenFilePath());
            if (!c.signIn)
                WritePlainTokenFile(service.tokenFilePath());
            EXPECT_FALSE(service.shareImage(data)) << c.path.constData();
            const QString error = service.lastError();
            EXPECT_FALSE(error.isEmpty());
            // The client has to name its own reason and not fall back on the general text.
            EXPECT_NE(error, QStringLiteral("Unknown error")) << c.path.constData();
            EXPECT_TRUE(service.lastResultUrl().isEmpty());
            EXPECT_FALSE(ConnectChecker::Instance().IsRunning());
            QFile::remove(service.tokenFilePath());
        }
    }
}

TEST_F(SketchfabInEngine, WaitsForProcessingThenSetsTheOptions)
{
    WritePlainTokenFile();
    // Five unfinished replies and one final one, so exactly six status requests and six progress
    // values are expected.
    std::vector<LoopbackWebServer::Response> polls(5, SketchfabPeer::Json("{\"processing\":\"PENDING\"}"));
    polls.push_back(SketchfabPeer::Json("{\"processing\":\"SUCCEEDED\"}"));
    sketchfab.Api().Script("GET", SketchfabPeer::StatusPath(), polls);
    std::vector<float> waiting;
    QObject::connect(client.get(), &SocialServiceApi::ProgressStatus, [&](QString label, float value) {
        if (label == QLatin1String("Waiting for post-processing..."))
            waiting.push_back(value);
    });
    ASSERT_TRUE(client->shareImage(data)) << client->lastError().toStdString();
    EXPECT_EQ(client->lastProcessing(), SketchfabService::Processing::Succeeded);

    const auto status = Api("GET", SketchfabPeer::StatusPath());
    ASSERT_EQ(status.size(), 6u);
    EXPECT_EQ(QueryValue(status[0].target, QStringLiteral("token")), QString::fromLatin1(SketchfabPeer::kApiToken));
    ASSERT_EQ(waiting.size(), 6u);
    // Waiting fills the second half of the progress, one 120th per poll: poll 0 reports 0.5 and
    // poll 5 about 0.5417. With at most sixty polls the value stays below 1. The tolerance allows
    // for the signal's float.
    for (size_t k = 0; k < waiting.size(); ++k)
        EXPECT_NEAR(waiting[k], 0.5 + static_cast<double>(k) / 120.0, 1e-5) << k;

    const auto patch = Api("PATCH", SketchfabPeer::ModelPath());
    ASSERT_EQ(patch.size(), 1u);
    EXPECT_EQ(QueryValue(patch[0].target, QStringLiteral("token")), QString::fromLatin1(SketchfabPeer::kApiToken));
    EXPECT_EQ(patch[0].headers.value("content-type"), QByteArray("application/json"));
    const QJsonDocument expected = QJsonDocument::fromJson(R"({
        "categories": ["997d904fc8ab4774b40a85f9c2d4170c"],
        "options": {
            "shading": {"type": "shadeless", "renderer": "classic"},
            "environment": {"backgroundExposure": 1, "blur": 0.1, "enable": false, "exposure": 1, "rotation": 0,
                            "uid": "df380da788ee444885722735039b0c09"},
            "background": {"enable": "fixed", "uid": "ac8475e46ec94c169ab5774bb1287624"}}})");
    // A slip in the expected text would parse to a null document, which could equal the result of
    // an unreadable body and let the comparison pass.
    ASSERT_FALSE(expected.isNull());
    // Parsed documents are compared, so key order and spacing in the request do not matter.
    EXPECT_EQ(QJsonDocument::fromJson(patch[0].body), expected) << patch[0].body.constData();
}

TEST_F(SketchfabInEngine, AFailedOrEndlessProcessingStillShares)
{
    WritePlainTokenFile();
    sketchfab.Api().Script("GET", SketchfabPeer::StatusPath(), SketchfabPeer::Json("{\"processing\":\"FAILED\"}"));
    // The result is true although processing failed, because the model is already uploaded.
    // lastError is filled all the same, so a caller has to look at lastProcessing to tell this
    // from a full success.
    ASSERT_TRUE(client->shareImage(data));
    EXPECT_EQ(client->lastError(), QStringLiteral("Post-processing model failed"));
    EXPECT_EQ(client->lastProcessing(), SketchfabService::Processing::Failed);
    EXPECT_EQ(client->lastResultUrl(), sketchfab.ModelPage());
    // FAILED is final and ends the polling after one request; the options are not sent for such a
    // model.
    EXPECT_EQ(Api("GET", SketchfabPeer::StatusPath()).size(), 1u);
    EXPECT_TRUE(Api("PATCH", SketchfabPeer::ModelPath()).empty());

    // Not JSON, never final: sixty polls, then the share still stands.
    LoopbackWebServer::Response busy;
    busy.body = "<html>processing</html>";
    sketchfab.Api().Script("GET", SketchfabPeer::StatusPath(), busy);
    // Sixty pauses of 10 ms add up to little more than half a second.
    client->SetPollPauseMs(10);
    ASSERT_TRUE(client->shareImage(data));
    EXPECT_EQ(client->lastError(), QStringLiteral("can't wait until the model will be processed"));
    EXPECT_EQ(client->lastProcessing(), SketchfabService::Processing::Unfinished);
    // One request from the failed share above plus sixty from this one.
    EXPECT_EQ(Api("GET", SketchfabPeer::StatusPath()).size(), 61u);
    EXPECT_TRUE(Api("PATCH", SketchfabPeer::ModelPath()).empty());
    EXPECT_EQ(client->lastResultUrl(), sketchfab.ModelPage());
}

TEST_F(SketchfabInEngine, SizeLimitAndAMissingFileSendNothing)
{
    WritePlainTokenFile();
    // A file of exactly the limit still has to go out whole; one byte more, below, is refused.
    data.filePath = WriteBytes(files, "limit.zip", SketchfabService::kMaxModelBytes);
    ASSERT_TRUE(client->shareImage(data)) << client->lastError().toStdString();
    ASSERT_EQ(Api("POST", SketchfabPeer::ModelsPath()).size(), 1u);
    EXPECT_EQ(ParseForm(Api("POST", SketchfabPeer::ModelsPath())[0]).back().body.size(), SketchfabService::kMaxModelBytes);

    data.filePath = WriteBytes(files, "over.zip", SketchfabService::kMaxModelBytes + 1);
    EXPECT_FALSE(client->shareImage(data));
    EXPECT_EQ(client->lastError(), QStringLiteral("Too large file"));

    data.filePath = QString::fromStdString(files.File("gone.zip"));
    EXPECT_FALSE(client->shareImage(data));
    EXPECT_EQ(client->lastError(), QStringLiteral("File not opened: ") + data.filePath);
    EXPECT_FALSE(ConnectChecker::Instance().IsRunning());
    // Still the single upload of the limit file: neither the larger file nor the missing one
    // reached the server.
    EXPECT_EQ(Api("POST", SketchfabPeer::ModelsPath()).size(), 1u);

    // Links and videos are not offered: nothing sent, and no success claimed.
    const size_t before = sketchfab.Api().Requests().size() + sketchfab.Web().Requests().size();
    EXPECT_FALSE(client->shareUrl(data));
    EXPECT_EQ(client->lastError(), QStringLiteral("Sketchfab takes models only"));
    EXPECT_FALSE(client->shareVideo(data));
    EXPECT_EQ(sketchfab.Api().Requests().size() + sketchfab.Web().Requests().size(), before);
}

} // namespace
