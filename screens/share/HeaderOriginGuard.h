#pragma once

#include <QPointer>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

class QWebEnginePage;

// Keeps the headers of a page's first request with that request's origin
// (scheme, host and port). The engine follows a redirect with the headers
// it was given, a credential among them; so the first main-frame request to
// another origin is stopped and the page loads that address afresh, without
// them. Later requests pass as they are.
class HeaderOriginGuard : public QWebEngineUrlRequestInterceptor
{
public:
    HeaderOriginGuard(const QUrl& origin, QWebEnginePage* page);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    static bool SameOrigin(const QUrl& a, const QUrl& b);

private:
    QUrl m_origin;
    QPointer<QWebEnginePage> m_page;
    bool m_armed = true;
};
