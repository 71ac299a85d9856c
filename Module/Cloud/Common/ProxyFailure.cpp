#include "Module/Cloud/Common/ProxyFailure.h"

#include "Module/Cloud/Common/RetryDeadline.h"
#include "Module/Cloud/Common/TunnelAnswer.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QUrl>

namespace Proxy {

namespace {

constexpr int kMaxShownHost = 255;
// The proxy answered the request it stopped at once: asked again, it
// answers as fast, or has gone and refuses the connection at once.
constexpr int kAskLimitMs = 3000;
// After a request that waited out its limit, the caller (the GUI thread's
// checks among them) waits only briefly more: a proxy gone refuses at once,
// one restarted with a rule answers at once, and one that keeps silent is
// not blamed.
constexpr int kAskAfterSilenceLimitMs = 1000;
constexpr int kTakesConnectionLimitMs = 200;

// The host comes from the settings the operator typed (or the system's):
// shown as plain text, a line break or control character in it could still
// fake further lines of the message.
QString ShownHost(const QString& host)
{
    QString shown;
    for (const QChar c : host) {
        if (shown.size() >= kMaxShownHost)
            break;
        if (c.isPrint() && !c.isSpace())
            shown += c;
    }
    return shown.contains(QLatin1Char(':')) ? QLatin1Char('[') + shown + QLatin1Char(']') : shown;
}

// The same question the access manager and the sockets ask; no proxy when
// the request goes direct.
QNetworkProxy ProxyFor(const QUrl& url)
{
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    if (proxies.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return proxies.front();
}

QString ShownName(const QNetworkProxy& proxy)
{
    if (proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::DefaultProxy)
        return QString();
    return ShownHost(proxy.hostName()) + QLatin1Char(':') + QString::number(proxy.port());
}

// A request through a tunnel: every one through SOCKS5, an https one
// through an HTTP proxy (a plain one is the proxy's own request, whose
// refusal comes as an HTTP status).
bool GoesThroughTunnel(const QNetworkProxy& proxy, const QUrl& url)
{
    return proxy.type() == QNetworkProxy::Socks5Proxy ||
           (proxy.type() == QNetworkProxy::HttpProxy &&
            url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
}

Failure AskAgain(const QNetworkProxy& proxy, const QUrl& url, int limitMs)
{
    const int defaultPort = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return AskForTunnel(proxy, url.host(), static_cast<quint16>(url.port(defaultPort)),
                        RetryDeadline::Within(limitMs));
}

} // namespace

QString ShownNameFor(const QUrl& url)
{
    return ShownName(ProxyFor(url));
}

Failure FailureOfTunnel(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return Failure::credentials;
    // The proxy answered: it refused the tunnel (an HTTP proxy's 403 or any
    // status it should not give, a SOCKS5 rule) or could not reach the
    // cloud itself (its 404 and 503, a SOCKS5 reply of an unreachable host).
    case QAbstractSocket::SocketAccessError:
    case QAbstractSocket::ProxyProtocolError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::NetworkError:
        return Failure::refused;
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::SocketTimeoutError:
        return Failure::gone;
    default:
        return Failure::failed;
    }
}

Failure FailureOfReply(int networkError)
{
    switch (networkError) {
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return Failure::credentials;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return Failure::gone;
    case QNetworkReply::UnknownProxyError:
        return Failure::refused;
    // The access manager tells a refused tunnel and a proxy that is gone
    // alike (an unknown network error), and the proxy's word that the cloud
    // cannot be reached as if the cloud had said it.
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
        return Failure::failed;
    default:
        return Failure::none;
    }
}

RequestFailure FailureOfRequest(const QUrl& url, int networkError, int httpCode)
{
    RequestFailure result;
    if (networkError == 0 || httpCode != 0)
        return result;
    Failure failure = FailureOfReply(networkError);
    if (failure == Failure::none)
        return result;
    const QNetworkProxy proxy = ProxyFor(url);
    const QString name = ShownName(proxy);
    if (name.isEmpty())
        return result;
    // The access manager's code does not say how the proxy stopped the
    // request, and its text is in the operator's language: the proxy is
    // asked the same tunnel, and its own answer tells.
    if (failure == Failure::failed && GoesThroughTunnel(proxy, url))
        failure = AskAgain(proxy, url, kAskLimitMs);
    result.failure = failure;
    result.shownName = name;
    return result;
}

RequestFailure FailureOfUnansweredRequest(const QUrl& url)
{
    RequestFailure result;
    const QNetworkProxy proxy = ProxyFor(url);
    const QString name = ShownName(proxy);
    if (name.isEmpty() || !GoesThroughTunnel(proxy, url))
        return result;
    const Failure failure = AskAgain(proxy, url, kAskAfterSilenceLimitMs);
    if (failure == Failure::failed)
        return result;
    result.failure = failure;
    result.shownName = name;
    return result;
}

bool TunnelProxyHasGone(const QUrl& url)
{
    const QNetworkProxy proxy = ProxyFor(url);
    if (ShownName(proxy).isEmpty() || !GoesThroughTunnel(proxy, url))
        return false;
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(proxy.hostName(), proxy.port());
    // A proxy gone refuses at once; one slow to take the connection is no
    // proxy gone.
    const bool connected = socket.waitForConnected(RetryDeadline::Within(kTakesConnectionLimitMs));
    const bool refused = !connected && socket.error() == QAbstractSocket::ConnectionRefusedError;
    socket.abort();
    return refused;
}

QString FailureMessage(Failure failure, const QString& shownName)
{
    const char* key = nullptr;
    switch (failure) {
    case Failure::none: return QString();
    case Failure::refused: key = "#ProxyRefusedTheCloud"; break;
    case Failure::credentials: key = "#ProxyAsksForCredentials"; break;
    case Failure::gone: key = "#ProxyUnreachable"; break;
    case Failure::failed: key = "#ProxyConnectionFailed"; break;
    }
    return TranslatorMessage::Tr(QString::fromLatin1(key)).arg(shownName);
}

} // namespace Proxy
