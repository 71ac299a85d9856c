#pragma once

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;

// A page that keeps the headers of its first request with that request's
// origin (scheme, host and port). The engine follows a redirect with the
// headers it was given, a credential among them, and sends the redirected
// request before any request interceptor is asked; so the first main-frame
// redirect to another origin is refused while it is still a navigation
// decision, and the page loads that address afresh, without the headers.
// Later navigations pass as they are.
class HeaderOriginGuard : public QWebEnginePage
{
public:
    HeaderOriginGuard(const QUrl& origin, QWebEngineProfile* profile, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    QUrl m_origin;
    bool m_armed = true;
};
