// The TLS sessions of an upload's part lanes against an OpenSSL server that
// gives TLS 1.3 tickets, as the cloud's storage does, direct and through a
// loopback HTTP CONNECT and SOCKS5 proxy with credentials: the first
// connection makes the key exchange in full, every other one, on any lane
// of the same upload, resumes a session.
#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"
#include "Module/Cloud/Common/MultiPart/PartLane.h"
#include "Module/Cloud/Common/MultiPart/SessionTickets.h"
#include "tests/Module/Cloud/Common/MultiPart/TlsSessionPeer.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/ProxiedRequests.h"
#include "tests/support/LoopbackWebServer.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace multipart::internal;
using multiparttest::TlsSessionPeer;

// The length and the first byte both depend on round and lane, so a body stored under another
// part's path fails the comparison. Round 1, lane 3 gives 1048576 + 1000 + 3 = 1049579 bytes,
// starting with 1 * 13 + 3 = 16.
QByteArray PartBytes(int round, int lane)
{
    QByteArray bytes((1 << 20) + round * 1000 + lane, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + round * 13 + lane);
    return bytes;
}

// The peer files bodies under the request target, so this one function must give the path both for
// sending and for the lookup afterwards.
QByteArray PartPath(int round, int lane)
{
    return "/bucket/part-" + QByteArray::number(round) + '-' + QByteArray::number(lane);
}

// One part on each lane at once, per round, as an upload's first parts
// set out together; every answer waited for (30 s at most).
int SendRounds(std::vector<std::unique_ptr<PartLane>>& lanes, const QString& host, quint16 port, int rounds)
{
    // Returns how many parts were answered with success over all rounds; a round begins only once
    // the one before it has ended, by its answers or by the time limit.
    int succeeded = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<HttpRequest> parts;
        for (size_t k = 0; k < lanes.size(); ++k)
            parts.push_back(PartRequest(
                QStringLiteral("https://%1:%2%3").arg(host).arg(port).arg(QString::fromLatin1(PartPath(round, int(k)))),
                PartBytes(round, int(k))));
        QObject receiver;
        QEventLoop loop;
        int left = int(lanes.size());
        for (size_t k = 0; k < lanes.size(); ++k) {
            // The callback counts failed answers down as well, so an error ends the wait at once
            // and does not use up the 30 s.
            EXPECT_TRUE(lanes[k]->Send(parts[k], &receiver,
                                       [&](HttpResponse head, QByteArray) {
                                           succeeded += head.Succeeded() ? 1 : 0;
                                           EXPECT_TRUE(head.Succeeded()) << head.errorString.toStdString();
                                           if (--left == 0)
                                               loop.quit();
                                       }));
        }
        // The loop is the timer's receiver, so a timer left over from a finished round goes with
        // that round's loop and cannot quit the next one.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        // If the last answer came before the loop runs, its quit() had nothing to stop, and exec()
        // would then sit until the timer fires.
        if (left > 0)
            loop.exec();
        EXPECT_EQ(left, 0) << "round " << round << " unanswered";
    }
    return succeeded;
}

// Decides the certificate, the host name and the application proxy of a run.
enum class Route
{
    direct,
    httpConnect,
    socks5,
};

class PartLaneSessions : public ::testing::TestWithParam<Route>
{
protected:
    // The application proxy is state of the whole process, so it is put back for the tests that
    // run after this one.
    void TearDown() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
};

TEST_P(PartLaneSessions, TheLanesOfAnUploadResumeTheFirstConnectionsSession)
{
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    const bool direct = GetParam() == Route::direct;
    TlsSessionPeer peer;
    if (direct) {
        velmoratest::TrustTestCertificate();
        ASSERT_TRUE(peer.Start(velmoratest::TestCertificateFile(), velmoratest::TestKeyFile()));
    } else {
        // The proxied routes connect to another host name, so they use their own certificate and
        // key.
        velmoratest::TrustProxiedCertificate();
        ASSERT_TRUE(peer.Start(velmoratest::ProxiedCertificateFile(), velmoratest::ProxiedKeyFile()));
    }
    // The storage under a name only the proxy reaches.
    const auto protocol = GetParam() == Route::socks5 ? velmoratest::LoopbackProxy::Protocol::Socks5
                                                      : velmoratest::LoopbackProxy::Protocol::HttpConnect;
    // Built on every route but started only for the proxied ones; on the direct route the protocol
    // chosen above has no effect.
    velmoratest::LoopbackProxy proxy(protocol, "uploader", "tunnel-s3cret");
    if (!direct) {
        ASSERT_TRUE(proxy.Start());
        QNetworkProxy::setApplicationProxy(QNetworkProxy(GetParam() == Route::socks5 ? QNetworkProxy::Socks5Proxy
                                                                                     : QNetworkProxy::HttpProxy,
                                                         QStringLiteral("127.0.0.1"), proxy.Port(),
                                                         QStringLiteral("uploader"), QStringLiteral("tunnel-s3cret")));
    }
    const QString host = direct ? QStringLiteral("127.0.0.1") : velmoratest::ProxiedStorageHost();
    // The peer's counts run on through both passes, so each pass is judged by its difference from
    // the counts before it.
    TlsSessionPeer::Handshakes before;
    for (const bool closeEach : {false, true}) {
        SCOPED_TRACE(closeEach ? "each connection closed after its part" : "connections kept");
        peer.SetCloseAfterEachAnswer(closeEach);
        {
            // One ticket store shared by the four lanes, and a new one for each pass: the second
            // pass has no session to offer at first and must show one full handshake again.
            const auto tickets = std::make_shared<SessionTickets>();
            std::vector<std::unique_ptr<PartLane>> lanes;
            for (int k = 0; k < 4; ++k)
                lanes.push_back(std::make_unique<PartLane>(30000, tickets));
            // 2 rounds on 4 lanes make 8 parts. The lanes end with this block, before Ended()
            // waits for the peer to have no connection open.
            EXPECT_EQ(SendRounds(lanes, host, peer.Port(), 2), 8);
        }
        const TlsSessionPeer::Handshakes ended = peer.Ended();
        // Four connections, or one for each of the eight parts.
        EXPECT_EQ(ended.full - before.full, 1);
        // Kept connections: 4 in all, 1 full and 3 resumed. Closed ones: 8 in all, 1 full and 7
        // resumed. As the first round sends on all four lanes at once, the counts hold only if the
        // other three do not make their handshake before the first one's session is there.
        EXPECT_EQ(ended.resumed - before.resumed, closeEach ? 7 : 3);
        before = ended;
        for (int round = 0; round < 2; ++round)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(peer.Body(PartPath(round, k)), PartBytes(round, k)) << round << ' ' << k;
    }
    if (!direct) {
        ASSERT_TRUE(proxy.WaitUntilServed(10000));
        int tunnels = 0;
        for (const velmoratest::LoopbackProxy::Connection& c : proxy.Log())
            tunnels += velmoratest::OutcomeOf(c) == velmoratest::ProxyOutcome::tunnel ? 1 : 0;
        // The proxy's log covers both passes: 4 tunnels for the kept connections and 8 for those
        // closed after each part.
        EXPECT_EQ(tunnels, 4 + 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, PartLaneSessions, ::testing::Values(Route::direct, Route::httpConnect, Route::socks5),
                         [](const ::testing::TestParamInfo<Route>& info) {
                             switch (info.param) {
                             case Route::direct: return "Direct";
                             case Route::httpConnect: return "HttpConnect";
                             case Route::socks5: return "Socks5";
                             }
                             // Reached only by a value outside the enumerators, as each case above
                             // returns.
                             return "";
                         });

} // namespace
