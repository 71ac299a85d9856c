#include "widgets/webview/VexaWebViewWindow.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "widgets/webviewfonts/WebViewFonts.h"
#include "widgets/webview/SafeWebView.h"

#include <QUrl>
#include <QWebEngineSettings>

namespace {

// The web engine's settings are process-wide; the first view of the
// program gives them start-up's fonts.
void ApplyStartupFontsOnce()
{
    static bool applied = false;
    if (applied)
        return;
    applied = true;
    const WebViewFonts fonts = CurrentWebViewFonts();
    QWebEngineSettings* settings = QWebEngineSettings::defaultSettings();
    if (fonts.defaultFontSize > 0)
        settings->setFontSize(QWebEngineSettings::DefaultFontSize, fonts.defaultFontSize);
    if (!fonts.standardFontFamily.isEmpty())
        settings->setFontFamily(QWebEngineSettings::StandardFont, fonts.standardFontFamily);
}

} // namespace

VexaWebViewWindow::VexaWebViewWindow(QWidget* owner)
    : m_owner(owner)
{
}

VexaWebViewWindow::~VexaWebViewWindow()
{
    VexaWebViewWindow::CloseView();
}

void VexaWebViewWindow::OnViewCreated() {}

QWebEngineView* VexaWebViewWindow::GetView()
{
    if (!m_view) {
        ApplyStartupFontsOnce();
        m_view = new SafeWebView(nullptr);
        OnViewCreated();
    }
    return m_view;
}

void VexaWebViewWindow::CloseView()
{
    SafeWebView* view = m_view;
    if (!view)
        return;
    // Cleared first: the close below may come back here through
    // closeWebView, and must then find nothing to close.
    m_view = nullptr;
    view->close();
    view->deleteLater();
}

void VexaWebViewWindow::OpenUrl(const QString& url)
{
    // The page opens with the user's session: only a web link (https, or
    // http to this machine) is loaded.
    if (!LinkMarkup::IsWebLink(url)) {
        LogHub::Log(QStringLiteral("Not opened: the page's address is not a secure web link"), false);
        return;
    }
    QWebEngineView* view = GetView();
    view->load(QUrl(url, QUrl::TolerantMode));
    view->setWindowModality(Qt::ApplicationModal);
    view->setWindowTitle(m_owner ? m_owner->windowTitle() : QString());
    view->show();
}
