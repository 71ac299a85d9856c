// The part PUT behind the application proxy, beside the access manager it
// stands in for: through a loopback HTTP CONNECT and SOCKS5 proxy, with and
// without credentials, the part takes the proxy's tunnel; a refused tunnel,
// credentials the settings do not hold and a proxy that has gone are told
// with the access manager's codes; loopback goes direct for both.
#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"
#include "Module/Cloud/Common/MultiPart/PartPut.h"
#include "tests/Module/Cloud/Common/MultiPart/PartPutRuns.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/ProxiedRequests.h"
#include "tests/support/LoopbackWebServer.h"

#include <QNetworkProxy>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace multipart::internal;
using multiparttest::Answered;
using multiparttest::Put;
using multiparttest::PutThroughTheManager;
using velmoratest::CameThroughTheProxy;
using velmoratest::LoopbackProxy;
using velmoratest::LoopbackWebServer;

const char kUser[] = "uploader";
const char kPassword[] = "tunnel-s3cret";

QNetworkProxy ApplicationProxy(LoopbackProxy::Protocol protocol, quint16 port, const QString& user = QString(),
                               const QString& password = QString())
{
    return QNetworkProxy(protocol == LoopbackProxy::Protocol::Socks5 ? QNetworkProxy::Socks5Proxy
                                                                     : QNetworkProxy::HttpProxy,
                         QStringLiteral("127.0.0.1"), port, user, password);
}


// Reads a client's ask to the proxy up to the end of its head.
void ReadAsk(int client)
{
    char head[4096];
    std::string asked;
    while (asked.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(client, head, sizeof head, 0);
        if (got <= 0)
            return;
        asked.append(head, size_t(got));
    }
}

class PartPutProxy : public ::testing::TestWithParam<LoopbackProxy::Protocol>
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_peer.UseProxiedCertificate());
        ASSERT_TRUE(m_peer.Start(QStringLiteral("127.0.0.1"), velmoratest::ProxiedStorageHost()));
        m_peer.Script("PUT", "/bucket/part", LoopbackWebServer::Response());
    }
    void TearDown() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    HttpRequest Part(const QByteArray& bytes) const
    {
        return PartRequest(m_peer.Url(QStringLiteral("/bucket/part?X-Signature=secret")), bytes);
    }

    LoopbackWebServer m_peer;
};

TEST_P(PartPutProxy, ThePartTakesTheProxysTunnelWithAndWithoutCredentials)
{
    for (const bool credentials : {false, true}) {
        SCOPED_TRACE(credentials ? "with credentials" : "without credentials");
        LoopbackProxy proxy(GetParam(), credentials ? kUser : "", credentials ? kPassword : "");
        ASSERT_TRUE(proxy.Start());
        QNetworkProxy::setApplicationProxy(ApplicationProxy(GetParam(), proxy.Port(), credentials ? kUser : "",
                                                            credentials ? kPassword : ""));
        const size_t before = m_peer.Requests().size();
        QByteArray bytes(3 << 20, Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 31 + (i >> 11));
        const Answered answered = Put(Part(bytes));
        ASSERT_TRUE(answered.head.Succeeded()) << answered.head.errorString.toStdString();
        ASSERT_EQ(m_peer.Requests().size(), before + 1);
        const LoopbackWebServer::Request& seen = m_peer.Requests().back();
        EXPECT_EQ(seen.body, bytes);
        EXPECT_TRUE(CameThroughTheProxy(proxy, seen));
        // One tunnel, to the storage's name with the settings' user.
        ASSERT_TRUE(proxy.WaitUntilServed(10000));
        int tunnels = 0;
        for (const LoopbackProxy::Connection& c : proxy.Log()) {
            if (velmoratest::OutcomeOf(c) != velmoratest::ProxyOutcome::tunnel)
                continue;
            ++tunnels;
            EXPECT_EQ(c.target,
                      velmoratest::ProxiedStorageHost().toStdString() + ':' + std::to_string(m_peer.serverPort()));
            EXPECT_EQ(c.user, credentials ? kUser : "");
        }
        EXPECT_EQ(tunnels, 1);
    }
}

TEST_P(PartPutProxy, RefusalsAreToldWithTheAccessManagersCodesAndAsTheProxys)
{
    const bool socks = GetParam() == LoopbackProxy::Protocol::Socks5;
    struct Case
    {
        const char* name;
        std::function<void(LoopbackProxy&)> arrange;
        bool wrongPassword;
        Proxy::Failure expected;
    };
    std::vector<Case> cases = {
        {"refused tunnel", [](LoopbackProxy& p) { p.Refuse("proxied.test", 403, "Filtered by policy"); }, false,
         Proxy::Failure::refused},
        {"wrong password", [](LoopbackProxy&) {}, true, Proxy::Failure::credentials},
        {"proxy gone", [](LoopbackProxy& p) { p.Stop(); }, false, Proxy::Failure::gone},
    };
    if (!socks) {
        // A status a proxy should not answer to CONNECT.
        cases.push_back({"odd status", [](LoopbackProxy& p) { p.Refuse("proxied.test", 500, "Upstream trouble"); },
                         false, Proxy::Failure::refused});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackProxy proxy(GetParam(), kUser, kPassword);
        ASSERT_TRUE(proxy.Start());
        const QString name = QStringLiteral("127.0.0.1:%1").arg(proxy.Port());
        c.arrange(proxy);
        QNetworkProxy::setApplicationProxy(
            ApplicationProxy(GetParam(), proxy.Port(), kUser, c.wrongPassword ? "wrong" : kPassword));
        const size_t before = m_peer.Requests().size();
        const Answered ours = Put(Part("bytes"));
        const Answered qts = PutThroughTheManager(Part("bytes"));
        EXPECT_FALSE(ours.head.Succeeded());
        EXPECT_EQ(ours.head.statusCode, 0);
        EXPECT_EQ(ours.head.networkError, qts.head.networkError)
            << ours.head.errorString.toStdString() << " / " << qts.head.errorString.toStdString();
        // The part knows the proxy stopped it before its tunnel was open.
        EXPECT_EQ(ours.head.proxyFailure, c.expected);
        EXPECT_EQ(ours.head.proxyName, name);
        // The access manager's reply says only its code, the same for a
        // refused tunnel and a proxy gone: what the proxy answered tells.
        EXPECT_EQ(qts.head.proxyFailure, c.expected);
        EXPECT_EQ(qts.head.proxyName, name);
        EXPECT_EQ(m_peer.Requests().size(), before) << "nothing passed the proxy";
    }
}

// An answer of the peer through the tunnel is the peer's, not the proxy's.
TEST_P(PartPutProxy, AFailureTheCloudAnswersIsNotTheProxys)
{
    LoopbackProxy proxy(GetParam());
    ASSERT_TRUE(proxy.Start());
    QNetworkProxy::setApplicationProxy(ApplicationProxy(GetParam(), proxy.Port()));
    LoopbackWebServer::Response refused;
    refused.status = 403;
    m_peer.Script("PUT", "/bucket/part", refused);
    for (const Answered& answered : {Put(Part("bytes")), PutThroughTheManager(Part("bytes"))}) {
        EXPECT_EQ(answered.head.statusCode, 403);
        EXPECT_EQ(answered.head.proxyFailure, Proxy::Failure::none);
        EXPECT_TRUE(answered.head.proxyName.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Protocols, PartPutProxy,
                         ::testing::Values(LoopbackProxy::Protocol::HttpConnect, LoopbackProxy::Protocol::Socks5),
                         [](const ::testing::TestParamInfo<LoopbackProxy::Protocol>& info) {
                             return info.param == LoopbackProxy::Protocol::Socks5 ? "Socks5" : "HttpConnect";
                         });

// Qt sends nothing for this machine through a proxy, for the access manager
// and for sockets alike: a part to a loopback address goes direct.
TEST(PartPutLoopback, ALoopbackPeerIsReachedDirectlyAsTheAccessManagerReachesIt)
{
    LoopbackProxy proxy(LoopbackProxy::Protocol::HttpConnect);
    ASSERT_TRUE(proxy.Start());
    QNetworkProxy::setApplicationProxy(ApplicationProxy(LoopbackProxy::Protocol::HttpConnect, proxy.Port()));
    LoopbackWebServer peer;
    ASSERT_TRUE(peer.Start());
    peer.Script("PUT", "/direct", LoopbackWebServer::Response());
    for (const QString& origin : {peer.Url(QStringLiteral("/direct")),
                                  QStringLiteral("http://localhost:%1/direct").arg(peer.serverPort())}) {
        SCOPED_TRACE(origin.toStdString());
        EXPECT_TRUE(Put(PartRequest(origin, "x")).head.Succeeded());
        EXPECT_TRUE(PutThroughTheManager(PartRequest(origin, "x")).head.Succeeded());
    }
    EXPECT_TRUE(proxy.Log().empty());
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// A proxy that answers CONNECT one byte every 300 ms, each byte progress
// to a watch on silence: the part is cut within its limit, long before the
// answer would end, and the proxy is named.
TEST_F(PartPutProxy, AProxyThatTricklesItsAnswerIsCutWithinThePartsLimit)
{
    const std::string answer = "HTTP/1.1 200 Connection established\r\nX-Pad: " + std::string(160, 'a') + "\r\n\r\n";
    uint16_t port = 0;
    const int listener = velmoratest::ListenOnLoopback(port);
    ASSERT_GE(listener, 0);
    std::atomic<size_t> sent{0};
    std::atomic<bool> stop{false};
    std::thread proxy([&] {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            return;
        ReadAsk(client);
        for (char c : answer) {
            if (stop || ::send(client, &c, 1, MSG_NOSIGNAL) != 1)
                break;
            ++sent;
            for (int i = 0; i < 30 && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(client);
    });
    QNetworkProxy::setApplicationProxy(ApplicationProxy(LoopbackProxy::Protocol::HttpConnect, port));
    const Answered answered = Put(Part("bytes"), 1000);
    // Read before the proxy is stopped: what it had sent when the part gave up.
    const size_t sentWhenCut = sent;
    stop = true;
    ::shutdown(listener, SHUT_RDWR);
    proxy.join();
    ::close(listener);
    EXPECT_EQ(answered.head.networkError, QNetworkReply::ProxyTimeoutError) << answered.head.errorString.toStdString();
    EXPECT_EQ(answered.head.proxyFailure, Proxy::Failure::gone);
    EXPECT_EQ(answered.head.proxyName, QStringLiteral("127.0.0.1:%1").arg(port));
    EXPECT_LT(sentWhenCut, answer.size()) << "the part waited for the whole answer";
    EXPECT_TRUE(m_peer.Requests().empty());
}

// A proxy turned to refuse cuts the tunnel it was carrying before it
// answers anew: the part is asked once more and learns the refusal, as
// the access manager does, not a cut connection to be tried again later.
TEST_F(PartPutProxy, ATunnelCutUnansweredIsAskedOnceMoreAndTheProxysRefusalTold)
{
    uint16_t port = 0;
    const int listener = velmoratest::ListenOnLoopback(port);
    ASSERT_GE(listener, 0);
    std::atomic<int> connections{0};
    std::thread proxy([&] {
        for (int k = 0; k < 3; ++k) {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                return;
            ++connections;
            ReadAsk(client);
            // The first tunnel opens and is cut once the part has begun on
            // it; every later ask is refused.
            const std::string answer = k == 0 ? "HTTP/1.1 200 Connection established\r\n\r\n"
                                              : "HTTP/1.1 407 Proxy Authentication Required\r\n"
                                                "Proxy-Authenticate: Basic realm=\"turned\"\r\nContent-Length: 0\r\n\r\n";
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            char hello[4096];
            if (k == 0)
                ::recv(client, hello, sizeof hello, 0);
            ::close(client);
        }
    });
    QNetworkProxy::setApplicationProxy(ApplicationProxy(LoopbackProxy::Protocol::HttpConnect, port));
    const Answered answered = Put(Part("bytes"));
    ::shutdown(listener, SHUT_RDWR);
    proxy.join();
    ::close(listener);
    EXPECT_EQ(answered.head.networkError, QNetworkReply::ProxyAuthenticationRequiredError)
        << answered.head.errorString.toStdString();
    EXPECT_EQ(answered.head.proxyFailure, Proxy::Failure::credentials);
    EXPECT_EQ(answered.head.proxyName, QStringLiteral("127.0.0.1:%1").arg(port));
    EXPECT_EQ(connections.load(), 2) << "asked once more, and not again once refused";
    EXPECT_TRUE(m_peer.Requests().empty());
}

} // namespace
