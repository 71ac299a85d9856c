#include "Module/Cloud/Common/ProxyFailure.h"

#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QNetworkReply>
#include <QUrl>

namespace Proxy {

namespace {

constexpr int kMaxShownHost = 255;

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

} // namespace

QString ShownNameFor(const QUrl& url)
{
    // The same question the access manager and the sockets ask.
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    if (proxies.isEmpty())
        return QString();
    const QNetworkProxy& proxy = proxies.front();
    if (proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::DefaultProxy)
        return QString();
    return ShownHost(proxy.hostName()) + QLatin1Char(':') + QString::number(proxy.port());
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
    const Failure failure = FailureOfReply(networkError);
    if (failure == Failure::none)
        return result;
    const QString name = ShownNameFor(url);
    if (name.isEmpty())
        return result;
    result.failure = failure;
    result.shownName = name;
    return result;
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
