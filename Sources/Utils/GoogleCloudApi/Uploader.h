#pragma once

#include "Module/Cloud/Common/VexaNetworkReply.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "Sources/Utils/GoogleCloudApi/UploadReply.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace googleCloudApi {

enum UploadMode : int
{
    kSimpleUpload = 0,
    kResumableUpload = 1,
};

// One upload: created by the starting operation, owned by whoever runs it.
struct UploadTask
{
    int mode = kSimpleUpload;
    int contentKind = 1;
    QString uri;
    bool isPublic = false;
    const QByteArray* data = nullptr; // the caller's; alive and unchanged until the reply ends
    std::shared_ptr<UploadReply> reply;
};

enum ChunkStateValue : int
{
    kChunkRetryable = 0,
    kChunkFinal = 1,
    kChunkUndecided = 2,
    kChunkIncomplete = 3,
    kChunkComplete = 4,
};

// The outcome of one request of the resumable protocol.
struct ChunkState
{
    int state = kChunkUndecided;
    qint64 nextStartByte = -1; // first byte the service has not committed
    VexaNetworkStatus status;
};

// Writes in-memory buffers to storage objects at upload URIs the cloud API
// issued, with the storage service's simple upload (one checked PUT) or its
// resumable upload (25 MiB Content-Range chunks, re-synchronised through
// status queries after any doubt). Operations are called from one
// controlling thread; the asynchronous forms run each upload on a thread of
// its own. URIs are used exactly as given and logged without their query.
class Uploader
{
public:
    static constexpr qint64 kChunkSize = 26214400; // 25 MiB
    static constexpr int kRequestTimeoutMs = 40000;
    static constexpr int kMaxRetryableFailures = 5;

    Uploader() = default;
    ~Uploader();
    Uploader(const Uploader&) = delete;
    Uploader& operator=(const Uploader&) = delete;

    std::shared_ptr<UploadReply> ResumableUploadAsync(const QString& uri, const QByteArray* data, int contentKind,
                                                      bool isPublic);
    std::shared_ptr<UploadReply> SimpleUploadAsync(const QString& uri, const QByteArray* data, int contentKind,
                                                   bool isPublic);
    // Run on the caller's thread; the reply is finished on return.
    std::shared_ptr<UploadReply> ResumableUpload(const QString& uri, const QByteArray* data, int contentKind,
                                                 bool isPublic);
    std::shared_ptr<UploadReply> SimpleUpload(const QString& uri, const QByteArray* data, int contentKind,
                                              bool isPublic);

    // Joins every worker thread started since the last wait.
    void WaitForThreads();
    // Asks every running upload to stop and waits for their threads. A
    // running request or pause is not interrupted.
    void Cancel();
    bool IsCancelled() const { return m_cancelled.load(); }

    // The Content-Type of a simple upload's content kind; empty for none.
    static QByteArray ContentTypeOf(int contentKind);
    // The URI as logged and reported: without its query.
    static QString LoggableUri(const QString& uri);
    static QNetworkRequest MakeSimpleRequest(const UploadTask& task);
    // The last byte named by the answer's header called exactly "Range"
    // whose value splits at "-" into two parts ("bytes=0-99" gives 99);
    // false when there is none that reads.
    static bool ReadCommittedRange(const VexaNetworkReply& reply, qint64* lastByte);
    // The "name" of a stored object's JSON answer; empty when it has none.
    static QString ReadUploadedName(const VexaNetworkReply& reply);

private:
    std::unique_ptr<UploadTask> MakeTask(int mode, const QString& uri, const QByteArray* data, int contentKind,
                                         bool isPublic);
    std::shared_ptr<UploadReply> StartAsync(std::unique_ptr<UploadTask> task);
    void RunTask(std::unique_ptr<UploadTask> task);

    void SimpleUploadImpl(UploadTask& task);
    bool SendSimpleUpload(UploadTask& task, const QNetworkRequest& request);
    void ResumableUploadImpl(UploadTask& task);
    ChunkState UploadChunk(UploadTask& task, qint64 start, qint64 size);
    ChunkState GetUploadProgress(UploadTask& task);

    void LogSimpleUploadFailure(const VexaNetworkStatus& status, const UploadTask* task, int attempt);
    void SentryLogError(const VexaNetworkStatus& status, const UploadTask* task, int attempt);

    std::atomic<bool> m_cancelled{false};
    std::vector<std::thread> m_threads;
};

} // namespace googleCloudApi
