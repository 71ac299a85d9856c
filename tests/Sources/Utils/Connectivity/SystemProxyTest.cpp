/*
 * Checks that Proxy::UseSystemProxy makes the proxy named in the environment Qt's application-wide
 * proxy, and sets no proxy when none is named. The fixture clears the proxy variables before and
 * after a test and resets Qt's global setting at the end, so tests don't affect one another.
 */
#include "Sources/Utils/Connectivity/ProxyChecks.h"
#include "tests/support/QtPrinters.h"

#include <QNetworkProxy>

#include <gtest/gtest.h>

namespace {

// Qt reads the system's proxy on Linux from the environment.
class SystemProxy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : kVariables)
            qunsetenv(name);
    }
    void TearDown() override
    {
        SetUp();
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }

    static constexpr const char* kVariables[] = {"http_proxy", "https_proxy", "all_proxy", "no_proxy",
                                                 "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"};
};

TEST_F(SystemProxy, FirstUsableSystemProxyBecomesTheApplicationProxy)
{
    qputenv("http_proxy", "http://127.0.0.1:3128");
    Proxy::UseSystemProxy();
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(proxy.hostName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(proxy.port(), 3128);
}

TEST_F(SystemProxy, WithoutOneTheProgramUsesNoProxy)
{
    // The leftover proxy makes the result meaningful: the call has to replace it, not just leave
    // the setting alone.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("stale"), 8080));
    Proxy::UseSystemProxy();
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
}

} // namespace
