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
        if (!header.isEmpty())
            header += "; ";
        header += cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    }
    request.headers.insert(QStringLiteral("Cookie"), QString::fromLatin1(header));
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
