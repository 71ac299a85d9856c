#include "Module/Cloud/Common/MultiPart/UploadCookies.h"

#include <QNetworkCookie>
#include <QUrl>

namespace multipart {
namespace internal {

void UploadCookies::AddTo(HttpRequest& request) const
{
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        if (it.key().compare(QLatin1String("Cookie"), Qt::CaseInsensitive) == 0)
            return;
    const QList<QNetworkCookie> cookies = m_jar.cookiesForUrl(QUrl(request.url, QUrl::TolerantMode));
    if (cookies.isEmpty())
        return;
    QByteArray header;
    for (const QNetworkCookie& cookie : cookies) {
        const QByteArray pair = cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
        // A line break would end the header early (the answer may carry a
        // lone CR inside a line): such a cookie cannot go back, and the
        // request goes without it rather than not at all.
        if (pair.contains('\r') || pair.contains('\n') || pair.contains('\0'))
            continue;
        if (!header.isEmpty())
            header += "; ";
        header += pair;
    }
    if (!header.isEmpty())
        request.headers.insert(QStringLiteral("Cookie"), QString::fromUtf8(header));
}

void UploadCookies::TakeFrom(const QString& url, const HttpResponse& reply)
{
    const QString lines = reply.Header(QStringLiteral("Set-Cookie"));
    if (lines.isEmpty())
        return;
    m_jar.setCookiesFromUrl(QNetworkCookie::parseCookies(lines.toUtf8()), QUrl(url, QUrl::TolerantMode));
}

} // namespace internal
} // namespace multipart
