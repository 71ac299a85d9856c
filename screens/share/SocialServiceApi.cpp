#include "screens/share/SocialServiceApi.h"

#include "screens/share/HeaderOriginGuard.h"

#include "widgets/webview/SafeWebView.h"

#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

SocialServiceApi::~SocialServiceApi() = default;

QString SocialServiceApi::lastError()
{
    if (errorText.isEmpty())
        errorText = TranslatorError::Tr(QStringLiteral("Unknown error"));
    return errorText;
}

QString SocialServiceApi::lastResultUrl()
{
    return resultUrl;
}

void SocialServiceApi::setCredentials(const QString& id, const QString& secret)
{
    clientId = id;
    clientSecret = secret;
}

void SocialServiceApi::setError(const QString& text)
{
    errorText = TranslatorError::Tr(text);
}

void SocialServiceApi::setResultUrl(const QString& url)
{
    resultUrl = url;
}

bool SocialServiceApi::isFileSizeAllowed(const QString& path, int limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    if (limit < 1)
        return true;
    return file.size() <= limit;
}

namespace {

// The cookie jar holds the user's web sign-ins: only the user may enter it.
void KeepProfileFolderPrivate(const QWebEngineProfile& profile)
{
    const QString folder = profile.persistentStoragePath();
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

QWebEngineView* SocialServiceApi::createWebView()
{
    auto* view = new SafeWebView();
    view->setWindowTitle(QStringLiteral(" "));
    QWebEngineProfile* profile = view->page()->profile();
    KeepProfileFolderPrivate(*profile);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    connect(view, &VexaWebView::closeWebView, this, &SocialServiceApi::OnWebViewClosing);
    return view;
}

void SocialServiceApi::disposeWebView(QWebEngineView* view)
{
    if (!view)
        return;
    if (view->isVisible())
        view->close();
    delete view;
}

void SocialServiceApi::runSignInPage(const QWebEngineHttpRequest& request,
                                     const std::function<void(const QUrl&)>& watcher,
                                     bool headersStayAtTheirOrigin)
{
    QWebEngineView* view = createWebView();
    if (headersStayAtTheirOrigin)
        view->setPage(new HeaderOriginGuard(request.url(), view->page()->profile(), view));
    const QMetaObject::Connection watching = connect(view, &QWebEngineView::urlChanged, this, watcher);
    view->load(request);
    view->show();
    QEventLoop loop;
    connect(this, &SocialServiceApi::WebPageClosing, &loop, &QEventLoop::quit);
    loop.exec();
    disconnect(watching);
    disposeWebView(view);
}

void SocialServiceApi::OnWebViewClosing()
{
    emit WebPageClosing();
}

void SocialServiceApi::OnUploadProgress(QString title, float progress)
{
    emit ProgressStatus(title, progress);
}
