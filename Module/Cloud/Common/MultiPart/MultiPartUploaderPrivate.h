#pragma once

#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"
#include "Module/Cloud/Common/MultiPart/MultiPartUploader.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

namespace multipart {
namespace internal {

class PartLane;
class SessionTickets;
class UploadCookies;

struct ChunkState
{
    int partIndex = 0;
    // The file's bytes the part's request points into, held while it flies.
    QByteArray source;
    qint64 nextAttempt = 0;
    int attempts = 0;
    bool inFlight = false;
    bool done = false;
};

struct PartETag
{
    QString etag;
    int partNumber = 0;
};

struct FileState
{
    int partCount = 0;
    QVector<ChunkState> chunks;
    QVector<PartETag> etags;
    int fileIndex = 0;
    qint64 nextCompleteAttempt = 0;
    int completeAttempts = 0;
    bool completeInFlight = false;
    bool completed = false;
};

// One upload's worker; it lives on the upload thread from StartUpload until
// it finishes, then moves back to the thread that called Upload.
class MultiPartUploaderPrivate : public QObject
{
    Q_OBJECT
public:
    MultiPartUploaderPrivate();
    ~MultiPartUploaderPrivate() override;

    UploadConfig config;
    UploadResult result;
    MultiPartUploader::LogCallback log;
    MultiPartUploader::ReplyFilter replyFilter;
    MultiPartUploader::ProgressCallback progress;
    MultiPartUploader::RetryCallback retry;
    int retryDelayUnitMs = 1000;
    QThread* ownerThread = nullptr;
    std::atomic<bool> cancelRequested{false};

    // The first failing check's text, empty when the config is usable.
    static QString CheckConfig(const UploadConfig& config);

signals:
    void UploadFinished();

public slots:
    void StartUpload();
    // Queued by Cancel, so that the end does not wait for the next poll.
    void OnCancelRequested();

private:
    void OnInitialReply(const HttpResponse& reply);
    bool CheckInitialReply(const HttpResponse& reply);
    void PumpChunks();
    void OnChunkReply(int partIndex, int fileIndex, int partNumber, const HttpResponse& reply);
    void PumpCompletes();
    void OnCompleteReply(int fileIndex, const HttpResponse& reply);

    // The create and completion requests, on the upload's own connection
    // (the API lane), with the cookies the earlier answers set.
    void Send(const HttpRequest& request, std::function<void(HttpResponse)> onReply);
    // A part's PUT on the lane with the fewest in flight.
    void SendPart(const HttpRequest& request, std::function<void(HttpResponse)> onReply);
    // The answer to a request no lane would carry, from the event loop.
    void AnswerRefused(const HttpRequest& request, std::function<void(HttpResponse)> onReply);
    void StopLanes();
    void EndCancelled();
    void Fail(const QString& text);
    // The failure of a request whose reply ended the upload.
    void Fail(const QString& text, const HttpResponse& reply);
    void Succeed();
    void Finish();
    void Log(const QString& line);
    void ReportProgress();
    void Retried();
    qint64 RetryDelay(int attempts) const;
    QString FailureText(const QString& head, const HttpResponse& reply, bool attemptsExpired) const;
    QHash<QString, QString> Headers() const;

    // Made as the upload starts and ended with it: an empty API lane means
    // the upload has ended.
    std::shared_ptr<SessionTickets> m_tickets;
    std::unique_ptr<PartLane> m_apiLane;
    std::unique_ptr<UploadCookies> m_cookies;
    std::vector<std::unique_ptr<PartLane>> m_lanes;
    QTimer* m_cancelWatch = nullptr;
    QString m_resourceId;
    QVector<FileInstructions> m_instructions;
    QVector<FileState> m_files;
    int m_initialAttempts = 0;
    int m_chunksInFlight = 0;
    int m_completesInFlight = 0;
    int m_filesCompleted = 0;
    int m_unitsDone = 0;
    int m_unitsTotal = 0;
    bool m_finished = false;
    bool m_started = false;
};

} // namespace internal
} // namespace multipart
