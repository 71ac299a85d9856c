#pragma once

#include "Module/Cloud/Common/NetworkManager.h"
#include "Module/Cloud/Common/VexaNetworkReply.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace GoogleCloudAPI {

struct UploaderConfig
{
    qint64 requestTimeoutMs = 15000;
    qint64 maxAttempts = 6;
    qint64 maxDelayMs = 32000;
    bool exponential = true;
};

// Each may be empty; userData is the one given to Upload.
struct FileCallbacks
{
    std::function<void(double fraction, void* userData)> progress;
    std::function<void(void* userData)> stalled;
    std::function<void(void* userData)> retry;
};

enum UploadStage : int
{
    kStageIdle = 0,
    kStageQuery = 1,
    kStageData = 2,
};

enum UploadCode : int
{
    kUploadDone = 0,
    kUploadTransferFailed = 1,
    kUploadCanceled = 2,
    kUploadOtherError = 3,
};

struct ResumableUploaderResult
{
    int stage = kStageIdle;
    std::shared_ptr<VexaNetworkReply> reply;
    int code = kUploadOtherError;
};

// What the service holds of a session after an offset query.
enum class UploadStatusKind
{
    Resume,   // go on from the offset
    Complete, // the object is stored
    Failed,
};

// Reads an offset query's answer: 200/201 complete; 308 resumes after the
// last byte its "Range" value names (from 0 without one); anything else,
// or a value that does not read as "bytes=<first>-<last>", fails.
std::pair<UploadStatusKind, qint64> ParseUploadStatus(const std::shared_ptr<VexaNetworkReply>& reply);

// Exponential back-off with jitter between the attempts of one upload. A
// stopped state wakes its wait at once and allows no further attempt.
class RetryState
{
public:
    void Reset(const UploaderConfig& config);
    void Stop();
    // Waits the next delay; true when another attempt may be made.
    bool NextAttempt();
    // The delay before attempt number `attempt` (counted from 0).
    qint64 CalculateDelay(qint64 attempt) const;
    qint64 Attempt() const;

private:
    qint64 m_maxAttempts = 0;
    qint64 m_maxDelayMs = 0;
    bool m_exponential = true;
    qint64 m_attempt = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = true;
};

// Sends one in-memory file to one resumable upload session: asks how much
// the service holds, sends the rest in one request, and retries with
// back-off. Upload blocks its thread; Cancel may come from any thread.
class ResumableFileUploader
{
public:
    explicit ResumableFileUploader(std::shared_ptr<network::NetworkManager> manager);
    ResumableFileUploader();
    ~ResumableFileUploader();
    ResumableFileUploader(const ResumableFileUploader&) = delete;
    ResumableFileUploader& operator=(const ResumableFileUploader&) = delete;

    // A flag of the owner that cancels this upload as well (a multi-file
    // upload's Cancel that may come before this file's Upload starts).
    void SetCancelSource(const std::atomic<bool>* ownerCanceled) { m_ownerCanceled = ownerCanceled; }

    ResumableUploaderResult Upload(const QString& uploadUrl, const QByteArray& data, const UploaderConfig& config,
                                   const FileCallbacks* callbacks, void* userData);
    // Only the offset query, with its retries.
    std::pair<UploadStatusKind, qint64> QueryUploadStatus(const QString& uploadUrl, const UploaderConfig& config);
    void Cancel();

private:
    bool IsCanceled() const;
    void StartQuery(const QString& uploadUrl);
    void StartData(const QString& uploadUrl, const QByteArray& data, qint64 offset);
    void Track(network::TrackerHandle tracker);
    void WaitForReply(const UploaderConfig& config);
    bool ShouldRetry(int stage);
    int ResultCode() const;

    std::shared_ptr<network::NetworkManager> m_manager;
    std::unique_ptr<RetryState> m_retry = std::make_unique<RetryState>();
    const FileCallbacks* m_callbacks = nullptr;
    void* m_userData = nullptr;
    std::mutex m_trackerMutex; // guards m_tracker against Cancel
    network::TrackerHandle m_tracker;
    std::shared_ptr<VexaNetworkReply> m_lastReply;
    std::atomic<int> m_stage{kStageIdle};
    int m_code = kUploadOtherError;
    std::atomic<bool> m_canceled{false};
    const std::atomic<bool>* m_ownerCanceled = nullptr;
    double m_progress = 0.0;
    qint64 m_dataSize = 0;
    qint64 m_dataOffset = 0;
};

} // namespace GoogleCloudAPI
