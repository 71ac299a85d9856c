#include "Module/Cloud/Common/TransferLinks.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace cloudlinks {

namespace {

// By host, never by a switch: only this machine can answer there.
bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool IsUsableLink(const QUrl& url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && IsLoopbackHost(url.host());
}

bool IsUsableLink(const QString& link)
{
    return !link.isEmpty() && IsUsableLink(QUrl(link, QUrl::StrictMode));
}

QString LoggableLink(const QString& link)
{
    const QUrl parsed(link, QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) {
        // Whatever it is, nothing after a query or fragment mark is shown,
        // and nothing before an "@" of the authority.
        QString cut = link.left(link.indexOf(QRegularExpression(QStringLiteral("[?#]"))));
        const int schemeEnd = cut.indexOf(QLatin1String("://"));
        const int at = cut.lastIndexOf(QLatin1Char('@'));
        if (at > schemeEnd && schemeEnd >= 0)
            cut.remove(schemeEnd + 3, at - schemeEnd - 2);
        return cut;
    }
    return parsed.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QString WithoutLinkSecrets(const QString& text, const QUrl& known)
{
    QString cleaned = text;
    if (known.isValid() && !known.isEmpty()) {
        const QString loggable = LoggableLink(known.toString(QUrl::FullyEncoded));
        for (const QString& spelling :
             {known.toString(), known.toString(QUrl::FullyEncoded), known.toDisplayString()}) {
            if (!spelling.isEmpty())
                cleaned.replace(spelling, loggable);
        }
    }
    static const QRegularExpression address(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://[^\\s\"'<>]*"));
    QString result;
    int last = 0;
    QRegularExpressionMatchIterator it = address.globalMatch(cleaned);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += cleaned.mid(last, match.capturedStart() - last);
        result += LoggableLink(match.captured());
        last = match.capturedEnd();
    }
    result += cleaned.mid(last);
    return result;
}

} // namespace cloudlinks
