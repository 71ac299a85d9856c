/*
 * Checks what the operator is told when the probe site does not answer properly. The probe address
 * comes from CloudEndpoints and the proxy from Qt's application-wide setting; both are put back
 * after use. ShowConnectionError runs the probe and shows a message box on failure, which a
 * ScopedAnswerer answers and records. The upload check goes another way: CheckSpecConnection fills
 * a status, and ProbeFailureText turns it into a sentence. When a proxy stopped the probe, both
 * texts name its host and port.
 */
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/ConnectionChecks/ProbeFailureText.h"
#include "Module/Cloud/Common/ConnectionChecks/ProxyChecks.h"
#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <QNetworkProxy>

#include <functional>
#include <vector>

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
    // Has to exist before the check, because it collects the boxes shown during it.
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
        // A new answerer for each address starts with an empty record, so the count of 1 belongs
        // to this address alone.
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
    // The || stops at the first language that loads, so Russian is tried only when English is not
    // available.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("en")) ||
                Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    for (const auto protocol : {velmoratest::LoopbackProxy::Protocol::HttpConnect,
                                velmoratest::LoopbackProxy::Protocol::Socks5}) {
        const bool socks = protocol == velmoratest::LoopbackProxy::Protocol::Socks5;
        SCOPED_TRACE(socks ? "SOCKS5" : "HTTP CONNECT");
        velmoratest::LoopbackProxy proxy(protocol, "checker", "probe-s3cret");
        // The credentials given below are right, so what stops the probe is this refusal of the
        // target host and not the login.
        proxy.Refuse("proxied.test", 403, "Blocked by policy");
        ASSERT_TRUE(proxy.Start());
        QNetworkProxy::setApplicationProxy(QNetworkProxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy,
                                                         QStringLiteral("127.0.0.1"), proxy.Port(),
                                                         QStringLiteral("checker"), QStringLiteral("probe-s3cret")));
        // A name only the proxy could reach; this machine's own addresses go direct.
        PointProbeAt(QStringLiteral("https://probe.proxied.test:9/probe"));
        velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
        EXPECT_FALSE(Proxy::ShowConnectionError());
        // The proxy setting is application-wide. It is cleared before the ASSERT, which on failure
        // leaves the test at once and would carry the proxy into later tests.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_EQ(answerer->Seen().size(), 1u);
        const QString text = answerer->Seen()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("127.0.0.1:%1").arg(proxy.Port()))) << text.toStdString();
        // Translation keys start with #, so one in the text would mean that a key was shown
        // untranslated.
        EXPECT_FALSE(text.contains(QLatin1Char('#'))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("probe-s3cret")));
    }
}

// The upload roads' connection check (the upload dialog's and the upload
// service's) names the proxy that stopped it as the part uploads do: the
// proxy refuses the credentials, refuses the way to the port, or has gone
// away. Going direct the operator still reads that there is no connection.
TEST_F(ProbeMessage, TheUploadsCheckNamesTheProxyThatStoppedIt)
{
    // Russian is required here because the test looks for a Russian word in the sentence.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    using velmoratest::LoopbackProxy;
    struct Case
    {
        const char* name;
        // Runs before the proxy starts, so a case can set its refusals first.
        std::function<void(LoopbackProxy&)> arrange;
        const char* password;
        bool stopped;
        Proxy::Failure told; // each way in its own sentence
    };
    // Each case changes one thing: a password unlike the proxy's own, a refused target with the
    // right password, or a proxy stopped after it started.
    const std::vector<Case> cases = {
        {"credentials refused", [](LoopbackProxy&) {}, "wrong", false, Proxy::Failure::credentials},
        {"port refused", [](LoopbackProxy& p) { p.Refuse("proxied.test", 403, "Port not allowed"); }, "probe-s3cret",
         false, Proxy::Failure::refused},
        {"stopped", [](LoopbackProxy&) {}, "probe-s3cret", true, Proxy::Failure::gone},
    };
    const QString probe = QStringLiteral("https://probe.proxied.test:9/probe");
    PointProbeAt(probe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackProxy proxy(LoopbackProxy::Protocol::HttpConnect, "checker", "probe-s3cret");
        c.arrange(proxy);
        ASSERT_TRUE(proxy.Start());
        // The proxy is started even for this case, so that it has had a port. Once it is stopped
        // the connection finds nobody there, yet the message still has to name host and port.
        if (c.stopped)
            proxy.Stop();
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                                         proxy.Port(), QStringLiteral("checker"),
                                                         QString::fromLatin1(c.password)));
        VexaNetworkStatus status;
        EXPECT_FALSE(VexaNetworkManager::CheckSpecConnection(status, 1000, 3));
        const QString text = NetworkCheck::ProbeFailureText(probe, status);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        EXPECT_TRUE(text.contains(QStringLiteral("127.0.0.1:%1").arg(proxy.Port()))) << text.toStdString();
        // Comparing with the message for the expected failure keeps the three ways apart; finding
        // the address alone would not show which of them was told.
        EXPECT_EQ(text, Proxy::FailureMessage(c.told, QStringLiteral("127.0.0.1:%1").arg(proxy.Port())));
        EXPECT_TRUE(text.contains(QStringLiteral("прокси-сервер"), Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('#'))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("probe-s3cret")));
    }
    // No proxy is set any more, so the refused connection gets the general sentence about the
    // connection.
    VexaNetworkStatus status;
    PointProbeAt(velmoratest::RefusingUrl());
    EXPECT_FALSE(VexaNetworkManager::CheckSpecConnection(status, 1000, 1));
    EXPECT_EQ(NetworkCheck::ProbeFailureText(velmoratest::RefusingUrl(), status),
              TranslatorMessage::Tr(QStringLiteral("#ConnectionProblem")));
}

} // namespace
