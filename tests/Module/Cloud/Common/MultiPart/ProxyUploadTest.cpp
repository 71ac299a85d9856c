// The multi-part uploader behind the proxy of the proxy settings, against a
// loopback HTTP CONNECT or SOCKS5 proxy and the file store under names only
// the proxy reaches: every request takes the proxy's tunnel, on a socket
// that sends at once, and arrives byte-exact, each part lane keeping its
// tunnel; a proxy that refuses the tunnel, asks for credentials the
// settings do not hold or goes away ends the upload with the proxy named,
// and the password is never in a text.
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/MultiPart/MultiPartUploader.h"
#include "Module/Cloud/Common/Proxy.h"
#include "Module/Filtering/UploadData/FileProvider.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Module/Cloud/Common/MultiPart/MultiPartPeer.h"
#include "tests/Module/Cloud/Common/MultiPart/SenderSockets.h"
#include "tests/Module/Cloud/Common/MultiPart/UploadConfigs.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/ProxiedRequests.h"

#include <QMutex>
#include <QNetworkProxy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace {

using multipart::MultiPartUploader;
using multipart::UploadConfig;
using multipart::UploadResult;
using multiparttest::ConfigFor;
using multiparttest::MultiPartPeer;
using multiparttest::Pattern;
using velmoratest::CameThroughTheProxy;
using velmoratest::LoopbackProxy;
using velmoratest::LoopbackWebServer;

const char kUser[] = "uploader";
const char kPassword[] = "tunnel-s3cret";

// Four parts in flight, as the studio's uploads send them.
UploadConfig FourInFlight(const QVector<QByteArray>& files)
{
    UploadConfig config = ConfigFor(files);
    config.maxConcurrentChunks = 4;
    return config;
}

// As the proxy options store them (the password in its protected form),
// then applied as the studio applies them.
void UseProxy(LoopbackProxy::Protocol protocol, quint16 port, const QString& user, const QString& password)
{
    ASSERT_TRUE(Proxy::SetType(protocol == LoopbackProxy::Protocol::Socks5 ? 1 : 3));
    ASSERT_TRUE(Proxy::SetAddress(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(Proxy::SetPort(port));
    ASSERT_TRUE(Proxy::SetUser(user));
    ASSERT_TRUE(Proxy::SetPassword(password));
    Proxy::ApplySettings();
}


std::string Target(const QString& host, quint16 port)
{
    return host.toStdString() + ':' + std::to_string(port);
}

struct Route
{
    LoopbackProxy::Protocol protocol;
    bool credentials;
};

std::string RouteName(const ::testing::TestParamInfo<Route>& info)
{
    return std::string(info.param.protocol == LoopbackProxy::Protocol::Socks5 ? "Socks5" : "HttpConnect") +
           (info.param.credentials ? "WithCredentials" : "WithoutCredentials");
}

class ProxyUpload : public ::testing::TestWithParam<Route>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.StartProxied());
        m_savedEndpoints = CloudEndpoints::Current();
        CloudEndpoints endpoints = m_savedEndpoints;
        endpoints.multipartHost = m_peer.Origin();
        CloudEndpoints::Install(endpoints);
        m_uploader.SetRetryDelayUnit(1);
        m_uploader.SetLogCallback([this](const QString& line) {
            QMutexLocker lock(&m_mutex);
            m_log << line;
        });
    }
    void TearDown() override
    {
        CloudEndpoints::Install(m_savedEndpoints);
        for (const QString& line : m_log)
            EXPECT_FALSE(line.contains(QLatin1String(kPassword))) << line.toStdString();
        Proxy::SetType(2);
        Proxy::ApplySettings();
    }

    std::unique_ptr<LoopbackProxy> StartProxy()
    {
        auto proxy = std::make_unique<LoopbackProxy>(GetParam().protocol, GetParam().credentials ? kUser : "",
                                                     GetParam().credentials ? kPassword : "");
        EXPECT_TRUE(proxy->Start());
        return proxy;
    }
    void UseSettingsFor(const LoopbackProxy& proxy, const QString& password = QString::fromLatin1(kPassword))
    {
        UseProxy(GetParam().protocol, proxy.Port(), GetParam().credentials ? QString::fromLatin1(kUser) : QString(),
                 GetParam().credentials ? password : QString());
    }
    QString ProxyName(const LoopbackProxy& proxy) const { return QStringLiteral("127.0.0.1:%1").arg(proxy.Port()); }

    MultiPartPeer m_peer{1000};
    MultiPartUploader m_uploader;
    CloudEndpoints m_savedEndpoints;
    QMutex m_mutex;
    QStringList m_log;
};

TEST_P(ProxyUpload, EveryPartTakesTheProxysTunnelAndArrivesByteExact)
{
    const auto proxy = StartProxy();
    UseSettingsFor(*proxy);
    // As each request arrives, how the uploader's socket toward the proxy
    // that carried it is set: Nagle's algorithm off (TCP_NODELAY), as the
    // direct suite checks too.
    std::mutex mutex;
    std::vector<std::pair<QByteArray, std::optional<bool>>> senders; // route, its socket's TCP_NODELAY
    m_peer.SetAnswerHook([&](const MultiPartPeer::Request& request, MultiPartPeer::Response&) {
        std::optional<bool> atOnce;
        for (const LoopbackProxy::Connection& c : proxy->Log())
            if (c.upstreamPort == request.peerPort)
                atOnce = multiparttest::SendsAtOnce(c.clientPort, proxy->Port());
        std::lock_guard<std::mutex> lock(mutex);
        senders.emplace_back(request.method + ' ' + request.target.split('?').front(), atOnce);
    });
    const QVector<QByteArray> files{Pattern(2500, 1), Pattern(1700, 2)}; // 3 + 2 parts
    const UploadResult result = m_uploader.Upload(FourInFlight(files));
    m_peer.SetAnswerHook(nullptr);
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    EXPECT_EQ(senders.size(), 8u) << "the create request, 5 parts and 2 completions";
    for (const auto& sender : senders)
        EXPECT_EQ(sender.second, std::optional<bool>(true)) << sender.first.toStdString();
    EXPECT_EQ(m_peer.Complaints(), QStringList());
    for (int f = 0; f < files.size(); ++f)
        EXPECT_EQ(m_peer.Object(QStringLiteral("key-%1").arg(f)), files[f]) << "file " << f;

    // Judged once the proxy has served every connection to its end (the
    // uploader has closed them all by now): what reached the peer came
    // through the proxy's tunnels, and the proxy refused nothing.
    ASSERT_TRUE(proxy->WaitUntilServed(10000));
    int puts = 0;
    std::set<quint16> partConnections; // the peer's view: the tunnels the PUTs came by
    for (const LoopbackWebServer::Request& request : m_peer.Server().Requests()) {
        SCOPED_TRACE(request.requestLine.toStdString());
        EXPECT_TRUE(CameThroughTheProxy(*proxy, request));
        if (request.method == "PUT") {
            ++puts;
            partConnections.insert(request.peerPort);
        }
    }
    EXPECT_EQ(puts, 5);
    // The parts' tunnels lead to the storage's name, with the settings' user
    // where the proxy asks for one. A connection the uploader closed before
    // the proxy answered it is neither a tunnel nor a refusal.
    int storageTunnels = 0;
    for (const LoopbackProxy::Connection& c : proxy->Log()) {
        const velmoratest::ProxyOutcome outcome = velmoratest::OutcomeOf(c);
        EXPECT_NE(outcome, velmoratest::ProxyOutcome::refusal) << c.target << " answer " << c.answer;
        EXPECT_NE(outcome, velmoratest::ProxyOutcome::cut) << c.target;
        if (outcome != velmoratest::ProxyOutcome::tunnel)
            continue;
        EXPECT_EQ(c.user, GetParam().credentials ? kUser : "") << c.target;
        if (c.target == Target(velmoratest::ProxiedStorageHost(), m_peer.Server().serverPort()))
            ++storageTunnels;
    }
    EXPECT_EQ(storageTunnels, static_cast<int>(partConnections.size()));
}

// Each of the four lanes keeps its tunnel (and its TLS connection) across
// the parts it sends, as the storage answers with keep-alive; a connection
// the storage closes is opened anew for the lane's next part.
TEST_P(ProxyUpload, EachLaneKeepsItsTunnelAcrossItsParts)
{
    const auto proxy = StartProxy();
    UseSettingsFor(*proxy);
    const QVector<QByteArray> files{Pattern(26000, 5), Pattern(25500, 6)}; // 26 + 26 parts
    for (const int closeEvery : {0, 10}) {
        SCOPED_TRACE(closeEvery == 0 ? "kept by the storage" : "every 10th part's connection closed by the storage");
        m_peer.SetCloseAfterEveryNthPart(closeEvery);
        const size_t before = m_peer.Server().Requests().size();
        const size_t logged = proxy->Log().size();
        const UploadResult result = m_uploader.Upload(FourInFlight(files));
        ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
        for (int f = 0; f < files.size(); ++f)
            EXPECT_EQ(m_peer.Object(QStringLiteral("key-%1").arg(f)), files[f]) << "file " << f;

        ASSERT_TRUE(proxy->WaitUntilServed(10000));
        const auto& requests = m_peer.Server().Requests();
        int puts = 0;
        std::set<quint16> partConnections; // each a TLS handshake at the storage
        for (size_t i = before; i < requests.size(); ++i) {
            if (requests[i].method != "PUT")
                continue;
            ++puts;
            partConnections.insert(requests[i].peerPort);
        }
        EXPECT_EQ(puts, 52);
        const auto log = proxy->Log();
        int storageTunnels = 0;
        for (size_t i = logged; i < log.size(); ++i) {
            const LoopbackProxy::Connection& c = log[i];
            EXPECT_NE(velmoratest::OutcomeOf(c), velmoratest::ProxyOutcome::refusal) << c.target;
            if (velmoratest::OutcomeOf(c) == velmoratest::ProxyOutcome::tunnel &&
                c.target == Target(velmoratest::ProxiedStorageHost(), m_peer.Server().serverPort()))
                ++storageTunnels;
        }
        EXPECT_EQ(storageTunnels, static_cast<int>(partConnections.size()));
        // Four lanes, and a new connection after each one the storage
        // closed, unless it closed after its lane's last part.
        const int closed = closeEvery == 0 ? 0 : puts / closeEvery;
        EXPECT_GE(storageTunnels, std::max(4, closed));
        EXPECT_LE(storageTunnels, 4 + closed);
        if (closeEvery == 0) {
            EXPECT_EQ(storageTunnels, 4);
        }
    }
    m_peer.SetCloseAfterEveryNthPart(0);
}

// A proxy that has gone answers no try of the upload: a request it stops is
// tried again behind the waiting dialog only so long that the operator is
// told within a minute at the shipped delay unit of 1 s (each wait 2^n units
// and less than one of jitter), whether it went before the create request
// or half way through a part; and the upload names it.
TEST_P(ProxyUpload, AProxyThatHasGoneIsWaitedForUnderAMinuteAtTheShippedUnit)
{
    struct Case
    {
        const char* name;
        std::function<void(LoopbackProxy&)> arrange;
        QString tryLine; // the log's line for a try of the request, with its number
        int notRetried;  // of those lines, the ones for a try that was not given
    };
    const std::vector<Case> cases = {
        {"gone before the create request", [](LoopbackProxy& p) { p.Stop(); },
         QStringLiteral("Trying request to initial upload. Current Attempt: "), 0},
        {"gone half way through a part", [](LoopbackProxy& p) { p.GoAwayAfter(900, "storage.proxied.test"); },
         QStringLiteral("Trying PUT chunk. Current Attempt: "), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto proxy = StartProxy();
        UseSettingsFor(*proxy);
        c.arrange(*proxy);
        {
            QMutexLocker lock(&m_mutex);
            m_log.clear();
        }
        const UploadResult result = m_uploader.Upload(FourInFlight({Pattern(2500, 3), Pattern(2500, 4)}));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.proxyFailure, Proxy::Failure::gone) << result.errorMessage.toStdString();
        EXPECT_EQ(result.proxyName, ProxyName(*proxy));
        // The most tries one request made: the one whose last try ended
        // the upload.
        int lastTry = 0;
        QMutexLocker lock(&m_mutex);
        for (const QString& line : m_log)
            if (line.startsWith(c.tryLine))
                lastTry = std::max(lastTry, line.mid(c.tryLine.size()).toInt());
        const int retries = lastTry - c.notRetried;
        EXPECT_GE(retries, 1) << "the proxy was waited for";
        int waitedUnits = 0;
        for (int n = 0; n < retries; ++n)
            waitedUnits += (1 << n) + 1;
        EXPECT_LT(waitedUnits, 60) << retries << " retries";
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, ProxyUpload,
                         ::testing::Values(Route{LoopbackProxy::Protocol::HttpConnect, false},
                                           Route{LoopbackProxy::Protocol::HttpConnect, true},
                                           Route{LoopbackProxy::Protocol::Socks5, false},
                                           Route{LoopbackProxy::Protocol::Socks5, true}),
                         RouteName);

// The ways a proxy stops an upload, each against both protocols with
// credentials in the settings.
class ProxyRefusal : public ProxyUpload
{
};

TEST_P(ProxyRefusal, EndsTheUploadWithTheProxyNamed)
{
    const bool socks = GetParam().protocol == LoopbackProxy::Protocol::Socks5;
    struct Case
    {
        const char* name;
        std::function<void(LoopbackProxy&)> arrange;
        QString settingsPassword;
        bool created; // the initial request passed the proxy
        Proxy::Failure expected;
    };
    std::vector<Case> cases = {
        {"storage refused", [](LoopbackProxy& p) { p.Refuse("storage.proxied.test", 403, "Blocked by policy"); },
         QString::fromLatin1(kPassword), true, Proxy::Failure::refused},
        {"wrong password", [](LoopbackProxy&) {}, QStringLiteral("wrong"), false, Proxy::Failure::credentials},
        // A part is cut half way and the proxy is gone for the tries after.
        {"gone mid-part", [](LoopbackProxy& p) { p.GoAwayAfter(900, "storage.proxied.test"); },
         QString::fromLatin1(kPassword), true,
         Proxy::Failure::gone},
    };
    if (!socks) {
        // The storage behind credentials the settings do not hold (SOCKS5
        // asks before it knows the target).
        cases.push_back({"credentials for the storage",
                         [](LoopbackProxy& p) { p.AskCredentialsFor("storage.proxied.test"); }, QString(), true,
                         Proxy::Failure::credentials});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool storageOnly = std::string(c.name) == "credentials for the storage";
        LoopbackProxy proxy(GetParam().protocol, kUser, kPassword);
        ASSERT_TRUE(proxy.Start());
        c.arrange(proxy);
        UseProxy(GetParam().protocol, proxy.Port(), storageOnly ? QString() : QString::fromLatin1(kUser),
                 c.settingsPassword);
        const size_t before = m_peer.Server().Requests().size();
        const UploadResult result = m_uploader.Upload(FourInFlight({Pattern(2500, 3), Pattern(2500, 4)}));
        EXPECT_FALSE(result.success);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(!result.uploadId.isEmpty(), c.created) << "the caller removes what was created";
        EXPECT_TRUE(result.errorMessage.contains(ProxyName(proxy))) << result.errorMessage.toStdString();
        EXPECT_EQ(result.proxyFailure, c.expected) << result.errorMessage.toStdString();
        EXPECT_EQ(result.proxyName, ProxyName(proxy));
        EXPECT_FALSE(result.errorMessage.contains(QLatin1String(kPassword)));
        EXPECT_EQ(m_peer.CompletedObjects(), 0);
        if (!c.created) {
            EXPECT_EQ(m_peer.Server().Requests().size(), before) << "nothing passed the proxy";
        }
        // The proxy's log holds its refusal of the part (or of the initial
        // request), judged once it has served every connection to its end.
        // A connection the proxy still served as it went away was cut, and
        // one the uploader closed before the proxy answered it is no
        // refusal.
        ASSERT_TRUE(proxy.WaitUntilServed(10000));
        const auto log = proxy.Log();
        const bool refusedSomething = std::any_of(log.begin(), log.end(), [](const LoopbackProxy::Connection& e) {
            const velmoratest::ProxyOutcome outcome = velmoratest::OutcomeOf(e);
            return outcome == velmoratest::ProxyOutcome::refusal || outcome == velmoratest::ProxyOutcome::challenge;
        });
        std::string lines;
        for (const std::string& line : proxy.LogLines())
            lines += line + '\n';
        EXPECT_EQ(refusedSomething, c.expected != Proxy::Failure::gone) << lines;
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, ProxyRefusal,
                         ::testing::Values(Route{LoopbackProxy::Protocol::HttpConnect, true},
                                           Route{LoopbackProxy::Protocol::Socks5, true}),
                         RouteName);

} // namespace
