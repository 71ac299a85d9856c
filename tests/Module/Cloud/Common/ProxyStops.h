#pragma once
// The ways a user's HTTP proxy stops one step of an upload, as the upload
// suites' tables arrange them at a loopback CONNECT proxy that holds a user
// and password: it refuses the credentials the settings hold (407), refuses
// the way to the step's host and port (403 to CONNECT), or is gone (stopped
// before the step, or going away once the step has sent some bytes). The
// step's host is one only the proxy reaches ("*.proxied.test"), so the
// other steps of the same road pass it.
#include "Module/Cloud/Common/ProxyFailure.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/ProxiedRequests.h"
#include "tests/support/LoopbackWebServer.h"

#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmoratest {

// A storage session the peer opens, under the storage's own name, which
// only the proxy reaches.
template <class Peer>
QString ProxiedStorageSession(Peer& peer, const QString& object)
{
    QUrl url(peer.OpenStorageSession(object));
    url.setHost(ProxiedStorageHost());
    return url.toString();
}

constexpr const char kStopsProxyUser[] = "uploader";
constexpr const char kStopsProxyPassword[] = "tunnel-s3cret";

struct ProxyStop
{
    const char* name;
    std::string host;       // the step's host: asked for credentials, refused, or where the proxy goes away
    enum { credentials, refused, gone } way;
    uint64_t goneAfterBytes; // gone: 0 stopped before the step, else once this many bytes went up to host
};

// The three stops of a step at host; goneAfterBytes as ProxyStop's.
inline std::vector<ProxyStop> ProxyStopsAt(const std::string& host, uint64_t goneAfterBytes = 0)
{
    return {
        {"credentials refused", host, ProxyStop::credentials, 0},
        {"port refused", host, ProxyStop::refused, 0},
        {goneAfterBytes == 0 ? "stopped" : "gone midway", host, ProxyStop::gone, goneAfterBytes},
    };
}

// The proxy of one stop, started and made the application proxy with the
// settings' user and password (a wrong password where the stop refuses the
// credentials); no proxy again once it ends.
class ScopedProxyStop
{
public:
    explicit ScopedProxyStop(const ProxyStop& stop)
        : m_proxy(LoopbackProxy::Protocol::HttpConnect, kStopsProxyUser, kStopsProxyPassword)
    {
        QString password = QString::fromLatin1(kStopsProxyPassword);
        switch (stop.way) {
        case ProxyStop::credentials:
            m_proxy.AskCredentialsFor(stop.host);
            password = QStringLiteral("wrong-password");
            break;
        case ProxyStop::refused:
            m_proxy.Refuse(stop.host, 403, "Port not allowed");
            break;
        case ProxyStop::gone:
            if (stop.goneAfterBytes > 0)
                m_proxy.GoAwayAfter(stop.goneAfterBytes, stop.host);
            break;
        }
        m_started = m_proxy.Start();
        if (stop.way == ProxyStop::gone && stop.goneAfterBytes == 0)
            m_proxy.Stop();
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                                         m_proxy.Port(), QString::fromLatin1(kStopsProxyUser),
                                                         password));
    }
    ~ScopedProxyStop() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
    ScopedProxyStop(const ScopedProxyStop&) = delete;
    ScopedProxyStop& operator=(const ScopedProxyStop&) = delete;

    bool Started() const { return m_started; }
    QString Name() const { return QStringLiteral("127.0.0.1:%1").arg(m_proxy.Port()); }
    LoopbackProxy& Proxy() { return m_proxy; }

private:
    LoopbackProxy m_proxy;
    bool m_started = false;
};

// How the studio tells the stop: the way it refused, or gone.
inline Proxy::Failure ExpectedFailure(const ProxyStop& stop)
{
    switch (stop.way) {
    case ProxyStop::credentials: return Proxy::Failure::credentials;
    case ProxyStop::refused: return Proxy::Failure::refused;
    case ProxyStop::gone: break;
    }
    return Proxy::Failure::gone;
}

// The proxy's refusals of tunnels to host (its first challenge to a try
// without credentials not counted): one for each try through it, and one
// more where the studio read the proxy's own answer again. Judged once the
// proxy has served every connection (LoopbackProxy::WaitUntilServed).
inline int RefusalsTo(const LoopbackProxy& proxy, const std::string& host)
{
    int refusals = 0;
    for (const LoopbackProxy::Connection& c : proxy.Log())
        if (c.target.rfind(host + ':', 0) == 0 && OutcomeOf(c) == ProxyOutcome::refusal)
            ++refusals;
    return refusals;
}

// The operator's text names the proxy by host and port, in the edition's
// words (no untranslated key), and never holds the proxy's password.
inline ::testing::AssertionResult NamesTheProxy(const QString& text, const ScopedProxyStop& proxy)
{
    if (!text.contains(proxy.Name()))
        return ::testing::AssertionFailure() << "no " << proxy.Name().toStdString() << " in: " << text.toStdString();
    if (text.contains(QLatin1Char('#')))
        return ::testing::AssertionFailure() << "an untranslated key in: " << text.toStdString();
    if (text.contains(QLatin1String(kStopsProxyPassword)) || text.contains(QLatin1String("wrong-password")))
        return ::testing::AssertionFailure() << "the password in: " << text.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace velmoratest
