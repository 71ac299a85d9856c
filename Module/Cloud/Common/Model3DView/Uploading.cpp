#include "Module/Cloud/Common/Model3DView/Uploading.h"

#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/MultiPart/MultiPartUploader.h"
#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Module/Cloud/Common/ResumableUploader.h"
#include "Module/Cloud/Common/TransferLinks.h"
#include "Sources/Utils/AppVersion/AppVersion.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Threads/AllowedCores.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cloud {
namespace model3dview {

namespace {

// Failures of the upload request before the waiting dialog shows.
constexpr int kAttemptsBeforeWaiting = 5;

std::atomic<int> g_defaultRetryDelayUnitMs{1000};

// One file of the multi-part upload: its bytes are read from the file
// provider each time the uploader takes a part, so no copy of the whole
// 3D View is held while it uploads.
class FileProviderData : public multipart::IDataProvider
{
public:
    explicit FileProviderData(std::shared_ptr<UploadFileProviderBase> provider) : m_provider(std::move(provider)) {}
    QByteArray GetData() override
    {
#if defined(__GLIBC__)
        // The previous part's whole-file copy has just been freed; glibc
        // would keep such blocks in its heaps, and the resident set would
        // grow toward the size of the whole upload.
        malloc_trim(0);
#endif
        return m_provider->GetData();
    }
    QString GetType() override { return m_provider->GetName(); }
    QString GetContentType() override { return m_provider->GetContentType(); }

private:
    std::shared_ptr<UploadFileProviderBase> m_provider;
};

QString MultiPartUserAgent()
{
    return QStringLiteral("OBQT-Desktop-") + QStringLiteral("WIN/") + AppVersion::String();
}

// The step's error when the proxy stopped it, on either path: the proxy
// named to the operator in the edition's language (the title), the
// technical text kept for the log, and the step's own kind, so that the
// result's report does not take it for a cloud that never answered and
// put a bare "no connection" in its place.
orbqApi::OrbError ProxyStoppedTheUpload(const QString& technical, Proxy::Failure failure, const QString& proxyName)
{
    orbqApi::OrbError error(-1, technical);
    error.SetTitle(Proxy::FailureMessage(failure, proxyName));
    return error;
}

// A storage-links request that did not end well: named as the proxy's when
// the proxy stopped it, the cloud's own error otherwise.
orbqApi::OrbError StorageLinksError(const QByteArray& body, const VexaNetworkStatus& status)
{
    if (status.ProxyFailure() != Proxy::Failure::none)
        return ProxyStoppedTheUpload(status.ToString(), status.ProxyFailure(), status.ProxyName());
    return MakeErrorFromReply(body, status);
}

} // namespace

StorageLinks ReadStorageLinks(const QByteArray& body, size_t fileCount)
{
    StorageLinks result;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(UncompressReply(body), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return result;
    const QJsonValue data = document.object().value(QStringLiteral("data"));
    if (!data.isObject())
        return result;
    result.id = data.toObject().value(QStringLiteral("id")).toString();
    for (const QJsonValue& link : data.toObject().value(QStringLiteral("links")).toArray())
        result.links.push_back(link.toString());
    result.valid = !result.id.isEmpty() && result.links.size() == fileCount && fileCount > 0;
    for (const QString& link : result.links) {
        if (cloudlinks::IsUsableLink(link))
            continue;
        LogHub::Log(QStringLiteral("Refused storage link: ") + cloudlinks::LoggableLink(link), false);
        result.valid = false;
    }
    return result;
}

UploadPath EditionUploadPath()
{
    return IsRegionalEdition() ? UploadPath::multiPart : UploadPath::storageLinks;
}

// The dialog may hold the observer while it tells it, after the stage has
// unregistered it: the stage detaches itself first, and a cancel reaches it
// only while it is attached.
class Uploading::UploadCancelObserver : public IWaitingConnectionInteractorObserver
{
public:
    explicit UploadCancelObserver(Uploading* owner) : m_owner(owner) {}
    void OnCanceled() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_owner)
            m_owner->CancelMultiPart();
    }
    void Detach()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_owner = nullptr;
    }

private:
    std::mutex m_mutex;
    Uploading* m_owner;
};

void Uploading::SetDefaultRetryDelayUnit(int milliseconds)
{
    g_defaultRetryDelayUnitMs = std::max(1, milliseconds);
}

Uploading::Uploading(UploadPath path)
    : m_path(path)
    , m_retryDelayUnitMs(g_defaultRetryDelayUnitMs.load())
    , m_observer(std::make_shared<UploadCancelObserver>(this))
{
    CloudWaitingDialog::RegisterCancelObserver(m_observer);
    GoogleCloudAPI::UploaderConfig config;
    config.requestTimeoutMs = 15000;
    config.maxAttempts = 6;
    config.maxDelayMs = 32000;
    config.exponential = true;
    const int workers = std::max(vexathread::AllowedCores() - 2, 1);
    m_resumable = std::make_unique<GoogleCloudAPI::ResumableUploader>(unsigned(workers), config);
}

Uploading::~Uploading()
{
    CloudWaitingDialog::UnregisterCancelObserver(m_observer);
    m_observer->Detach();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_multiPart.reset();
    }
    m_resumable.reset();
}

void Uploading::CancelMultiPart()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_multiPart)
        m_multiPart->Cancel();
}

void Uploading::Cancel()
{
    CancelMultiPart();
    m_resumable->Cancel();
}

void Uploading::Upload(StepResult& result, const UploadingInput& input, bool resumable)
{
    result = StepResult();
    if (input.fileProviders.empty() || !input.user) {
        result.code = UploadingInvalidInputs;
        return;
    }
    if (m_path == UploadPath::multiPart)
        UploadMultiPart(result, input, resumable);
    else
        UploadToStorageLinks(result, input, resumable);
}

void Uploading::UploadMultiPart(StepResult& result, const UploadingInput& input, bool resumable)
{
    multipart::UploadConfig config;
    for (const auto& provider : input.fileProviders)
        config.dataProviders.append(std::make_shared<FileProviderData>(provider));
    config.jsonBody = QString::fromUtf8(MakeUploadRequestBody(input, resumable, kMultiPartSize));
    config.authToken = input.user->jwt;
    config.authScheme = input.user->tokenType;
    config.userAgent = MultiPartUserAgent();
    config.maxConcurrentChunks = 4;
    config.maxConcurrentCompletes = 4;
    config.verboseLogging = false;

    multipart::MultiPartUploader* uploader = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_multiPart = std::make_unique<multipart::MultiPartUploader>();
        uploader = m_multiPart.get();
    }
    const auto progress = input.progress;
    uploader->SetProgressCallback([progress](int, int, double fraction) {
        if (!progress)
            return;
        CloudWaitingDialog::Hide();
        progress(fraction);
    });
    uploader->SetRetryCallback([] { CloudWaitingDialog::Show(); });
    uploader->SetRetryDelayUnit(m_retryDelayUnitMs);

    // The uploader is replaced only here, on this thread, so the pointer
    // stays valid while it runs; the dialog's cancel reaches it under the
    // mutex.
    const multipart::UploadResult outcome = uploader->Upload(config);
    // The id names the model the cloud created, whether or not every file
    // reached it: the pipeline removes a model left incomplete.
    result.value = outcome.uploadId;
    // The multi-part uploader names the model only once it has ended.
    if (input.modelCreated && !outcome.uploadId.isEmpty())
        input.modelCreated(outcome.uploadId);
    if (outcome.success) {
        result.code = UploadingOk;
    } else if (outcome.cancelled) {
        result.code = UploadingUserCanceled;
    } else {
        result.code = UploadingFailed;
        const QString technical = QStringLiteral("Uploading failed\n") + QStringLiteral("Upload id: ") +
                                  outcome.uploadId + QStringLiteral("\n") + QStringLiteral("Error message: ") +
                                  outcome.errorMessage + QStringLiteral("\n\n");
        result.error = outcome.proxyFailure != Proxy::Failure::none
                           ? ProxyStoppedTheUpload(technical, outcome.proxyFailure, outcome.proxyName)
                           : orbqApi::OrbError(-1, technical);
    }
}

void Uploading::UploadToStorageLinks(StepResult& result, const UploadingInput& input, bool resumable)
{
    const QByteArray body = MakeUploadRequestBody(input, resumable, 0);
    const QString token = input.user->jwt;
    const QString tokenType = input.user->tokenType;
    QByteArray reply;
    NetworkServiceBase service;
    const VexaNetworkStatus status = service.RetryWithWaiting(
        [&] {
            reply.clear();
            return orbqApi::CreateFile(body, token, tokenType, reply);
        },
        false, kAttemptsBeforeWaiting);
    orbqApi::OrbError error;
    if (!status.IsOk()) {
        error = StorageLinksError(reply, status);
        reply.clear();
    }
    if (reply.isEmpty() || !error.IsEmpty()) {
        result.code = UploadingCantGetCDNLinks;
        result.error = error;
        return;
    }

    const StorageLinks links = ReadStorageLinks(reply, input.fileProviders.size());
    result.value = links.id;
    if (input.modelCreated && !links.id.isEmpty())
        input.modelCreated(links.id);
    if (!links.valid) {
        result.code = UploadingInvalidLinksData;
        result.error = MakeErrorFromReply(QByteArray(), VexaNetworkStatus(QVariant(0), QString(), 0));
        return;
    }

    std::vector<GoogleCloudAPI::ResumableUploaderResult> fileResults;
    auto callbacks = std::make_shared<GoogleCloudAPI::Callbacks>();
    const auto progress = input.progress;
    callbacks->onProgress = [progress](double fraction) {
        CloudWaitingDialog::Hide();
        if (progress)
            progress(fraction);
    };
    callbacks->onFileFinished = input.fileCallback;
    callbacks->onFileStalled = [](uint64_t) { CloudWaitingDialog::Show(); };
    callbacks->onFileRetry = [](uint64_t) { CloudWaitingDialog::Show(); };
    callbacks->onAllFinished = [&fileResults](std::vector<GoogleCloudAPI::ResumableUploaderResult>& results) {
        fileResults = std::move(results);
    };
    GoogleCloudAPI::UploadRequest request;
    for (size_t i = 0; i < input.fileProviders.size(); ++i)
        request.files.push_back({links.links[i], input.fileProviders[i]});
    request.callbacks = callbacks;
    if (m_resumable->Start(request))
        m_resumable->Wait();
    CloudWaitingDialog::Hide();

    if (m_resumable->IsCanceled()) {
        result.code = UploadingUserCanceled;
        result.error = orbqApi::OrbError();
        return;
    }
    // The files end in any order; the last one to fail gives the error.
    for (const auto& file : fileResults) {
        if (file.code == GoogleCloudAPI::kUploadDone)
            continue;
        result.code = UploadingFailed;
        result.error = file.reply ? StorageLinksError(QByteArray(), file.reply->GetStatus()) : orbqApi::OrbError();
    }
}

} // namespace model3dview
} // namespace cloud
