#include "Sources/Utils/WebLinks/LinkMarkup.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace LinkMarkup {

namespace {

QUrl ParseLink(const QString& link)
{
    return QUrl(link.trimmed(), QUrl::TolerantMode);
}

} // namespace

bool IsWebLink(const QString& link)
{
    const QUrl url = ParseLink(link);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (scheme == QLatin1String("https"))
        return true;
    // Such links are opened with the user's session: in the clear only to
    // this machine (the test peers), never across a network.
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QString Escape(const QString& text)
{
    return text.toHtmlEscaped();
}

QString HrefOf(const QString& webLink)
{
    // FullyEncoded leaves the single quote as it is (a URL may carry it).
    return ParseLink(webLink).toString(QUrl::FullyEncoded).replace(QLatin1Char('\''), QLatin1String("%27"));
}

QString ModelLink(const QString& link, const QString& safeLabel)
{
    if (!IsWebLink(link)) {
        const QString escaped = Escape(link);
        if (escaped.isEmpty() || safeLabel.contains(escaped))
            return safeLabel;
        return safeLabel + QStringLiteral("<br>") + escaped;
    }
    // One pass: a link may hold "%2" itself ("%2F"), which a second arg()
    // would fill with the label.
    return QStringLiteral("<a href='%1'><span style=\"color:#000000;\">%2</a>").arg(HrefOf(link), safeLabel);
}

QString DownloadPage(const QString& link)
{
    if (!IsWebLink(link))
        return Escape(link);
    // Inside double quotes Qt decodes entities, so "&" must become "&amp;".
    return QStringLiteral("<a href=\"%1\"><span style=\"color:#000000;\">%1</a>").arg(HrefOf(link).toHtmlEscaped());
}

QString MailLink(const QString& address)
{
    static const QRegularExpression kPlainAddress(QStringLiteral("\\A[^\\s<>\"'@&]+@[^\\s<>\"'@&]+\\z"));
    if (!kPlainAddress.match(address).hasMatch())
        return Escape(address);
    // Percent-encoded apart from "@" (which mail programs read as it is), so
    // the href holds no quote.
    const QString href = QString::fromLatin1(address.toUtf8().toPercentEncoding("@"));
    return QStringLiteral("<a href=\"mailto:%1\">%2</a>").arg(href, Escape(address));
}

} // namespace LinkMarkup
