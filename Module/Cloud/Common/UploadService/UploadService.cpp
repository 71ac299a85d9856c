/*
 * Carries the steps that the uploads, exports and model requests share: resetting state, probing
 * the connection, retrying a call and reporting errors and progress. An API call goes through
 * SendRequest into RetryUnlessCancelled and the base's waiting retry, and the caller turns a bad
 * status into the last error with HandleErrorReply. m_stateLock guards the model id, status text
 * and last error, while m_uploaderLock guards the storage uploader, so a cancel can come from
 * another thread. The atomic m_cancelled ties them together: a cancel raises it, requests and
 * transfers test it, and ResetState lowers it before a new operation.
 */
#include "Module/Cloud/Common/UploadService/UploadService.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/ConnectionChecks/ProbeFailureText.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"
#include "Module/Cloud/Common/UploadService/UploadDocuments.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Sources/Utils/GoogleCloudApi/Uploader.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QEventLoop>
#include <QMetaType>

namespace {

// A status no retry repeats, handed to the retry loop when the cancel flag
// is seen between attempts; it never leaves the service.
VexaNetworkStatus CancelSentinel()
{
    return VexaNetworkStatus(QVariant(499), QStringLiteral("Uploading has been cancelled"), 0);
}

} // namespace

UploadService::UploadService() : m_uploader(std::make_unique<googleCloudApi::Uploader>())
{
    // A queued connection stores a signal's arguments by meta type, and UpServiceStatus carries
    // this enum.
    qRegisterMetaType<UploadService::ProgressStatus>("ProgressStatus");
    qRegisterMetaType<UploadService::FileStatus>("FileStatus");
}

UploadService::~UploadService()
{
    m_user.reset();
    // The guard is released at the end of this body, before the members, the mutex among them, are
    // destroyed.
    std::lock_guard<std::mutex> lock(m_uploaderLock);
    m_uploader->Cancel();
    m_uploader.reset();
}

void UploadService::SetUserInfo(SharedUserInfo user)
{
    // Neither mutex covers m_user, so set it while no operation is reading it.
    m_user = std::move(user);
}

orbqApi::OrbError UploadService::GetLastError() const
{
    // The returned copy is made before the guard is released, so a writer in another thread cannot
    // change it halfway.
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_lastError;
}

QString UploadService::GetModelId() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_modelId;
}

QString UploadService::GetStatusText() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_statusText;
}

void UploadService::SetStatusText(const QString& text)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_statusText = text;
}

void UploadService::SetModelId(const QString& id)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_modelId = id;
}

void UploadService::SetLastError(const orbqApi::OrbError& error)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_lastError = error;
}

QString UploadService::UserId() const
{
    return m_user ? m_user->id : QString();
}

void UploadService::CancelUpload()
{
    LogHub::LogCString("UploadService >> CancelUpload", false);
    // The flag goes up before anything is stopped. An attempt ended by the steps below then finds
    // it set, and so does a transfer that gets m_uploaderLock only after the Cancel here.
    m_cancelled = true;
    // The Stop() declared in this class hides the base's overload that takes a text, so the call
    // has to be qualified.
    NetworkServiceBase::Stop(QStringLiteral("Uploading has been cancelled"));
    {
        std::lock_guard<std::mutex> lock(m_uploaderLock);
        m_uploader->Cancel();
    }
    Resume();
    LogHub::LogCString("UploadService << CancelUpload", false);
}

// Unlike CancelUpload, this leaves the base's retry state alone: a retry loop under way learns of
// the stop from the flag, at its next attempt.
void UploadService::Stop()
{
    m_cancelled = true;
    std::lock_guard<std::mutex> lock(m_uploaderLock);
    m_uploader->Cancel();
}

void UploadService::ResetState()
{
    SetLastError(orbqApi::OrbError());
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_modelId.clear();
        m_statusText.clear();
    }
    {
        // Held for the whole wait, so no transfer can start until the earlier threads have ended.
        std::lock_guard<std::mutex> lock(m_uploaderLock);
        m_uploader->WaitForThreads();
    }
    // Lowered last. A cancel counts from here on; one raised before this line is forgotten.
    m_cancelled = false;
}

bool UploadService::ProbeConnection()
{
    VexaNetworkStatus status;
    // With a silent site this blocks for about 6.6 s: time limits of 1000, 2000 and 3000 ms plus
    // two pauses of 300 ms. A network error ends it at that attempt. Export, UploadPreview and
    // UploadBuffer go on whatever the result, so a failed probe there only leaves its text in the
    // log.
    const bool reached = VexaNetworkManager::CheckSpecConnection(status, 1000, 3);
    if (!reached) {
        QString text = NetworkCheck::ProbeFailureText(CloudEndpoints::Current().probeSite, status);
        if (!status.Reason().isEmpty())
            text += QLatin1Char('\n') + status.Reason();
        LogHub::LogCString("Possible Internet connection problems", false);
        LogHub::Log(text, false);
    }
    return reached;
}

void UploadService::HandleErrorReply(const QByteArray& body, const VexaNetworkStatus& status)
{
    SetLastError(cloud::MakeLastError(body, status));
}

// Sends a failure that has no server reply down the same path as a failed request: empty body,
// code 0 and the reason as text.
void UploadService::RecordLocalError(const QString& reason, int networkError)
{
    HandleErrorReply(QByteArray(), VexaNetworkStatus(QVariant(0), reason, networkError));
}

VexaNetworkStatus UploadService::CancelledStatus() const
{
    return VexaNetworkStatus(QVariant(), QStringLiteral("Uploading has been cancelled"), 0);
}

void UploadService::SetTransferRetryLimit(int limitMs)
{
    m_transferRetryLimitMs = limitMs;
}

// The flag is tested before the loop, before each attempt and after the loop. A cancel that
// arrives during an attempt that succeeds therefore still gives the cancelled status.
VexaNetworkStatus UploadService::RetryUnlessCancelled(const Request& request, int attemptsBeforeWaiting,
                                                      int waitLimitMs)
{
    if (m_cancelled)
        return CancelledStatus();
    const VexaNetworkStatus status = RetryWithWaiting(
        [this, &request] { return m_cancelled ? CancelSentinel() : request(); }, false, attemptsBeforeWaiting, waitLimitMs);
    // The base's stop mark lasts only while CancelUpload runs, and any other
    // service's new waiting loop clears the retry manager's: the flag decides.
    if (m_cancelled)
        return CancelledStatus();
    return status;
}

VexaNetworkStatus UploadService::SendRequest(const ApiCall& call, QByteArray& reply, int attemptsBeforeWaiting)
{
    // Only clears the old error. A failed status is returned unrecorded, and the caller has to
    // pass it to HandleErrorReply.
    SetLastError(orbqApi::OrbError());
    QString token;
    QString tokenType;
    // Read once, so each attempt of this request uses the same credentials.
    if (m_user) {
        token = m_user->jwt;
        tokenType = m_user->tokenType;
    }
    return RetryUnlessCancelled(
        [&] {
            // Drops the body of the previous attempt, so the caller does not read a failed try's
            // answer as the final one.
            reply.clear();
            return call(token, tokenType, reply);
        },
        attemptsBeforeWaiting);
}

VexaNetworkStatus UploadService::RequestModelInfo(const QString& modelId, QByteArray& reply)
{
    // The call is given the bytes by reference, so both arrays are locals that outlive the
    // blocking SendRequest.
    const QByteArray owner = UserId().toUtf8();
    const QByteArray id = modelId.toUtf8();
    return SendRequest(
        [&](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::GetModelInfo(owner, id, token, tokenType, body);
        },
        reply);
}

// The text is read at the moment of sending, so SetStatusText has to come before the Report that
// should show it.
void UploadService::Report(float progress, ProgressStatus status)
{
    emit UpServiceStatus(progress, status);
    emit UpServiceProgress(progress, GetStatusText());
}

void UploadService::onUploadProgress(float progress)
{
    // Negative values are dropped, and 0 still passes. The four slots differ only in the status
    // they report; TransferContent picks one of them by content type.
    if (progress >= 0.0f)
        Report(progress, Uploading);
}

void UploadService::onBinaryBufferUploadProgress(float progress)
{
    if (progress >= 0.0f)
        Report(progress, BinaryUploading);
}

void UploadService::onPreviewUploadProgress(float progress)
{
    if (progress >= 0.0f)
        Report(progress, PreviewUploading);
}

void UploadService::onTextureUploadProgress(float progress)
{
    if (progress >= 0.0f)
        Report(progress, TextureUploading);
}

QByteArray UploadService::MakeModelUploadDocument(const UploadContentList& list, const CloudModelParams& params)
{
    // Without the uploaddocs qualifier the name would find this very method, which would then call
    // itself.
    const QByteArray document = uploaddocs::MakeModelUploadDocument(list, params);
    if (document.isEmpty())
        RecordLocalError(uploaddocs::ContentErrorText());
    return document;
}

QByteArray UploadService::MakeExportUploadDocument(const UploadContentList& list, int format, const QString& name)
{
    const QByteArray document = uploaddocs::MakeExportUploadDocument(list, format, name);
    if (document.isEmpty())
        RecordLocalError(uploaddocs::ContentErrorText());
    return document;
}

QByteArray UploadService::MakePreviewUploadDocument(const UploadContentList& list)
{
    const QByteArray document = uploaddocs::MakePreviewUploadDocument(list);
    if (document.isEmpty())
        RecordLocalError(uploaddocs::ContentErrorText());
    return document;
}

QByteArray UploadService::MakeExportRequestBody(const QString& modelId, int format)
{
    return uploaddocs::MakeExportRequestBody(modelId, format);
}
