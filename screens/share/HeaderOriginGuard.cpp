#include "screens/share/HeaderOriginGuard.h"

#include "screens/share/socialwire/SignInCapture.h"

#include <QMetaObject>
#include <QPointer>

HeaderOriginGuard::HeaderOriginGuard(const QUrl& origin, QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_origin(origin)
{
}

bool HeaderOriginGuard::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Only a redirect carries the first request's headers on; a navigation
    // the page starts itself is a new request without them.
    if (!m_armed || !isMainFrame || type != NavigationTypeRedirect || socialwire::SameOrigin(url, m_origin))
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
