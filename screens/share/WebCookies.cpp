#include "screens/share/WebCookies.h"

#if VELMORA_HAS_WEBENGINE
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "widgets/webview/VexaWebView.h"
#endif

namespace {

#if VELMORA_HAS_WEBENGINE
// How long the blank page may take before it is dropped all the same.
constexpr int kBlankPageLifetimeMs = 30000;
#endif

} // namespace

void ClearWebCookies()
{
#if VELMORA_HAS_WEBENGINE
    // The profile of a sign-in window is the one whose cookies go: every
    // window shares the default profile, and a view is how to reach it.
    QWebEngineProfile* profile = nullptr;
    {
        VexaWebView view;
        profile = view.page()->profile();
        profile->cookieStore()->deleteAllCookies();
    }
    // The store only queues the deletion until the engine's network side is
    // up, which happens with the first page; without one (no web view made
    // yet in this run) the stored cookies would survive to the next start.
    // A blank page that no view shows brings it up and is dropped once
    // loaded.
    auto* page = new QWebEnginePage(profile);
    QObject::connect(page, &QWebEnginePage::loadFinished, page, &QObject::deleteLater);
    QTimer::singleShot(kBlankPageLifetimeMs, page, &QObject::deleteLater);
    page->setHtml(QString());
#endif
}

void KeepNoPersistentWebCookies()
{
#if VELMORA_HAS_WEBENGINE
    QWebEngineProfile::defaultProfile()->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
#endif
}

bool HasWebEngine()
{
    return VELMORA_HAS_WEBENGINE != 0;
}
