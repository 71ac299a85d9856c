// The part PUT against real loopback servers, beside the access manager it
// stands in for: the same request on the wire, the same answer told.
#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"
#include "Module/Cloud/Common/MultiPart/PartPut.h"
#include "tests/Module/Cloud/Common/MultiPart/PartPutRuns.h"
#include "tests/support/LoopbackWebServer.h"

#include <QNetworkProxy>
#include <QNetworkReply>

#include <gtest/gtest.h>

namespace {

using namespace multipart::internal;
using multiparttest::Answered;
using multiparttest::Put;
using multiparttest::PutThroughTheManager;
using velmoratest::LoopbackWebServer;

class PartPutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application proxy is state of the whole process, so it is set here and not taken
        // from whatever ran before.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can take the
        // server's port and URL as valid.
        ASSERT_TRUE(m_server.Start());
    }
    LoopbackWebServer m_server;
};

TEST_F(PartPutTest, ThePartArrivesWithItsTargetHostLengthAndHeaders)
{
    // The script names the path without its query; the request below adds one and must still be
    // answered by it.
    m_server.Script("PUT", "/bucket/key%201", LoopbackWebServer::Response());
    // 3 << 20 is 3145728 bytes, with the tail 3145731. The tail differs from the filler, so a body
    // that lost or repeated its last bytes does not compare equal.
    HttpRequest request = PartRequest(m_server.Url(QStringLiteral("/bucket/key%201?partNumber=2&X-Sig=a%2Fb")),
                                      QByteArray(3 << 20, 'p') + "end");
    // Added after PartRequest has built the request, to show that a header the caller puts in the
    // map reaches the wire too.
    request.headers.insert(QStringLiteral("X-Trace"), QStringLiteral("t-1"));
    const Answered answered = Put(request);
    ASSERT_TRUE(answered.head.Succeeded()) << answered.head.errorString.toStdString();
    // Exactly one request: a part sent a second time would fail here even if both were answered
    // well.
    ASSERT_EQ(m_server.Requests().size(), 1u);
    const LoopbackWebServer::Request& seen = m_server.Requests().back();
    // Compared as raw text: a target decoded or encoded again on the way, say a%2Fb sent as a/b,
    // would no longer be the one a signed URL was signed for.
    EXPECT_EQ(seen.requestLine, QByteArray("PUT /bucket/key%201?partNumber=2&X-Sig=a%2Fb HTTP/1.1"));
    // The port is not HTTP's default, so the Host header has to carry it.
    EXPECT_EQ(seen.headers.value("host"), "127.0.0.1:" + QByteArray::number(m_server.serverPort()));
    EXPECT_EQ(seen.headers.value("content-length"), QByteArray::number(request.body.size()));
    EXPECT_EQ(seen.headers.value("x-trace"), QByteArray("t-1"));
    EXPECT_EQ(seen.body, request.body);
}

TEST_F(PartPutTest, AnswersAreToldAsTheAccessManagerTellsThem)
{
    for (int status : {200, 201, 204, 400, 403, 404, 409, 500, 503, 507}) {
        SCOPED_TRACE(status);
        LoopbackWebServer::Response answer;
        answer.status = status;
        // A 204 has no body in HTTP, so none is scripted for it.
        answer.body = status == 204 ? QByteArray() : "<Error><Code>" + QByteArray::number(status) + "</Code></Error>";
        answer.headerLines = {"ETag: \"e-" + QByteArray::number(status) + "\""};
        m_server.Script("PUT", "/bucket/part", answer);
        const HttpRequest request = PartRequest(m_server.Url(QStringLiteral("/bucket/part?X-Signature=secret")), "bytes");
        const Answered ours = Put(request);
        const Answered qts = PutThroughTheManager(request);
        // No expected codes are written out: both answers come from the same request, and the
        // access manager's is the reference, whatever error Qt maps a status to.
        EXPECT_EQ(ours.head.statusCode, qts.head.statusCode);
        EXPECT_EQ(ours.head.networkError, qts.head.networkError);
        EXPECT_EQ(ours.head.Header(QStringLiteral("ETag")), qts.head.Header(QStringLiteral("ETag")));
        EXPECT_EQ(ours.bytes, qts.bytes);
        // Only the presence of an error text is compared, so its wording may differ from Qt's.
        EXPECT_EQ(ours.head.errorString.isEmpty(), qts.head.errorString.isEmpty());
        // The query holds the word, and Qt's texts for HTTP errors quote the URL, so a text built
        // that way would show the signature.
        EXPECT_FALSE(ours.head.errorString.contains(QStringLiteral("secret"))) << ours.head.errorString.toStdString();
    }
}

TEST_F(PartPutTest, ACutRefusedOrStalledPutFailsWithTheManagersCodes)
{
    LoopbackWebServer::Response cut;
    cut.body = QByteArray(1000, 'y');
    // 60 bytes are far fewer than the 1000 of the body, so the connection ends inside the answer.
    cut.closeAfterBytes = 60;
    m_server.Script("PUT", "/cut", cut);
    const Answered cutShort = Put(PartRequest(m_server.Url(QStringLiteral("/cut")), "x"));
    EXPECT_EQ(cutShort.head.networkError, int(QNetworkReply::RemoteHostClosedError));
    // Checked beside the code because a good status may have been read before the cut; it must not
    // count as success.
    EXPECT_FALSE(cutShort.head.Succeeded());

    const Answered refused = Put(PartRequest(velmoratest::RefusingUrl(), "x"));
    EXPECT_EQ(refused.head.networkError, int(QNetworkReply::ConnectionRefusedError));

    LoopbackWebServer::Response silent;
    silent.never = true;
    m_server.Script("PUT", "/stall", silent);
    // The part's own 300 ms have to end this, well before the 30 s after which Put() stops
    // waiting. No head ever came, hence the status 0 below.
    const Answered stalled = Put(PartRequest(m_server.Url(QStringLiteral("/stall")), "x"), 300);
    EXPECT_EQ(stalled.head.networkError, int(QNetworkReply::OperationCanceledError));
    EXPECT_EQ(stalled.head.statusCode, 0);
}

// Stands outside the fixture because that one starts its server without a certificate; here the
// certificate is set before Start(), and the proxy has to be cleared again.
TEST(PartPutTls, TheTrustedCertificateCarriesThePartAndAnUntrustedOneFails)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    LoopbackWebServer trusted;
    ASSERT_TRUE(trusted.UseTestCertificate());
    ASSERT_TRUE(trusted.Start());
    // 5 MiB is at least 320 TLS records of 16 KiB, so the part cannot pass in a single encrypted
    // write.
    const QByteArray part(5 << 20, 't');
    const Answered ok = Put(PartRequest(trusted.Url(QStringLiteral("/tls")), part));
    EXPECT_TRUE(ok.head.Succeeded()) << ok.head.errorString.toStdString();
    ASSERT_EQ(trusted.Requests().size(), 1u);
    EXPECT_EQ(trusted.Requests().back().body, part);

    LoopbackWebServer stranger;
    ASSERT_TRUE(stranger.UseTls(QStringLiteral(VELMORA_TEST_DATA_DIR "/Sources/Utils/Raven/loopback-cert.pem"),
                                QStringLiteral(VELMORA_TEST_DATA_DIR "/Sources/Utils/Raven/loopback-key.pem")));
    ASSERT_TRUE(stranger.Start());
    // The same part and path as before, so the certificate is what makes the difference.
    const Answered refused = Put(PartRequest(stranger.Url(QStringLiteral("/tls")), part));
    EXPECT_EQ(refused.head.networkError, int(QNetworkReply::SslHandshakeFailedError));
    // The handshake comes before any HTTP, so neither the request line nor a byte of the part may
    // have reached this server.
    EXPECT_TRUE(stranger.Requests().empty());
}

} // namespace
