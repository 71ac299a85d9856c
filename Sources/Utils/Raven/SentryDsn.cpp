#include "Sources/Utils/Raven/SentryDsn.h"

std::optional<SentryDsn> SentryDsn::Parse(const QString& dsn)
{
    const QUrl url(dsn, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;

    SentryDsn parts;
    parts.scheme = url.scheme();
    parts.publicKey = url.userName(QUrl::FullyDecoded);
    parts.secretKey = url.password(QUrl::FullyDecoded);
    parts.host = url.host(QUrl::FullyDecoded);
    parts.project = url.fileName(QUrl::FullyDecoded);
    const QString path = url.path(QUrl::FullyDecoded);
    const int lastSlash = path.lastIndexOf(QLatin1Char('/'));
    parts.pathPrefix = lastSlash >= 0 ? path.left(lastSlash) : path;
    // Port 80 is left out of an http store address, where it is the
    // default; any other explicit port stays (https on port 80 is not
    // https on 443).
    const int port = url.port(-1);
    if (port >= 0 && !(port == 80 && parts.scheme == QLatin1String("http")))
        parts.port = port;

    const bool webScheme = parts.scheme == QLatin1String("https") || parts.scheme == QLatin1String("http");
    if (!webScheme || parts.host.isEmpty() || parts.project.isEmpty())
        return std::nullopt;
    return parts;
}

QUrl SentryDsn::StoreUrl() const
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host);
    if (port >= 0)
        url.setPort(port);
    url.setPath(QStringLiteral("%1/api/%2/store/").arg(pathPrefix, project), QUrl::DecodedMode);
    return url;
}

QByteArray SentryDsn::AuthHeader(const QString& clientName, const QString& timestamp) const
{
    return QStringLiteral("Sentry sentry_version=5,sentry_client=%1,sentry_timestamp=%2,sentry_key=%3,sentry_secret=%4")
        .arg(clientName, timestamp, publicKey, secretKey)
        .toUtf8();
}
