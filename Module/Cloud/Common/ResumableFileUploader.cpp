#include "Module/Cloud/Common/ResumableFileUploader.h"

#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/TransferLinks.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QList>
#include <QNetworkRequest>
#include <QUrl>

#include <random>

namespace GoogleCloudAPI {

namespace {

// One generator for every uploader thread, seeded once; draws serialised.
qint64 DrawJitter()
{
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard<std::mutex> lock(mutex);
    std::uniform_int_distribution<qint64> jitter(1, 999);
    return jitter(generator);
}

constexpr qint64 kRetriesThroughGoneProxy = 5;

bool RetryableHttpCode(int code)
{
    return code == 408 || code == 429 || code >= 500;
}

} // namespace

std::pair<UploadStatusKind, qint64> ParseUploadStatus(const std::shared_ptr<VexaNetworkReply>& reply)
{
    if (!reply || reply->GetStatus().NetworkError() != 0)
        return {UploadStatusKind::Failed, 0};
    const int code = reply->GetStatus().HttpCode();
    if (code == 200 || code == 201)
        return {UploadStatusKind::Complete, 0};
    if (code != 308)
        return {UploadStatusKind::Failed, 0};
    const QByteArray value = reply->GetHeader(QStringLiteral("Range")).second;
    if (value.isEmpty())
        return {UploadStatusKind::Resume, 0};
    const QList<QByteArray> parts = value.split('-');
    if (parts.size() != 2)
        return {UploadStatusKind::Failed, 0};
    QByteArray first = parts[0];
    first.replace("bytes=", "");
    bool firstOk = false;
    bool lastOk = false;
    first.toLongLong(&firstOk);
    const qint64 last = parts[1].toLongLong(&lastOk);
    if (!firstOk || !lastOk || last < -1 || last == std::numeric_limits<qint64>::max())
        return {UploadStatusKind::Failed, 0};
    return {UploadStatusKind::Resume, last + 1};
}

// ---------------------------------------------------------------- RetryState

void RetryState::Reset(const UploaderConfig& config)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_attempt = 0;
    m_stopped = false;
    m_maxAttempts = config.maxAttempts;
    m_maxDelayMs = config.maxDelayMs;
    m_exponential = config.exponential;
    m_wake.notify_all();
}

void RetryState::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_wake.notify_all();
}

qint64 RetryState::CalculateDelay(qint64 attempt) const
{
    if (!m_exponential)
        return m_maxDelayMs;
    // 2^attempt overflows long before it matters: the cap wins from 2^15 on.
    const qint64 base = attempt >= 30 ? std::numeric_limits<qint64>::max() / 4 : (qint64(1000) << attempt);
    return std::min(base + DrawJitter(), m_maxDelayMs);
}

qint64 RetryState::Attempt() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_attempt;
}

bool RetryState::NextAttempt()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    LogHub::Log(QStringLiteral("Attempts: %1 of %2").arg(m_attempt).arg(m_maxAttempts), false);
    if (m_attempt >= m_maxAttempts)
        return false;
    const qint64 delay = CalculateDelay(m_attempt);
    LogHub::Log(QStringLiteral("Attempt calculated timeout (ms): %1").arg(delay), false);
    network::BackoffClock::WaitUntilStopped(lock, m_wake, delay, [this] { return m_stopped; });
    ++m_attempt;
    return !m_stopped;
}

// ---------------------------------------------------------------- uploader

ResumableFileUploader::ResumableFileUploader(std::shared_ptr<network::NetworkManager> manager)
    : m_manager(manager ? std::move(manager) : std::make_shared<network::NetworkManager>())
{
}

ResumableFileUploader::ResumableFileUploader()
    : ResumableFileUploader(nullptr)
{
}

ResumableFileUploader::~ResumableFileUploader()
{
    m_canceled.store(true);
    m_retry->Stop();
    network::TrackerHandle tracker;
    {
        std::lock_guard<std::mutex> lock(m_trackerMutex);
        if (m_tracker)
            m_tracker->Abort();
        tracker = std::move(m_tracker);
    }
    m_lastReply.reset();
    tracker.reset();
    m_retry.reset();
}

bool ResumableFileUploader::IsCanceled() const
{
    return m_canceled.load() || (m_ownerCanceled && m_ownerCanceled->load());
}

void ResumableFileUploader::Cancel()
{
    m_canceled.store(true);
    m_retry->Stop();
    std::lock_guard<std::mutex> lock(m_trackerMutex);
    if (m_tracker)
        m_tracker->Abort();
}

void ResumableFileUploader::Track(network::TrackerHandle tracker)
{
    network::NetworkRequestTrackerCallbacks callbacks;
    callbacks.userData = this;
    callbacks.onUploadProgress = [](void* self, qint64 sent, qint64 total) {
        auto* uploader = static_cast<ResumableFileUploader*>(self);
        if (uploader->m_stage.load() != kStageData || total == 0)
            return;
        // The file's fraction: the part the service held before plus this
        // request's share of the rest.
        const qint64 size = uploader->m_dataSize;
        const qint64 offset = uploader->m_dataOffset;
        const double fraction = size > 0 ? double(offset + sent) / double(size) : double(sent) / double(total);
        uploader->m_progress = fraction;
        if (uploader->m_callbacks && uploader->m_callbacks->progress)
            uploader->m_callbacks->progress(fraction, uploader->m_userData);
    };
    callbacks.onWatchdogExpired = [](void* self) {
        auto* uploader = static_cast<ResumableFileUploader*>(self);
        if (uploader->m_callbacks && uploader->m_callbacks->stalled)
            uploader->m_callbacks->stalled(uploader->m_userData);
    };
    tracker->SetCallbacks(callbacks);

    network::TrackerHandle previous;
    {
        std::lock_guard<std::mutex> lock(m_trackerMutex);
        previous = std::move(m_tracker);
        m_tracker = std::move(tracker);
        // A Cancel between the check before the request and here still stops it.
        if (IsCanceled())
            m_tracker->Abort();
    }
}

void ResumableFileUploader::StartQuery(const QString& uploadUrl)
{
    QNetworkRequest request{QUrl(uploadUrl)};
    request.setHeader(QNetworkRequest::ContentLengthHeader, QByteArrayLiteral("0"));
    request.setRawHeader("Content-Range", "bytes */*");
    Track(m_manager->Put(request, QByteArray()));
}

void ResumableFileUploader::StartData(const QString& uploadUrl, const QByteArray& data, qint64 offset)
{
    const qint64 size = data.size();
    QNetworkRequest request{QUrl(uploadUrl)};
    request.setRawHeader("Content-Range",
                         QStringLiteral("bytes %1-%2/%3").arg(offset).arg(size - 1).arg(size).toLatin1());
    Track(m_manager->Put(request, data.mid(static_cast<int>(offset))));
}

void ResumableFileUploader::WaitForReply(const UploaderConfig& config)
{
    if (!m_tracker) {
        m_lastReply.reset();
        return;
    }
    m_tracker->SetTransferTimeout(config.requestTimeoutMs);
    m_tracker->SetAbortOnWatchdog(true);
    std::shared_ptr<VexaNetworkReply> reply = m_tracker->GetReply(config.requestTimeoutMs);
    while (m_tracker->IsRunning())
        reply = m_tracker->GetReply(config.requestTimeoutMs);
    m_lastReply = reply ? reply : m_tracker->GetReply(0);
}

bool ResumableFileUploader::ShouldRetry(int stage)
{
    if (stage == kStageIdle || !m_tracker || IsCanceled())
        return false;
    const int status = m_tracker->GetStatus();
    const std::shared_ptr<VexaNetworkReply> reply = m_tracker->GetReply(0);
    const int httpCode = reply ? reply->GetStatus().HttpCode() : 0;
    LogHub::LogCString(">>> Checking retry state", false);
    LogHub::Log(QStringLiteral("\tTrack State: %1").arg(status), false);
    LogHub::Log(QStringLiteral("\tUploader State: %1").arg(stage), false);
    LogHub::Log(QStringLiteral("\tReply HTTP Status Code: %1").arg(httpCode), false);
    LogHub::LogCString("<<< Checking retry state", false);

    if (status == network::kTrackerAborted)
        return false;
    // A proxy that refuses the way answers every try alike; one that has
    // gone is waited for only so long that the operator is told within a
    // minute (the waits of 1 + 2 + 4 + 8 + 16 s and their jitter).
    if (reply && reply->GetStatus().IsProxyRefusal())
        return false;
    if (reply && reply->GetStatus().ProxyFailure() == Proxy::Failure::gone &&
        m_retry->Attempt() >= kRetriesThroughGoneProxy)
        return false;
    // An answer with an HTTP code goes by its code; a transport error or a
    // request the watchdog cut off (even after its status line) is worth
    // another try.
    if (status == network::kTrackerTimedOut || !reply || httpCode == 0)
        return true;
    switch (httpCode) {
    case 200:
    case 201:
    case 403:
    case 404:
    case 410:
        return false;
    case 308:
        return stage == kStageData;
    default:
        return RetryableHttpCode(httpCode);
    }
}

int ResumableFileUploader::ResultCode() const
{
    if (IsCanceled())
        return kUploadCanceled;
    switch (m_tracker ? m_tracker->GetStatus() : network::kTrackerNoReply) {
    case network::kTrackerFailed:
    case network::kTrackerTimedOut:
        return kUploadTransferFailed;
    case network::kTrackerFinished: {
        const int code = m_lastReply ? m_lastReply->GetStatus().HttpCode() : 0;
        return code == 200 || code == 201 ? kUploadDone : kUploadTransferFailed;
    }
    case network::kTrackerAborted:
        return kUploadCanceled;
    default:
        return kUploadOtherError;
    }
}

ResumableUploaderResult ResumableFileUploader::Upload(const QString& uploadUrl, const QByteArray& data,
                                                      const UploaderConfig& config, const FileCallbacks* callbacks,
                                                      void* userData)
{
    m_canceled.store(false);
    m_callbacks = callbacks;
    m_userData = userData;
    m_progress = 0.0;
    m_code = kUploadOtherError;
    m_dataSize = data.size();
    m_dataOffset = 0;
    m_lastReply.reset();
    m_retry->Reset(config);

    // The session address came in a reply: a "file:" one would make Qt
    // overwrite a local file, a plain-http one send the file in the clear.
    if (!cloudlinks::IsUsableLink(uploadUrl)) {
        LogHub::Log(QStringLiteral("Refused upload address: ") + cloudlinks::LoggableLink(uploadUrl), false);
        ResumableUploaderResult refused;
        refused.code = IsCanceled() ? kUploadCanceled : kUploadOtherError;
        return refused;
    }

    bool alreadyStored = false;
    for (;;) {
        if (IsCanceled())
            break;
        m_stage.store(kStageQuery);
        StartQuery(uploadUrl);
        WaitForReply(config);
        if (ShouldRetry(kStageQuery)) {
            if (callbacks && callbacks->retry)
                callbacks->retry(userData);
            if (!m_retry->NextAttempt())
                break;
            continue;
        }
        const auto [kind, offset] = ParseUploadStatus(m_lastReply);
        if (kind != UploadStatusKind::Resume || IsCanceled())
            break;

        m_stage.store(kStageData);
        // An offset past the end names bytes the file does not have.
        m_dataOffset = std::min<qint64>(offset, data.size());
        if (!data.isEmpty()) {
            m_progress = double(m_dataOffset) / double(data.size());
            if (callbacks && callbacks->progress)
                callbacks->progress(m_progress, userData);
        }
        // The service holds every byte already (a reply lost after the last
        // request): nothing is left to send, and "bytes n-(n-1)/n" is no range.
        if (!data.isEmpty() && m_dataOffset >= data.size()) {
            alreadyStored = true;
            break;
        }
        StartData(uploadUrl, data, m_dataOffset);
        WaitForReply(config);
        if (!ShouldRetry(kStageData))
            break;
        if (callbacks && callbacks->retry)
            callbacks->retry(userData);
        if (!m_retry->NextAttempt())
            break;
    }

    m_code = alreadyStored && !IsCanceled() ? kUploadDone : ResultCode();
    // Qt drops upload progress that reaches the reply after it has finished,
    // so a fast request may end with no report of its last bytes: a stored
    // file is reported whole. A file the query found complete sent nothing
    // and reports no progress.
    if (m_code == kUploadDone && m_stage.load() == kStageData && !IsCanceled() && !data.isEmpty()
        && m_progress < 1.0) {
        m_progress = 1.0;
        if (callbacks && callbacks->progress)
            callbacks->progress(m_progress, userData);
    }
    ResumableUploaderResult result;
    result.stage = m_stage.load();
    result.reply = m_lastReply;
    result.code = IsCanceled() ? kUploadCanceled : m_code;
    m_stage.store(kStageIdle);
    return result;
}

std::pair<UploadStatusKind, qint64> ResumableFileUploader::QueryUploadStatus(const QString& uploadUrl,
                                                                              const UploaderConfig& config)
{
    m_canceled.store(false);
    m_callbacks = nullptr;
    m_retry->Reset(config);
    if (!cloudlinks::IsUsableLink(uploadUrl)) {
        LogHub::Log(QStringLiteral("Refused upload address: ") + cloudlinks::LoggableLink(uploadUrl), false);
        m_lastReply.reset();
        return {UploadStatusKind::Failed, 0};
    }
    for (;;) {
        m_stage.store(kStageQuery);
        StartQuery(uploadUrl);
        WaitForReply(config);
        if (!ShouldRetry(kStageQuery) || !m_retry->NextAttempt())
            break;
    }
    m_stage.store(kStageIdle);
    return ParseUploadStatus(m_lastReply);
}

} // namespace GoogleCloudAPI
