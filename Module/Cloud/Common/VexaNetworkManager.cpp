#include "Module/Cloud/Common/VexaNetworkManager.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/RefusedAuthorization.h"
#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/RetryDeadline.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

const int kDefaultCheckTimeoutMs = 1000;
const int kCheckTimeoutGrowthMs = 1000;
const int kCheckPauseMs = 300;
// How often a wait through a proxy looks whether the proxy is still there.
const int kProxyWatchMs = 1000;
// How long an answer awaited through a proxy's tunnel may be silent before
// the proxy is asked whether it still opens that tunnel.
const int kProxyAskAfterSilenceMs = 3000;

} // namespace

VexaNetworkManager::VexaNetworkManager(int timeoutMs)
    : m_timeoutMs(timeoutMs > 0 ? timeoutMs : 0)
{
}

std::shared_ptr<VexaNetworkReply> VexaNetworkManager::Get(const QNetworkRequest& request)
{
    return Send([&request](QNetworkAccessManager& manager) { return manager.get(request); });
}

std::shared_ptr<VexaNetworkReply> VexaNetworkManager::Post(const QNetworkRequest& request, const QByteArray& data)
{
    return Send([&](QNetworkAccessManager& manager) { return manager.post(request, data); });
}

std::shared_ptr<VexaNetworkReply> VexaNetworkManager::PostMultiPart(const QNetworkRequest& request,
                                                                    QHttpMultiPart* multiPart)
{
    return Send([&](QNetworkAccessManager& manager) { return manager.post(request, multiPart); });
}

std::shared_ptr<VexaNetworkReply> VexaNetworkManager::Put(const QNetworkRequest& request, const QByteArray& data)
{
    return Send([&](QNetworkAccessManager& manager) { return manager.put(request, data); });
}

std::shared_ptr<VexaNetworkReply> VexaNetworkManager::Patch(const QNetworkRequest& request, const QByteArray& data)
{
    // The body lives until the call returns, after the reply is done with it.
    QBuffer body;
    body.setData(data);
    body.open(QIODevice::ReadOnly);
    return Send([&](QNetworkAccessManager& manager) { return manager.sendCustomRequest(request, "PATCH", &body); });
}

std::shared_ptr<VexaNetworkReply> VexaNetworkManager::Delete(const QNetworkRequest& request, const QByteArray& data)
{
    QBuffer body;
    body.setData(data);
    body.open(QIODevice::ReadOnly);
    return Send([&](QNetworkAccessManager& manager) { return manager.sendCustomRequest(request, "DELETE", &body); });
}

std::shared_ptr<VexaNetworkReply> VexaNetworkManager::Send(
    const std::function<QNetworkReply*(QNetworkAccessManager&)>& start)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = start(manager);
    WaitForReply(reply);
    // Built whether or not the reply has finished; the local manager takes
    // an unfinished reply with it, which aborts it.
    std::shared_ptr<VexaNetworkReply> result = VexaNetworkReply::FromReply(*reply);
    // A refused token must end the signed-in state, whichever service met it.
    if (reply->isFinished())
        cloud::NoteAuthorizationAnswer(reply->request().rawHeader("Authorization"),
                                       reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                                       result->GetBody() ? *result->GetBody() : QByteArray());
    reply->deleteLater();
    return result;
}

void VexaNetworkManager::WaitForReply(QNetworkReply* reply)
{
    QEventLoop loop;
    // Only finished ends the wait: Qt tells an error first, in an event of
    // its own, and a reply left then is not finished yet, so a refused
    // token would go unnoticed. Every error is followed by finished.
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::uploadProgress, this, &VexaNetworkManager::OnUploadProgress);
    connect(reply, &QNetworkReply::downloadProgress, this, &VexaNetworkManager::OnDownloadProgress);
    // Inside a retry loop the wait also ends with the loop's limit.
    const int limitMs = RetryDeadline::Bound(m_timeoutMs);
    if (limitMs > 0)
        QTimer::singleShot(limitMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    // Qt's access manager may never tell that the proxy closed the tunnel
    // while the answer was awaited (it sends the request again to a
    // listener that is going, and the reset that meets it goes unreported):
    // a proxy that no longer takes connections ends the wait as the limit
    // would, and the reply's status names it.
    // So does one restarted on its port with a rule that refuses the
    // credentials or the cloud: it takes connections, and only its own
    // answer, asked once the reply has been silent a while, tells.
    QTimer proxyWatch;
    proxyWatch.setInterval(kProxyWatchMs);
    const QUrl url = reply->url();
    QElapsedTimer silence;
    silence.start();
    const auto heard = [&silence] { silence.restart(); };
    connect(reply, &QNetworkReply::readyRead, &loop, heard);
    connect(reply, &QNetworkReply::uploadProgress, &loop, heard);
    connect(&proxyWatch, &QTimer::timeout, &loop, [&loop, &silence, url] {
        if (Proxy::TunnelProxyHasGone(url))
            return loop.quit();
        if (silence.elapsed() < kProxyAskAfterSilenceMs)
            return;
        silence.restart();
        const Proxy::Failure failure = Proxy::FailureOfUnansweredRequest(url).failure;
        if (failure == Proxy::Failure::credentials || failure == Proxy::Failure::refused)
            loop.quit();
    });
    if (!Proxy::ShownNameFor(url).isEmpty())
        proxyWatch.start();
    // A reply can be over before the loop runs (a request refused at once).
    if (!reply->isFinished())
        loop.exec();
}

void VexaNetworkManager::OnUploadProgress(qint64 bytesSent, qint64 bytesTotal)
{
    if (bytesTotal > 0)
        emit UploadProgress(static_cast<float>(bytesSent) / static_cast<float>(bytesTotal));
}

void VexaNetworkManager::OnDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal > 0)
        emit DownloadProgress(static_cast<float>(bytesReceived) / static_cast<float>(bytesTotal));
}

bool VexaNetworkManager::CheckConnection(const QString& url, VexaNetworkStatus& status, int timeoutMs, int attempts)
{
    QNetworkAccessManager manager;
    const QNetworkRequest request{QUrl(url)};
    int limitMs = timeoutMs > 0 ? timeoutMs : kDefaultCheckTimeoutMs;
    const int attemptCount = attempts > 0 ? attempts : 1;

    for (int attempt = 0;; ++attempt) {
        if (attempt > 0)
            QThread::msleep(kCheckPauseMs);

        QNetworkReply* reply = manager.get(request);
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(limitMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // A reply still running after the time limit gives code 0 without an
        // error; deleting it aborts it.
        status = VexaNetworkStatus::FromReply(*reply);
        reply->deleteLater();

        LogHub::LogCString(QStringLiteral("checkSpecConnection | status: %1 attemptCount = %2 timeout = %3")
                               .arg(status.IsOk() ? 1 : 0)
                               .arg(attempt)
                               .arg(limitMs)
                               .toUtf8()
                               .constData(),
                           false);

        if (status.IsOk() || status.NetworkError() != 0 || attempt + 1 >= attemptCount)
            break;
        limitMs += kCheckTimeoutGrowthMs;
    }
    return status.IsOk();
}

bool VexaNetworkManager::CheckApiConnection(VexaNetworkStatus& status, int timeoutMs, int attempts)
{
    return CheckConnection(ApiBaseUrl(), status, timeoutMs, attempts);
}

bool VexaNetworkManager::CheckSpecConnection(VexaNetworkStatus& status, int timeoutMs, int attempts)
{
    return CheckConnection(CloudEndpoints::Current().probeSite, status, timeoutMs, attempts);
}

QString VexaNetworkManager::ApiBaseUrl()
{
    return CloudEndpoints::Current().ApiBaseUrl(IsRegionalEdition(), Settings::IsStagingMode());
}
