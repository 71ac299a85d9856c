#include "Sources/Utils/Raven/Raven.h"

#include "tests/support/QtPrinters.h"
#include "tests/Sources/Utils/Raven/EventLoopWait.h"
#include "tests/Sources/Utils/Raven/SentryLoopback.h"
#include "tests/Sources/Utils/Raven/QtMessageRecorder.h"

#include <QFile>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QSslSocket>

#include <gtest/gtest.h>

namespace {

using velmoratest::LoopbackHttpServer;
using velmoratest::StoredEventAnswer;
using velmoratest::QtMessageRecorder;
using velmoratest::RunEventsFor;
using velmoratest::WaitUntil;
using Request = LoopbackHttpServer::Request;
using Response = LoopbackHttpServer::Response;

const QString kFixtures = QStringLiteral(VELMORA_TEST_DATA_DIR "/Sources/Utils/Raven/");

Response RedirectTo(const QByteArray& location, int status = 307)
{
    Response response;
    response.status = status;
    response.location = location;
    response.body = "{}";
    return response;
}

// The servers speak HTTPS with a self-signed loopback certificate that the
// client trusts only while a test runs.
class RavenRedirectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "no TLS library";
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        m_savedTls = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = m_savedTls;
        trusting.addCaCertificates(kFixtures + "loopback-cert.pem");
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    void TearDown() override { QSslConfiguration::setDefaultConfiguration(m_savedTls); }

    static bool StartTls(LoopbackHttpServer& server)
    {
        return server.UseTls(kFixtures + "loopback-cert.pem", kFixtures + "loopback-key.pem") && server.Start();
    }

    static QString DsnFor(const LoopbackHttpServer& server)
    {
        QUrl dsn = server.Origin();
        dsn.setUserName("publickey");
        dsn.setPassword("secretkey");
        dsn.setPath("/42");
        return dsn.toString();
    }

    // Sends one event and waits until the client has finished with it.
    static void SendAndSettle(Raven& raven)
    {
        raven.Send(3, "culprit", "message");
        RunEventsFor(0);
        ASSERT_TRUE(WaitUntil([&] { return raven.PendingCount() == 0; }));
    }

    QSslConfiguration m_savedTls;
    QtMessageRecorder m_messages;
};

TEST_F(RavenRedirectTest, SameOriginRedirectIsFollowedWithTheSameRequest)
{
    LoopbackHttpServer server([](const Request& request) {
        return request.target == "/api/42/store/" ? RedirectTo("/moved/store/") : StoredEventAnswer();
    });
    ASSERT_TRUE(StartTls(server));
    Raven raven;
    ASSERT_TRUE(raven.Initialize(DsnFor(server)));
    SendAndSettle(raven);

    ASSERT_EQ(server.Requests().size(), 2u) << m_messages.Messages().join('\n').toStdString();
    const Request& first = server.Requests()[0];
    const Request& second = server.Requests()[1];
    EXPECT_EQ(second.target, "/moved/store/");
    EXPECT_EQ(second.method, "POST");
    EXPECT_EQ(second.body, first.body);
    EXPECT_TRUE(second.headers.value("x-sentry-auth").contains("sentry_secret=secretkey"));
    EXPECT_EQ(m_messages.Count("Sentry log ID {\"id\":\"loopback-event\"}"), 1);
}

TEST_F(RavenRedirectTest, RedirectToAnotherOriginIsNotFollowed)
{
    LoopbackHttpServer other;
    ASSERT_TRUE(StartTls(other));
    const QByteArray port = QByteArray::number(other.serverPort());

    struct Case
    {
        const char* what;
        std::function<QByteArray(quint16 ownPort)> target;
    };
    const Case cases[] = {
        {"another port", [&](quint16) { return "https://127.0.0.1:" + port + "/api/42/store/"; }},
        {"another host name",
         [](quint16 own) { return "https://localhost:" + QByteArray::number(own) + "/api/42/store/"; }},
        {"plain HTTP", [](quint16 own) { return "http://127.0.0.1:" + QByteArray::number(own) + "/api/42/store/"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.Clear();
        quint16 ownPort = 0;
        LoopbackHttpServer server([&](const Request&) { return RedirectTo(c.target(ownPort), 302); });
        ASSERT_TRUE(StartTls(server));
        ownPort = server.serverPort();
        Raven raven;
        ASSERT_TRUE(raven.Initialize(DsnFor(server)));
        SendAndSettle(raven);
        RunEventsFor(100);

        EXPECT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Connections(), 1);
        EXPECT_EQ(m_messages.Count("Failed to send log to sentry: redirect to another origin or without HTTPS not followed."), 1)
            << m_messages.Messages().join('\n').toStdString();
    }
    EXPECT_EQ(other.Connections(), 0);
}

TEST_F(RavenRedirectTest, AtMostThreeRedirectsAreFollowed)
{
    QUrl origin;
    int hop = 0;
    LoopbackHttpServer server([&](const Request&) {
        ++hop;
        return RedirectTo(origin.resolved(QUrl(QStringLiteral("/hop/%1/").arg(hop))).toEncoded());
    });
    ASSERT_TRUE(StartTls(server));
    origin = server.Origin();
    Raven raven;
    ASSERT_TRUE(raven.Initialize(DsnFor(server)));
    SendAndSettle(raven);
    RunEventsFor(100);

    ASSERT_EQ(server.Requests().size(), 4u);
    EXPECT_EQ(server.Requests()[3].target, "/hop/3/");
    EXPECT_EQ(m_messages.Count("Failed to send log to sentry: more than 3 redirects."), 1)
        << m_messages.Messages().join('\n').toStdString();
}

TEST_F(RavenRedirectTest, RedirectToTheSameUrlIsTheFinalReply)
{
    QByteArray self;
    LoopbackHttpServer server([&](const Request&) { return RedirectTo(self, 302); });
    ASSERT_TRUE(StartTls(server));
    Raven raven;
    ASSERT_TRUE(raven.Initialize(DsnFor(server)));
    self = raven.StoreUrl().toEncoded();
    SendAndSettle(raven);
    RunEventsFor(100);

    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(m_messages.Count("Sentry log ID {}"), 1) << m_messages.Messages().join('\n').toStdString();
}

TEST_F(RavenRedirectTest, PlainHttpRedirectIsNotFollowed)
{
    LoopbackHttpServer server([](const Request& request) {
        return request.target == "/api/42/store/" ? RedirectTo("/moved/store/") : StoredEventAnswer();
    });
    ASSERT_TRUE(server.Start());
    Raven raven;
    ASSERT_TRUE(raven.Initialize(DsnFor(server)));
    SendAndSettle(raven);
    RunEventsFor(100);

    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(m_messages.Count("Failed to send log to sentry: redirect to another origin or without HTTPS not followed."), 1);
}

TEST_F(RavenRedirectTest, AnUntrustedCertificateAbortsTheRequest)
{
    QSslConfiguration::setDefaultConfiguration(m_savedTls);
    LoopbackHttpServer server;
    ASSERT_TRUE(StartTls(server));
    Raven raven;
    ASSERT_TRUE(raven.Initialize(DsnFor(server)));
    SendAndSettle(raven);

    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(m_messages.StartingWith("Failed to send log to sentry: [").size(), 1)
        << m_messages.Messages().join('\n').toStdString();
}

TEST(RavenRedirectRuleTest, OnlyHttpsToTheSameHostAndPort)
{
    struct Case
    {
        const char* from;
        const char* to;
        bool follow;
    };
    const Case cases[] = {
        {"https://sentry.example.com/api/1/store/", "https://sentry.example.com/x/", true},
        {"https://sentry.example.com/api/1/store/", "https://SENTRY.example.com:443/x/", true},
        {"https://sentry.example.com:8443/a", "https://sentry.example.com:8443/b", true},
        {"https://sentry.example.com/a", "https://sentry.example.com:8443/b", false},
        {"https://sentry.example.com/a", "https://evil.example.com/b", false},
        {"https://sentry.example.com/a", "http://sentry.example.com/b", false},
        {"http://sentry.example.com/a", "http://sentry.example.com/b", false},
        {"http://sentry.example.com/a", "https://sentry.example.com/b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raven::MayFollowRedirect(QUrl(c.from), QUrl(c.to)), c.follow) << c.from << " -> " << c.to;
}

} // namespace
