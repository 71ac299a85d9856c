#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/ConnectionChecks/ProxyChecks.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <QNetworkProxy>

#include <gtest/gtest.h>

namespace {

using velmoratest::LoopbackWebServer;

class ProbeMessage : public ::testing::Test
{
protected:
    void TearDown() override { CloudEndpoints::Install(CloudEndpoints::BuiltIn()); }

    void PointProbeAt(const QString& url)
    {
        CloudEndpoints endpoints = CloudEndpoints::BuiltIn();
        endpoints.probeSite = url;
        CloudEndpoints::Install(endpoints);
    }
};

TEST_F(ProbeMessage, AnsweringSiteShowsNothing)
{
    LoopbackWebServer server;
    ASSERT_TRUE(server.Start());
    PointProbeAt(server.Url(QStringLiteral("/probe")));
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    EXPECT_TRUE(Proxy::ShowConnectionError());
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(answerer->Seen().empty());
}

TEST_F(ProbeMessage, SilentOrFailingSiteShowsTheMessageOnce)
{
    LoopbackWebServer failing([](const LoopbackWebServer::Request&) {
        LoopbackWebServer::Response response;
        response.status = 500;
        return response;
    });
    ASSERT_TRUE(failing.Start());
    for (const QString& url : {failing.Url(), velmoratest::RefusingUrl()}) {
        PointProbeAt(url);
        velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
        EXPECT_FALSE(Proxy::ShowConnectionError());
        ASSERT_EQ(answerer->Seen().size(), 1u);
        EXPECT_EQ(answerer->Seen()[0].text, QStringLiteral("#ProxyConnectionError"));
    }
}

// The proxy dialog's own check names the proxy that did not carry it (its
// host and port, never its password), in the edition's language.
TEST_F(ProbeMessage, AProxyThatDoesNotCarryTheCheckIsNamed)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("en")) ||
                Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    for (const auto protocol : {velmoratest::LoopbackProxy::Protocol::HttpConnect,
                                velmoratest::LoopbackProxy::Protocol::Socks5}) {
        const bool socks = protocol == velmoratest::LoopbackProxy::Protocol::Socks5;
        SCOPED_TRACE(socks ? "SOCKS5" : "HTTP CONNECT");
        velmoratest::LoopbackProxy proxy(protocol, "checker", "probe-s3cret");
        proxy.Refuse("proxied.test", 403, "Blocked by policy");
        ASSERT_TRUE(proxy.Start());
        QNetworkProxy::setApplicationProxy(QNetworkProxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy,
                                                         QStringLiteral("127.0.0.1"), proxy.Port(),
                                                         QStringLiteral("checker"), QStringLiteral("probe-s3cret")));
        // A name only the proxy could reach; this machine's own addresses go direct.
        PointProbeAt(QStringLiteral("https://probe.proxied.test:9/probe"));
        velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
        EXPECT_FALSE(Proxy::ShowConnectionError());
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_EQ(answerer->Seen().size(), 1u);
        const QString text = answerer->Seen()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("127.0.0.1:%1").arg(proxy.Port()))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('#'))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("probe-s3cret")));
    }
}

} // namespace
