#include "screens/share/HeaderOriginGuard.h"

#include <QMetaObject>
#include <QPointer>

HeaderOriginGuard::HeaderOriginGuard(const QUrl& origin, QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_origin(origin)
{
}

bool HeaderOriginGuard::SameOrigin(const QUrl& a, const QUrl& b)
{
    const auto defaultPort = [](const QUrl& url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

bool HeaderOriginGuard::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Only a redirect carries the first request's headers on; a navigation
    // the page starts itself is a new request without them.
    if (!m_armed || !isMainFrame || type != NavigationTypeRedirect || SameOrigin(url, m_origin))
        return true;
    m_armed = false;
    // Loaded once the refused navigation has ended, so the new load is not
    // cancelled with it.
    QPointer<HeaderOriginGuard> self(this);
    QMetaObject::invokeMethod(
        this, [self, url] {
            if (self)
                self->load(url);
        },
        Qt::QueuedConnection);
    return false;
}
