// How a proxy that stopped a request is named to the operator: the proxy
// Qt takes for the address (none for this machine's own), shown without its
// credentials or anything that could fake a line, and the sentence of each
// way it can stop a request in the edition's language.
#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/LoopbackWebServer.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class ProxyFailureNames : public ::testing::Test
{
protected:
    void TearDown() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
};

TEST_F(ProxyFailureNames, TheProxyQtTakesIsShownAsHostAndPortOnly)
{
    const QUrl cloud(QStringLiteral("https://files.velmora.example/api/files"));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    EXPECT_TRUE(Proxy::ShownNameFor(cloud).isEmpty());

    struct Case
    {
        QNetworkProxy::ProxyType type;
        QString host;
        QString shown;
    };
    const QString longHost = QString(300, QLatin1Char('p'));
    for (const Case& c : {Case{QNetworkProxy::HttpProxy, QStringLiteral("proxy.lan"), QStringLiteral("proxy.lan:3128")},
                          Case{QNetworkProxy::Socks5Proxy, QStringLiteral("10.0.0.7"), QStringLiteral("10.0.0.7:3128")},
                          Case{QNetworkProxy::HttpProxy, QStringLiteral("fd00::7"), QStringLiteral("[fd00::7]:3128")},
                          // Typed or taken from the system: nothing in it may start a line of its own.
                          Case{QNetworkProxy::HttpProxy, QStringLiteral("pro\nxy\r.l\tan\x01 "),
                               QStringLiteral("proxy.lan:3128")},
                          Case{QNetworkProxy::HttpProxy, longHost, QString(255, QLatin1Char('p')) + ":3128"}}) {
        SCOPED_TRACE(c.host.toStdString());
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(c.type, c.host, 3128, QStringLiteral("ann"), QStringLiteral("pr0xy-s3cret")));
        const QString shown = Proxy::ShownNameFor(cloud);
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(shown.contains(QStringLiteral("ann")));
        EXPECT_FALSE(shown.contains(QStringLiteral("s3cret")));
    }
}

// Qt goes direct for this machine's own addresses, the access manager and
// the sockets alike: no proxy is named for them.
TEST_F(ProxyFailureNames, NoProxyIsNamedForThisMachine)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy.lan"), 3128));
    for (const char* url : {"https://127.0.0.1:4443/x", "http://localhost:8080/x", "https://[::1]/x"})
        EXPECT_TRUE(Proxy::ShownNameFor(QUrl(QString::fromLatin1(url))).isEmpty()) << url;
}

TEST(ProxyFailureKinds, SocketErrorsBeforeTheTunnelAndRepliesWithoutAStatus)
{
    EXPECT_EQ(Proxy::FailureOfTunnel(QAbstractSocket::ProxyAuthenticationRequiredError), Proxy::Failure::credentials);
    for (const auto error : {QAbstractSocket::SocketAccessError, QAbstractSocket::ProxyProtocolError,
                             QAbstractSocket::HostNotFoundError, QAbstractSocket::ConnectionRefusedError})
        EXPECT_EQ(Proxy::FailureOfTunnel(error), Proxy::Failure::refused) << error;
    for (const auto error : {QAbstractSocket::ProxyConnectionRefusedError, QAbstractSocket::ProxyConnectionClosedError,
                             QAbstractSocket::ProxyNotFoundError, QAbstractSocket::ProxyConnectionTimeoutError,
                             QAbstractSocket::RemoteHostClosedError})
        EXPECT_EQ(Proxy::FailureOfTunnel(error), Proxy::Failure::gone) << error;

    EXPECT_EQ(Proxy::FailureOfReply(QNetworkReply::ProxyAuthenticationRequiredError), Proxy::Failure::credentials);
    EXPECT_EQ(Proxy::FailureOfReply(QNetworkReply::ProxyConnectionRefusedError), Proxy::Failure::gone);
    EXPECT_EQ(Proxy::FailureOfReply(QNetworkReply::UnknownNetworkError), Proxy::Failure::failed);
    // Failures on the way that a proxy does not stand for: the cloud's or the line's.
    for (const auto error : {QNetworkReply::NoError, QNetworkReply::RemoteHostClosedError, QNetworkReply::TimeoutError,
                             QNetworkReply::SslHandshakeFailedError, QNetworkReply::OperationCanceledError})
        EXPECT_EQ(Proxy::FailureOfReply(error), Proxy::Failure::none) << error;
}

// In each language the edition's build carries (the regional one Russian).
TEST(ProxyFailureMessages, EachWayNamesTheProxyInTheEditionsLanguages)
{
    int languages = 0;
    for (const char* language : {"ru", "en"}) {
        SCOPED_TRACE(language);
        if (!Translator::Instance()->SetLanguage(QString::fromLatin1(language)))
            continue;
        ++languages;
        QStringList seen;
        for (const auto failure : {Proxy::Failure::refused, Proxy::Failure::credentials, Proxy::Failure::gone,
                                   Proxy::Failure::failed}) {
            const QString text = Proxy::FailureMessage(failure, QStringLiteral("proxy.lan:3128"));
            EXPECT_TRUE(text.contains(QStringLiteral("proxy.lan:3128"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1Char('#'))) << text.toStdString();
            EXPECT_FALSE(seen.contains(text));
            seen << text;
        }
        EXPECT_TRUE(Proxy::FailureMessage(Proxy::Failure::none, QStringLiteral("proxy.lan:3128")).isEmpty());
    }
    EXPECT_GE(languages, 1);
}

// A request through the proxy gets no answer (the cloud holds it; Qt's
// access manager does not always tell a tunnel the proxy closed either):
// while the proxy stays, the wait runs to its limit and the proxy, which
// opens the same tunnel again, is not blamed for the silence; once the
// proxy no longer takes connections the wait ends, even one without a
// limit, and the proxy is named as gone.
TEST_F(ProxyFailureNames, AnUnansweredRequestBlamesOnlyAProxyThatHasGoneMeanwhile)
{
    for (const bool goes : {false, true}) {
        SCOPED_TRACE(goes ? "the proxy stops listening meanwhile" : "the proxy stays");
        velmoratest::LoopbackProxy proxy(velmoratest::LoopbackProxy::Protocol::Socks5);
        ASSERT_TRUE(proxy.Start());
        velmoratest::LoopbackWebServer cloud([&proxy, goes](const velmoratest::LoopbackWebServer::Request&) {
            if (goes)
                proxy.StopListening();
            velmoratest::LoopbackWebServer::Response held;
            held.never = true;
            return held;
        });
        ASSERT_TRUE(cloud.Start(QStringLiteral("127.0.0.1"), velmoratest::ProxiedApiHost()));
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), proxy.Port()));
        const VexaNetworkStatus status =
            VexaNetworkManager(goes ? 0 : 1000).Get(QNetworkRequest(QUrl(cloud.Url(QStringLiteral("/held")))))->GetStatus();
        EXPECT_EQ(cloud.Requests().size(), 1u) << "the request reached the cloud";
        EXPECT_EQ(status.HttpCode(), 0);
        EXPECT_EQ(status.NetworkError(), 0) << "cut off by its limit, no error";
        EXPECT_EQ(status.ProxyFailure(), goes ? Proxy::Failure::gone : Proxy::Failure::none);
        EXPECT_EQ(status.ProxyName(), goes ? QStringLiteral("127.0.0.1:%1").arg(proxy.Port()) : QString());
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }
}

} // namespace
