#include "screens/share/HeaderOriginGuard.h"

#include <QMetaObject>
#include <QWebEnginePage>

HeaderOriginGuard::HeaderOriginGuard(const QUrl& origin, QWebEnginePage* page)
    : QWebEngineUrlRequestInterceptor(page)
    , m_origin(origin)
    , m_page(page)
{
}

bool HeaderOriginGuard::SameOrigin(const QUrl& a, const QUrl& b)
{
    const auto defaultPort = [](const QUrl& url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

void HeaderOriginGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!m_armed || info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame
        || SameOrigin(info.requestUrl(), m_origin))
        return;
    m_armed = false;
    info.block(true);
    const QUrl address = info.requestUrl();
    QPointer<QWebEnginePage> page = m_page;
    QMetaObject::invokeMethod(
        page.data(), [page, address] {
            if (page)
                page->load(address);
        },
        Qt::QueuedConnection);
}
