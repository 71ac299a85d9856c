#pragma once

#include "Module/Cloud/Common/MultiPart/IDataProvider.h"
#include "Module/Cloud/Common/ProxyFailure.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <mutex>

namespace multipart {

namespace internal {
class MultiPartUploaderPrivate;
}

struct UploadConfig
{
    QVector<std::shared_ptr<IDataProvider>> dataProviders; // in the order the body lists them
    QString jsonBody;                                      // the initial POST's JSON:API document
    QString authToken;
    QString authScheme;                                    // empty sends "JWT"
    QString userAgent = QStringLiteral("OBQT_APP_iOS/2.0");
    int maxConcurrentChunks = 4;
    int maxConcurrentCompletes = 4;
    bool verboseLogging = false;                           // dumps (tokens and signatures masked)
};

struct UploadResult
{
    bool success = false;
    bool cancelled = false;   // never together with success
    QString uploadId;         // on a failure or a cancel too, once the initial request created it
    QString errorMessage;     // empty on success and on cancellation
    // When the application proxy stopped the failing request: how, and the
    // proxy as it may be shown (Proxy::FailureMessage words both).
    Proxy::Failure proxyFailure = Proxy::Failure::none;
    QString proxyName;
};

// Sends files to the cloud file store in server-chosen parts through signed
// URLs: one initial POST, the part PUTs (at most maxConcurrentChunks at once),
// then one complete POST per file once every part of every file is stored.
// Failed requests are sent again after 1, 2, 4 ... 32 s plus jitter (7 sends
// at most; a 404 never). Every request gives up after 60 s without progress,
// and a cancellation acts within 100 ms even while all requests stall.
// Every request, the parts too, goes through the application proxy.
class MultiPartUploader
{
public:
    using LogCallback = std::function<void(const QString&)>;
    using ReplyFilter = std::function<QByteArray(const QByteArray&)>;
    using ProgressCallback = std::function<void(int done, int total, double fraction)>;
    using RetryCallback = std::function<void()>;
    using CreatedCallback = std::function<void(const QString& uploadId)>;

    MultiPartUploader();
    ~MultiPartUploader();
    MultiPartUploader(const MultiPartUploader&) = delete;
    MultiPartUploader& operator=(const MultiPartUploader&) = delete;

    // Set before Upload; the callbacks run on the upload thread.
    void SetLogCallback(LogCallback callback);
    void SetReplyFilter(ReplyFilter filter);
    void SetProgressCallback(ProgressCallback callback);
    void SetRetryCallback(RetryCallback callback);
    // Told the upload id as soon as the initial request's answer names it:
    // from then on the cloud holds a model, whatever becomes of its files.
    void SetCreatedCallback(CreatedCallback callback);

    // Blocks until the upload has ended. A second Upload while one runs is
    // refused with an error.
    UploadResult Upload(const UploadConfig& config);
    // Any thread; does nothing when no upload runs.
    void Cancel();

    // The unit of the retry delays (1000 ms); tests shorten it.
    void SetRetryDelayUnit(int milliseconds);

private:
    LogCallback m_log;
    ReplyFilter m_replyFilter;
    ProgressCallback m_progress;
    RetryCallback m_retry;
    CreatedCallback m_created;
    int m_retryDelayUnitMs = 1000;
    std::mutex m_mutex;
    internal::MultiPartUploaderPrivate* m_running = nullptr;
};

} // namespace multipart
