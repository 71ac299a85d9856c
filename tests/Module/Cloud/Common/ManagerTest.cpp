/*
 * Checks the blocking calls of VexaNetworkManager: a verb sends its request, waits until the
 * answer is finished or the limit given to the constructor in milliseconds runs out, and returns a
 * VexaNetworkReply record with status, headers and body. Most tests script an answer by path, make
 * the call and compare the record with the script, or the peer's recorded request with what was
 * sent. The outcomes to keep apart are a complete answer, an error status, a network error and a
 * limit that ran out; the last shows as HTTP code 0 with network error 0.
 */
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Module/Cloud/Common/RefusedAuthorization.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using velmoratest::LoopbackWebServer;

// Adds a header of its own so that a test can see whether request headers reach the peer
// unchanged.
QNetworkRequest RequestTo(const QString& url)
{
    // The braces matter: with parentheses this line would declare a function named request.
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("X-Trace-Id", "abc-123");
    return request;
}

class SyncManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Holds for the whole process and keeps a proxy of the machine away from the loopback
        // address.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_server.Start());
    }

    LoopbackWebServer m_server;
};

TEST_F(SyncManager, EachVerbSendsItsMethodTargetHeadersAndBody)
{
    // One verb: the method expected on the wire, the call that sends it, and the body the peer
    // should see, which is empty for GET.
    struct Case
    {
        QByteArray method;
        std::function<std::shared_ptr<VexaNetworkReply>(VexaNetworkManager&, const QNetworkRequest&)> send;
        QByteArray body;
    };
    const QByteArray payload = "{\"data\":{\"type\":\"users\"}}";
    const std::vector<Case> cases = {
        {"GET", [](VexaNetworkManager& m, const QNetworkRequest& r) { return m.Get(r); }, ""},
        {"POST", [&](VexaNetworkManager& m, const QNetworkRequest& r) { return m.Post(r, payload); }, payload},
        {"PUT", [&](VexaNetworkManager& m, const QNetworkRequest& r) { return m.Put(r, payload); }, payload},
        {"PATCH", [&](VexaNetworkManager& m, const QNetworkRequest& r) { return m.Patch(r, payload); }, payload},
        {"DELETE", [&](VexaNetworkManager& m, const QNetworkRequest& r) { return m.Delete(r, payload); }, payload},
    };
    // One manager serves the five verbs in turn, so the loop also shows that it can be used again
    // after a call.
    VexaNetworkManager manager(10000);
    for (const Case& c : cases) {
        QNetworkRequest request = RequestTo(m_server.Url(QStringLiteral("/v1/items?page=2")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/vnd.api+json"));
        const auto reply = c.send(manager, request);
        // Ends the test on failure, because the line below takes the last recorded request and
        // there may be none.
        ASSERT_TRUE(reply->GetStatus().IsOk()) << c.method.constData() << reply->GetStatus().ToString().toStdString();
        const LoopbackWebServer::Request& seen = m_server.Requests().back();
        EXPECT_EQ(seen.requestLine, c.method + " /v1/items?page=2 HTTP/1.1");
        EXPECT_TRUE(seen.headerLines.contains("X-Trace-Id: abc-123")) << c.method.constData();
        EXPECT_EQ(seen.body, c.body) << c.method.constData();
        // Nothing may follow the body, and a GET must end with the blank line after its headers.
        EXPECT_TRUE(seen.raw.endsWith("\r\n\r\n" + c.body)) << c.method.constData();
        // A GET carries no body, so no length or type is expected of it.
        if (!c.body.isEmpty()) {
            EXPECT_EQ(seen.headers.value("content-length"), QByteArray::number(c.body.size()));
            EXPECT_TRUE(seen.headerLines.contains("Content-Type: application/vnd.api+json"));
        }
    }
}

TEST_F(SyncManager, MultiPartBodyCarriesEachPart)
{
    // Lives on the stack, which works because the call returns after the transfer has ended and
    // the object still belongs to the test.
    QHttpMultiPart multiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QVariant("form-data; name=\"file\"; filename=\"a.txt\""));
    part.setBody("part-content");
    multiPart.append(part);
    VexaNetworkManager manager(10000);
    const auto reply = manager.PostMultiPart(RequestTo(m_server.Url(QStringLiteral("/upload"))), &multiPart);
    ASSERT_TRUE(reply->GetStatus().IsOk());
    const LoopbackWebServer::Request& seen = m_server.Requests().back();
    EXPECT_EQ(seen.method, QByteArray("POST"));
    // The boundary is chosen by QHttpMultiPart, so the check stops before it.
    EXPECT_TRUE(seen.headers.value("content-type").startsWith("multipart/form-data; boundary="));
    // A blank line ends the part's own headers, and a line break sets its content off from the
    // next boundary.
    EXPECT_TRUE(seen.body.contains("filename=\"a.txt\"\r\n\r\npart-content\r\n"));
}

TEST_F(SyncManager, ReplyKeepsBodyHeadersInOrderAndReason)
{
    LoopbackWebServer::Response answer;
    answer.status = 206;
    answer.reason = "Partial Content";
    answer.body = "{\"errors\":[{\"status\":\"x\"}]}";
    answer.gzip = true;
    answer.headerLines = {"Range: bytes=0-1023", "X-Second: 2"};
    m_server.Script("GET", "/resume", answer);
    // The manager is a temporary and gone after this statement, so the record has to stand on its
    // own.
    const auto reply = VexaNetworkManager(10000).Get(RequestTo(m_server.Url(QStringLiteral("/resume"))));

    const VexaNetworkStatus status = reply->GetStatus();
    EXPECT_EQ(status.HttpCode(), 206);
    EXPECT_EQ(status.Reason(), QStringLiteral("Partial Content"));
    EXPECT_EQ(*reply->GetBody(), answer.body); // gzip undone by Qt, which asked for it
    const QList<VexaNetworkReply::Header> headers = reply->GetHeaders();
    QList<QByteArray> names;
    for (const auto& header : headers)
        names.append(header.first);
    EXPECT_LT(names.indexOf("Range"), names.indexOf("X-Second"));
    // Any letter case finds a header: a lower-case "range" must not lose the
    // resume offset.
    EXPECT_EQ(reply->GetHeader(QStringLiteral("range")).second, QByteArray("bytes=0-1023"));
    // The lookup ignores letter case but returns the name as the server wrote it.
    EXPECT_EQ(reply->GetHeader(QStringLiteral("RANGE")).first, QByteArray("Range"));
    // A missing header yields a pair of two empty arrays, not an error.
    EXPECT_EQ(reply->GetHeader(QStringLiteral("Missing")), VexaNetworkReply::Header());
}

// The uploaders' manager thread deletes its replies while the records read
// from them go on in the thread that asked: a record sharing text with its
// reply would have a later write to either copy decide by a count read
// without ordering whether the text is still shared.
TEST_F(SyncManager, AReplysRecordSharesNoDataWithTheReply)
{
    LoopbackWebServer::Response answer;
    answer.status = 404;
    answer.reason = "Not Found Here";
    answer.headerLines = {"X-Second: 2"};
    m_server.Script("GET", "/record", answer);
    // Uses Qt's manager directly, as the test needs the QNetworkReply alive beside the record made
    // from it. The reply is declared after the manager and so is deleted before it.
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(RequestTo(m_server.Url(QStringLiteral("/record")))));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after 20 s at the latest; the check after the loop tells a finished reply from
    // this way out.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(reply->isFinished());

    const auto record = VexaNetworkReply::FromReply(*reply);
    const VexaNetworkStatus status = record->GetStatus();
    const QString replyReason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    EXPECT_EQ(status.Reason(), replyReason);
    // constData() never detaches, so equal addresses would mean one shared buffer. Equal text at
    // different addresses proves a deep copy.
    EXPECT_NE(status.Reason().constData(), replyReason.constData()) << "the reason is the reply's own text";
    const QList<VexaNetworkReply::Header> replyHeaders = reply->rawHeaderPairs();
    const QList<VexaNetworkReply::Header> headers = record->GetHeaders();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(headers.size(), replyHeaders.size());
    for (int i = 0; i < headers.size(); ++i) {
        EXPECT_EQ(headers[i], replyHeaders[i]);
        EXPECT_NE(headers[i].first.constData(), replyHeaders[i].first.constData()) << headers[i].first.constData();
        EXPECT_NE(headers[i].second.constData(), replyHeaders[i].second.constData()) << headers[i].first.constData();
    }
    // True while nobody else holds the body's data.
    EXPECT_TRUE(record->GetBody()->isDetached());
}

TEST_F(SyncManager, ErrorStatusesAndUnreachablePeers)
{
    LoopbackWebServer::Response notFound;
    notFound.status = 404;
    notFound.reason = "";
    // A status line without a reason phrase, followed by the 9 bytes of "not found".
    notFound.rawAnswer = "HTTP/1.1 404\r\nContent-Length: 9\r\n\r\nnot found";
    m_server.Script("GET", "/missing", notFound);
    const auto missing = VexaNetworkManager(10000).Get(RequestTo(m_server.Url(QStringLiteral("/missing"))));
    EXPECT_EQ(missing->GetStatus().HttpCode(), 404);
    // A 404 is final: the server has given its answer. The refused connection below is not, as no
    // server answered at all.
    EXPECT_TRUE(missing->GetStatus().IsFinal());
    // No reason phrase: Qt's error text stands in.
    EXPECT_FALSE(missing->GetStatus().Reason().isEmpty());
    EXPECT_EQ(*missing->GetBody(), QByteArray("not found"));

    const auto refused = VexaNetworkManager(10000).Get(RequestTo(velmoratest::RefusingUrl()));
    // No status line ever came, so the code is 0 and the cause is in the network error.
    EXPECT_EQ(refused->GetStatus().HttpCode(), 0);
    EXPECT_EQ(refused->GetStatus().NetworkError(), QNetworkReply::ConnectionRefusedError);
    EXPECT_TRUE(refused->GetStatus().IsNoConnection());
    EXPECT_FALSE(refused->GetStatus().IsFinal());
    EXPECT_FALSE(refused->GetStatus().Reason().isEmpty());
}

// Qt tells an HTTP error before it tells the reply finished, in two events
// from its network thread. Every refusal must still come back whole and
// reach the sign-in watcher, however the two events fall.
TEST_F(SyncManager, EveryRefusedAnswerIsWholeAndReachesTheWatcher)
{
    LoopbackWebServer::Response refusal;
    refusal.status = 401;
    refusal.body = "{\"errors\":[{\"status\":\"401\",\"title\":\"authorization required\"}]}";
    refusal.contentType = "application/json";
    m_server.Script("GET", "/plans", refusal);
    int noted = 0;
    // The watcher is handed the Authorization value of the refused request. Comparing it counts
    // just the requests made by this test.
    cloud::SetRefusedTokenWatcher([&](const QByteArray& authorization) {
        if (authorization == "JWT refused")
            ++noted;
    });
    // How the two events fall depends on timing, so a single request could pass by luck; 300 in a
    // row make a rare order likely to show.
    constexpr int kRequests = 300;
    int whole = 0;
    for (int k = 0; k < kRequests; ++k) {
        QNetworkRequest request = RequestTo(m_server.Url(QStringLiteral("/plans")));
        request.setRawHeader("Authorization", "JWT refused");
        const auto reply = VexaNetworkManager(20000).Get(request);
        if (reply->GetStatus().HttpCode() == 401 && reply->GetStatus().IsFinal())
            ++whole;
    }
    // The watcher is held outside this test and refers to the local counter, so it has to go
    // before the counter does.
    cloud::SetRefusedTokenWatcher(nullptr);
    EXPECT_EQ(whole, kRequests);
    EXPECT_EQ(noted, kRequests);
}

TEST_F(SyncManager, SilentPeerEndsAtTheLimitWithoutAnError)
{
    velmoratest::SilentPort silent;
    ASSERT_TRUE(silent.IsOpen());
    QElapsedTimer clock;
    clock.start();
    const auto reply = VexaNetworkManager(400).Get(RequestTo(silent.Url()));
    // A little under the 400 ms limit, since a timer may fire slightly early.
    EXPECT_GE(clock.elapsed(), 390);
    EXPECT_EQ(reply->GetStatus().HttpCode(), 0);
    // A limit that runs out leaves no network error, so a zero here does not mean success. Callers
    // have to ask IsOk or IsNoConnection.
    EXPECT_EQ(reply->GetStatus().NetworkError(), 0);
    EXPECT_TRUE(reply->GetStatus().IsNoConnection());
    EXPECT_FALSE(reply->GetStatus().IsOk());
    EXPECT_FALSE(reply->GetStatus().IsFinal());
}

TEST_F(SyncManager, NoLimitOutlastsASlowDripAndReportsProgress)
{
    LoopbackWebServer::Response drip;
    drip.body = QByteArray(800, 'x');
    drip.dripBytes = 100;
    drip.dripIntervalMs = 400; // over 3 s for the whole answer
    m_server.Script("GET", "/slow", drip);
    // 0 means no limit: the call waits as long as the answer takes, here more than 3 s.
    VexaNetworkManager manager(0);
    std::vector<float> fractions;
    QObject::connect(&manager, &VexaNetworkManager::DownloadProgress, [&](float f) { fractions.push_back(f); });
    QElapsedTimer clock;
    clock.start();
    const auto reply = manager.Get(RequestTo(m_server.Url(QStringLiteral("/slow"))));
    EXPECT_GE(clock.elapsed(), 3000);
    EXPECT_TRUE(reply->GetStatus().IsOk());
    EXPECT_EQ(*reply->GetBody(), drip.body);
    // Guards the back() below, which is undefined on an empty list.
    ASSERT_FALSE(fractions.empty());
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
    // Progress may repeat a value but must not go back.
    for (size_t i = 1; i < fractions.size(); ++i)
        EXPECT_LE(fractions[i - 1], fractions[i]);
}

TEST_F(SyncManager, LimitCutsADripShortWithWhatArrived)
{
    LoopbackWebServer::Response drip;
    // 600 bytes at 100 every 400 ms need at least 2 s, so the limit of 700 ms falls inside the
    // body.
    drip.body = QByteArray(600, 'x');
    drip.dripBytes = 100;
    drip.dripIntervalMs = 400;
    m_server.Script("GET", "/slow", drip);
    const auto reply = VexaNetworkManager(700).Get(RequestTo(m_server.Url(QStringLiteral("/slow"))));
    // The status line had come, the body had not: not an answer.
    EXPECT_EQ(reply->GetStatus().NetworkError(), 0);
    // Although the status line had arrived, the code is reported as 0, so that a partial body
    // cannot pass for a complete 200.
    EXPECT_EQ(reply->GetStatus().HttpCode(), 0);
    EXPECT_FALSE(reply->GetStatus().IsOk());
    EXPECT_LT(reply->GetBody()->size(), drip.body.size());
}

TEST_F(SyncManager, ConnectionCutMidAnswerIsAnError)
{
    LoopbackWebServer::Response cut;
    cut.body = QByteArray(1000, 'y');
    // Closes after 200 of the 1000 bytes. Unlike a limit that runs out, a cut made by the peer
    // does set a network error.
    cut.closeAfterBytes = 200;
    m_server.Script("GET", "/cut", cut);
    const auto reply = VexaNetworkManager(10000).Get(RequestTo(m_server.Url(QStringLiteral("/cut"))));
    EXPECT_NE(reply->GetStatus().NetworkError(), 0);
    EXPECT_FALSE(reply->GetStatus().IsOk());
}

TEST(SyncManagerTls, TrustedTestCertificateWorksAndAnUntrustedOneFails)
{
    // This test has no fixture, so it sets the proxy itself.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    LoopbackWebServer trusted;
    ASSERT_TRUE(trusted.UseTestCertificate());
    ASSERT_TRUE(trusted.Start());
    const auto ok = VexaNetworkManager(10000).Get(QNetworkRequest(QUrl(trusted.Url(QStringLiteral("/tls")))));
    EXPECT_TRUE(ok->GetStatus().IsOk()) << ok->GetStatus().ToString().toStdString();

    LoopbackWebServer stranger;
    // A different certificate from the test data, one these programs do not trust. The failure
    // shows that certificates are checked and that trust in the test certificate does not extend
    // to others.
    ASSERT_TRUE(stranger.UseTls(QStringLiteral(VELMORA_TEST_DATA_DIR "/Sources/Utils/Raven/loopback-cert.pem"),
                                QStringLiteral(VELMORA_TEST_DATA_DIR "/Sources/Utils/Raven/loopback-key.pem")));
    ASSERT_TRUE(stranger.Start());
    const auto refused = VexaNetworkManager(10000).Get(QNetworkRequest(QUrl(stranger.Url(QStringLiteral("/tls")))));
    EXPECT_EQ(refused->GetStatus().NetworkError(), QNetworkReply::SslHandshakeFailedError);
    EXPECT_EQ(refused->GetStatus().HttpCode(), 0);
    // The handshake fails before any HTTP is sent, so the untrusted server sees neither the
    // request nor its headers.
    EXPECT_TRUE(stranger.Requests().empty());
}

} // namespace
