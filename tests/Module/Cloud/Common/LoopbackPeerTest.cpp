// The suites' loopback peer checked by an independent client, curl.
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using velmoratest::LoopbackWebServer;

// The exit code stays -1 when curl did not start or finish in time, a value curl itself does not
// use.
struct CurlResult
{
    int exitCode = -1;
    QByteArray output;
};

// Runs curl and waits up to 30 s for it. The wait does not run this thread's event loop, so the
// peer must be able to answer without it. "--noproxy *" keeps proxy variables of the environment
// from diverting the call, and -sS hides the progress meter but not errors.
CurlResult Curl(const QStringList& arguments)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), QStringList{QStringLiteral("-sS"), QStringLiteral("--noproxy"), QStringLiteral("*")}
                                           + arguments);
    CurlResult result;
    if (!curl.waitForFinished(30000))
        return result;
    result.exitCode = curl.exitCode();
    result.output = curl.readAllStandardOutput();
    return result;
}

class LoopbackPeer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so a machine without curl
        // reports a skip and not a failure.
        if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
            GTEST_SKIP() << "curl is not installed";
        ASSERT_TRUE(m_server.Start());
    }

    LoopbackWebServer m_server;
};

TEST_F(LoopbackPeer, KeepsTheRawRequestAndAnswersFromItsScript)
{
    LoopbackWebServer::Response created;
    created.status = 201;
    created.body = "{\"id\":7}";
    created.headerLines = {"X-Request-Id: r-1"};
    m_server.Script("POST", "/items", created);
    // -i puts the status line and headers into the output, which the checks below rely on, and
    // --data-binary turns the request into a POST. The script was set for "/items", so the query
    // takes no part in the match.
    const CurlResult result = Curl({QStringLiteral("-i"), QStringLiteral("-H"), QStringLiteral("X-Mixed-Case: Value"),
                                    QStringLiteral("--data-binary"), QStringLiteral("a=1&b=2"),
                                    m_server.Url(QStringLiteral("/items?x=1"))});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.output.startsWith("HTTP/1.1 201 Created\r\n")) << result.output.constData();
    EXPECT_TRUE(result.output.contains("\r\nX-Request-Id: r-1\r\n"));
    EXPECT_TRUE(result.output.endsWith("\r\n\r\n{\"id\":7}"));

    ASSERT_EQ(m_server.Requests().size(), 1u);
    const LoopbackWebServer::Request& request = m_server.Requests()[0];
    EXPECT_EQ(request.requestLine, QByteArray("POST /items?x=1 HTTP/1.1"));
    // Header lines keep the letter case in which they were sent.
    EXPECT_TRUE(request.headerLines.contains("X-Mixed-Case: Value"));
    EXPECT_EQ(request.body, QByteArray("a=1&b=2"));
    EXPECT_TRUE(request.raw.startsWith("POST /items?x=1 HTTP/1.1\r\n"));
    EXPECT_TRUE(request.raw.endsWith("\r\n\r\na=1&b=2"));

    // Another method on the same path falls through to the responder.
    ASSERT_EQ(Curl({m_server.Url(QStringLiteral("/items"))}).output, QByteArray("ok"));
}

TEST_F(LoopbackPeer, GzipDripAndCutAnswers)
{
    LoopbackWebServer::Response zipped;
    zipped.body = "{\"errors\":[]}";
    // The body is set as plain text and the server compresses it. With --compressed curl asks for
    // gzip and undoes it, so the output must equal the plain body.
    zipped.gzip = true;
    m_server.Script("GET", "/zipped", zipped);
    EXPECT_EQ(Curl({QStringLiteral("--compressed"), m_server.Url(QStringLiteral("/zipped"))}).output, zipped.body);

    LoopbackWebServer::Response drip;
    drip.body = QByteArray(50, 'd');
    // 50 bytes in steps of 20 go out as 20, 20 and 10, so this also covers a last piece shorter
    // than the step.
    drip.dripBytes = 20;
    drip.dripIntervalMs = 30;
    m_server.Script("GET", "/drip", drip);
    EXPECT_EQ(Curl({m_server.Url(QStringLiteral("/drip"))}).output, drip.body);

    LoopbackWebServer::Response cut;
    cut.body = QByteArray(1000, 'c');
    // Closes after 100 of the 1000 bytes, which curl can tell from the announced length.
    cut.closeAfterBytes = 100;
    m_server.Script("GET", "/cut", cut);
    EXPECT_NE(Curl({m_server.Url(QStringLiteral("/cut"))}).exitCode, 0); // transfer closed early
}

TEST_F(LoopbackPeer, HttpsWithTheTestCertificateAndSilentOrRefusedPorts)
{
    // A server of its own, since the fixture's already runs over plain HTTP. The certificate is
    // chosen before Start.
    LoopbackWebServer tls;
    ASSERT_TRUE(tls.UseTestCertificate());
    ASSERT_TRUE(tls.Start());
    const CurlResult secure = Curl({QStringLiteral("--cacert"), velmoratest::TestCertificateFile(), tls.Url()});
    EXPECT_EQ(secure.exitCode, 0);
    EXPECT_EQ(secure.output, QByteArray("ok"));
    EXPECT_NE(Curl({tls.Url()}).exitCode, 0); // not trusted outside the test programs

    // This port accepts curl but never answers, while the refusing address has no listener. The
    // exit codes keep the two apart, which tests of timeouts and of lost connections depend on.
    velmoratest::SilentPort silent;
    ASSERT_TRUE(silent.IsOpen());
    EXPECT_EQ(Curl({QStringLiteral("--max-time"), QStringLiteral("1"), silent.Url()}).exitCode, 28); // timed out
    EXPECT_EQ(Curl({velmoratest::RefusingUrl()}).exitCode, 7); // could not connect
}

} // namespace
