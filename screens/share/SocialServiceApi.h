#pragma once

#include "screens/share/ISocialServiceApi.h"

#include <QString>

#include <functional>

class QUrl;
class QWebEngineHttpRequest;
class QWebEngineView;

// What every social client shares: the outside application's credentials,
// the last error and the link to the last published item, progress, and the
// sign-in window in which a network's own pages sign the user in. The
// window's cookies persist (in a folder only the user may read), so a web
// sign-in outlives the window and the run until ClearWebCookies.
class SocialServiceApi : public ISocialServiceApi
{
    Q_OBJECT
public:
    ~SocialServiceApi() override;

    // The text of the last failure, "Unknown error" (translated) when none
    // was set; an error stays until the next one.
    virtual QString lastError();
    virtual QString lastResultUrl();

    // The application id or consumer key and its secret; never logged.
    void setCredentials(const QString& clientId, const QString& clientSecret);

    // True when the file cannot be opened (the upload reports it), when the
    // limit is below 1, or when the file holds at most limit bytes.
    static bool isFileSizeAllowed(const QString& path, int limit);

    // A new, hidden sign-in window (SafeWebView) whose closing reaches
    // WebPageClosing; the caller owns it until disposeWebView.
    QWebEngineView* createWebView();
    // Closes the window when visible, then deletes it.
    void disposeWebView(QWebEngineView* view);

signals:
    void WebPageClosing();
    void ProgressStatus(QString status, float progress);

protected slots:
    void OnWebViewClosing();
    void OnUploadProgress(QString title, float progress);

protected:
    SocialServiceApi() = default;

    // Stores the text translated in the error context.
    void setError(const QString& text);
    void setResultUrl(const QString& url);

    // Shows request in a new sign-in window, hands every address the page
    // moves to to watcher, and returns once WebPageClosing came: the watcher
    // found what it waits for, or the user closed the window.
    // With `headersStayAtTheirOrigin`, the request's headers (a credential)
    // do not follow a redirect to another origin (HeaderOriginGuard).
    void runSignInPage(const QWebEngineHttpRequest& request, const std::function<void(const QUrl&)>& watcher,
                       bool headersStayAtTheirOrigin = false);

    QString clientId;
    QString clientSecret;
    QString errorText;
    QString resultUrl;
};
