#pragma once

#include <QString>

class QWebEngineView;
class QWidget;
class SafeWebView;

// Owns at most one web page window for a screen; screens derive from it
// beside their dialog base. The view is made on first use and reused by
// later pages. GUI thread only.
class VexaWebViewWindow
{
public:
    // The owner gives the window its title; it may be null.
    explicit VexaWebViewWindow(QWidget* owner = nullptr);
    virtual ~VexaWebViewWindow();
    VexaWebViewWindow(const VexaWebViewWindow&) = delete;
    VexaWebViewWindow& operator=(const VexaWebViewWindow&) = delete;

    // Called once, right after the view was made.
    virtual void OnViewCreated();
    // The view, made (without parent) on first use.
    virtual QWebEngineView* GetView();
    // Takes the view out of this window, closes it (which emits
    // closeWebView) and deletes it once control is back in the event loop:
    // owners connect closeWebView to this, so the view may be inside its own
    // close. Without a view nothing happens.
    virtual void CloseView();
    // Loads the page (tolerant URL parsing) into the view and shows it
    // application-modal, titled after the owner; anything but a web link
    // (LinkMarkup::IsWebLink) is not loaded, with a log line.
    virtual void OpenUrl(const QString& url);

private:
    SafeWebView* m_view = nullptr;
    QWidget* m_owner = nullptr;
};
