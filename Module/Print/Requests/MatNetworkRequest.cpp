#include "Module/Print/Requests/MatNetworkRequest.h"

#include "Module/Print/Records/MatJson.h"
#include "Module/Print/Requests/MatServiceConfig.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/Threads/QueuedCall.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

// A request made from the loop of a request already waiting on the same
// thread would wait for itself on the (non-recursive) request mutex.
thread_local bool t_waitingForReply = false;

const char kProgressText[] = "Uploading";

} // namespace

// Built with the program's static objects, before the application object,
// so the instance belongs to the main thread like every GUI object.
struct MatNetworkRequestHolder
{
    MatNetworkRequest instance;
};
static MatNetworkRequestHolder s_matNetworkRequest;

MatNetworkRequest& MatNetworkRequest::Instance()
{
    return s_matNetworkRequest.instance;
}

MatNetworkRequest::MatNetworkRequest() = default;

MatNetworkRequest::~MatNetworkRequest() = default;

QNetworkRequest MatNetworkRequest::ServiceRequest(const QString& path) const
{
    return QNetworkRequest(QUrl(MatServiceConfig::Read().baseAddress + path, QUrl::TolerantMode));
}

QByteArray MatNetworkRequest::LoadMaterials(const ErrorCallback& onError)
{
    const MatServiceConfig config = MatServiceConfig::Read();
    const QNetworkRequest request(
        QUrl(config.materialsAddress + QStringLiteral("?user=") + config.serviceUser, QUrl::TolerantMode));
    QByteArray body;
    if (!Get(request, body, onError)) {
        LogTranslatedError(QStringLiteral("Can't load materials"));
        return QByteArray();
    }
    return body;
}

QByteArray MatNetworkRequest::PostJson(const char* path, const QByteArray& json, bool withAccessCode,
                                       const ErrorCallback& onError, const char* failure)
{
    QNetworkRequest request = ServiceRequest(QString::fromLatin1(path));
    if (withAccessCode)
        request.setRawHeader("APICode", MatServiceConfig::Read().accessCode.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, json.size());
    QByteArray body;
    if (!Post(request, json, body, onError)) {
        MatDiagnostic(failure);
        return QByteArray();
    }
    return body;
}

QByteArray MatNetworkRequest::PostPart(const char* path, const QByteArray& json, bool withAccessCode,
                                       const ErrorCallback& onError, const char* failure)
{
    QNetworkRequest request = ServiceRequest(QString::fromLatin1(path));
    if (withAccessCode)
        request.setRawHeader("APICode", MatServiceConfig::Read().accessCode.toUtf8());
    const QByteArray wrapped = MakeJsonPartBody(json);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "multipart/form-data; boundary=" + Boundary());
    request.setHeader(QNetworkRequest::ContentLengthHeader, wrapped.size());
    QByteArray body;
    if (!Post(request, wrapped, body, onError)) {
        MatDiagnostic(failure);
        return QByteArray();
    }
    return body;
}

QByteArray MatNetworkRequest::RequestPrice(const QByteArray& json, const ErrorCallback& onError)
{
    return PostJson("web-api/pricing/model", json, true, onError, "Could not request price");
}

QByteArray MatNetworkRequest::RequestCartItem(const QByteArray& json, const ErrorCallback& onError)
{
    return PostPart("web-api/cartitems/register", json, false, onError, "Could not request a cart item");
}

QByteArray MatNetworkRequest::RequestCart(const QByteArray& json, const ErrorCallback& onError)
{
    return PostJson("web-api/cart/post", json, false, onError, "Could not request a cart");
}

QByteArray MatNetworkRequest::RequestCartCheckout(const QByteArray& json, const ErrorCallback& onError)
{
    return PostPart("web-api/order/post", json, true, onError, "Could not request cart checkout");
}

QByteArray MatNetworkRequest::UploadModel(const QString& fileName, const QByteArray& fileBytes, int units,
                                          const ErrorCallback& onError)
{
    QNetworkRequest request =
        ServiceRequest(QStringLiteral("web-api/tool/") + MatServiceConfig::Read().toolId + QStringLiteral("/model"));
    const QByteArray wrapped = MakeFilePartBody(fileName, fileBytes, units);
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "multipart/form-data; boundary=" + Boundary());
    request.setHeader(QNetworkRequest::ContentLengthHeader, wrapped.size());
    QByteArray body;
    if (!Post(request, wrapped, body, onError)) {
        MatDiagnostic("Could not post data");
        return QByteArray();
    }
    return body;
}

bool MatNetworkRequest::Get(const QNetworkRequest& request, QByteArray& body, const ErrorCallback& onError)
{
    return Exchange(request, nullptr, body, onError);
}

bool MatNetworkRequest::Post(const QNetworkRequest& request, const QByteArray& sent, QByteArray& body,
                             const ErrorCallback& onError)
{
    return Exchange(request, &sent, body, onError);
}

bool MatNetworkRequest::Exchange(const QNetworkRequest& request, const QByteArray* sent, QByteArray& body,
                                 const ErrorCallback& onError)
{
    body.clear();
    if (t_waitingForReply) {
        MatDiagnostic("Print-service request refused: this thread is already waiting for one");
        return false;
    }
    if (!IsAllowedServiceAddress(request.url())) {
        // The address is configuration; naming it is harmless, the access
        // code travels in a header and is never part of it.
        MatDiagnostic("Print-service request refused: the address is not an https or loopback address");
        if (onError)
            onError(QNetworkReply::ProtocolUnknownError, QStringLiteral("The print service address is not set up"));
        return false;
    }

    // A worker thread of our own has no event dispatcher until an event
    // loop asks for one; the manager's timers need it from the start.
    { QEventLoop dispatcherFirst; }
    QNetworkReply::NetworkError code = QNetworkReply::NoError;
    QString text;
    {
        // One exchange at a time, the manager's making and end included:
        // the network access managers of a process share Qt's state of
        // them.
        std::lock_guard<std::mutex> lock(m_mutex);
        QNetworkAccessManager manager;
        t_waitingForReply = true;
        QNetworkReply* reply = sent ? manager.post(request, *sent) : manager.get(request);
        WaitForReply(manager, *reply);
        t_waitingForReply = false;
        body = reply->readAll();
        code = reply->error();
        text = reply->errorString();
        // An unfinished reply (the time limit ended the wait) is aborted
        // here rather than left to its manager.
        reply->disconnect();
        delete reply;
    }

    if (code != QNetworkReply::NoError || body.isEmpty()) {
        body.clear();
        if (onError)
            onError(code, text);
        return false;
    }
    return true;
}

void MatNetworkRequest::WaitForReply(QNetworkAccessManager& manager, QNetworkReply& reply)
{
    ShowProgressLater();
    LogHub::Progress(0.0f, kProgressText);

    QEventLoop loop;
    m_throttle.Restart();
    connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    connect(&reply, &QNetworkReply::errorOccurred, &loop, &QEventLoop::quit);
    connect(&reply, &QNetworkReply::uploadProgress, this, &MatNetworkRequest::UploadProgress);
    connect(&reply, &QNetworkReply::downloadProgress, this, &MatNetworkRequest::DownloadProgress);
    QTimer::singleShot(m_replyTimeLimitMs.load(), &loop, &QEventLoop::quit);
    if (!reply.isFinished())
        loop.exec();

    CloseProgressLater();
}

void MatNetworkRequest::UploadProgress(qint64 bytesSent, qint64 bytesTotal)
{
    if (!m_throttle.TakeDue())
        return;
    if (bytesSent < bytesTotal)
        LogHub::Progress(static_cast<float>(bytesSent) / static_cast<float>(bytesTotal), "Uploading");
    else
        LogHub::Progress(1.0f, "Waiting");
}

void MatNetworkRequest::DownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (!m_throttle.TakeDue())
        return;
    // A total the reply does not know (0 or -1) gives a fraction outside
    // 0..1, which the progress bars clamp.
    LogHub::Progress(static_cast<float>(bytesReceived) / static_cast<float>(bytesTotal), "Downloading");
}

void MatNetworkRequest::ShowProgressLater()
{
    vexathread::PostCall(this, [this] {
        if (!m_progress)
            m_progress = vprogress::MakeDisplay();
        m_progress->Show(QString::fromLatin1(kProgressText), QString::fromLatin1(kProgressText), false, 0, 100);
    });
}

void MatNetworkRequest::CloseProgressLater()
{
    vexathread::PostCall(this, [this] {
        // The holder closes what it shows when it goes; none is left for the
        // end of the program, after the status bar is gone.
        m_progress.reset();
    });
}
