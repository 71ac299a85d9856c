#pragma once

#include "Module/Cloud/Common/ModelCache/CloudModelData.h"
#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/UploadService/UploadContent.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace googleCloudApi {
class Uploader;
class UploadReply;
}

// Puts content into the cloud account: announces uploads, moves their bytes
// to storage, waits for the cloud's post-processing and runs server-side
// exports. It also lists, reads, changes and deletes the account's models. Every operation blocks the caller's thread (which must be able to
// run an event loop) and reports progress through the two signals; the last
// error and the new model id describe the last operation only.
// CancelUpload may come from any thread.
class UploadService : public NetworkServiceBase
{
    Q_OBJECT
public:
    enum ProgressStatus : int
    {
        Uploading = 0,
        Exporting = 1,
        PostProcessing = 2,
        BinaryUploading = 3,
        PreviewUploading = 4,
        TextureUploading = 5,
    };
    Q_ENUM(ProgressStatus)

    enum FileStatus : int
    {
        Unknown = 0,
        Pending = 1,
        Processing = 2,
        Uploaded = 3,
        Processed = 4,
        Failed = 5,
        Canceled = 6,
    };
    Q_ENUM(FileStatus)

    static constexpr int kPostProcessingAttempts = 30;
    static constexpr int kPollPauseMs = 300;
    // How long one storage transfer's waiting retry may go on, counted from
    // its first attempt, before the upload fails: past the storage
    // uploader's own back-off, a lost connection is waited for this long.
    static constexpr int kTransferRetryLimitMs = 120000;

    UploadService();
    ~UploadService() override;

    void SetUserInfo(SharedUserInfo user);
    // The studio keeps kTransferRetryLimitMs; tests shorten it.
    void SetTransferRetryLimit(int limitMs);
    // The set user's id; empty without one.
    QString UserId() const;
    orbqApi::OrbError GetLastError() const;
    QString GetModelId() const;
    QString GetStatusText() const;
    void CancelUpload();
    void Stop() override;

    // --- uploads and exports
    FileStatus UploadModel(const ExportedMeshBuffers& buffers, const QImage& preview, const CloudModelParams& params);
    bool UploadModelForExport(const ExportedMeshBuffers& buffers, const QImage& preview, int format);
    bool Export(const QString& modelId, int format);
    bool GetExportResult(const QString& modelId, int format, QString& link);
    bool UploadPreview(const QImage& preview);
    bool UploadBackgroundFile(const QString& path);
    bool UploadFile(const QString& path, UploadContent::ContentType type);
    bool UploadBuffer(const std::shared_ptr<QByteArray>& bytes, const QString& name, UploadContent::ContentType type);
    QByteArray BuildSingleUploadBody(UploadContent::ContentType type, const std::shared_ptr<QByteArray>& bytes,
                                     const QString& name);
    bool InitSingleUpload(const std::shared_ptr<QByteArray>& document, QString& uri);
    bool TransferSimple(const std::shared_ptr<QByteArray>& bytes, const QString& uri);
    VexaNetworkStatus TransferContent(const UploadContentItem& item);

    // --- content-list uploads
    static std::unique_ptr<UploadContentList> MakeContentList(const ExportedMeshBuffers* buffers,
                                                              const QByteArray* preview);
    bool InitUpload(UploadContentList* list, const QByteArray& document);
    bool uploadContent(UploadContentList& list);
    FileStatus UploadModelContent(std::unique_ptr<UploadContentList> list, const CloudModelParams& params);

    // --- documents (an empty result records the last error)
    QByteArray MakeModelUploadDocument(const UploadContentList& list, const CloudModelParams& params);
    QByteArray MakeExportUploadDocument(const UploadContentList& list, int format, const QString& name);
    QByteArray MakePreviewUploadDocument(const UploadContentList& list);
    static QByteArray MakeExportRequestBody(const QString& modelId, int format);

    // --- post-processing and download links
    FileStatus WaitForPostProcessing(int attempts, const QString& pendingText);
    static FileStatus ParseFileStatus(const QByteArray& body);
    static QString ParseFailureText(const QByteArray& body);
    static const char* FileStatusLogText(FileStatus status);
    QString FindExportUrl(const QString& modelId, int format);
    // Readers of the cloud's replies (any body, compressed or not).
    static QString PickExportUrl(const QByteArray& downloadReply, int format);
    // No links at all when any of them is not https (or http to this machine).
    static void ReadUploadReply(const QByteArray& body, QString& id, QStringList& links);

    // --- the account's models (a failed request records the last error)
    // The owned entries of one page of the list, newest first; empty on failure.
    std::vector<SharedCloudModelData> GetModels(int offset, int limit, const QString& searchText);
    bool GetModelsCount(qint64& count, const QString& searchText);
    bool GetModelSettings(const QString& modelId, CloudModelParams& params);
    // Sends only what changed between the records; true without a request
    // when nothing did.
    bool UpdateModel(const QString& modelId, const CloudModelParams& before, const CloudModelParams& after);
    bool SetFileAccess(const QString& modelId, int access);
    // The model's whole information document as text.
    bool GetModelInfo(const QString& modelId, QString& text);
    bool GetModelIdByKey(const QString& key, QString& modelId);
    QStringList GetDownloadUrls(const QString& modelId);
    // The download links of a file the account holds (its reference, as an
    // upload answered it); empty on failure.
    QStringList GetFileUrls(const QString& fileReference);
    bool DeleteModel(const QString& modelId);

    // --- shared steps
    void ResetState();
    bool ProbeConnection();
    void HandleErrorReply(const QByteArray& body, const VexaNetworkStatus& status);

signals:
    void UpServiceProgress(float progress, QString text);
    void UpServiceStatus(float progress, UploadService::ProgressStatus status);

public slots:
    void onUploadProgress(float progress);
    void onBinaryBufferUploadProgress(float progress);
    void onPreviewUploadProgress(float progress);
    void onTextureUploadProgress(float progress);

private:
    using ApiCall = std::function<VexaNetworkStatus(const QString& token, const QString& tokenType, QByteArray& reply)>;

    // Steps 1 to 4 of every request: clear the last error, bind the
    // credentials, retry with waiting. A set cancel flag answers the
    // stopped status at once, also between attempts.
    VexaNetworkStatus SendRequest(const ApiCall& call, QByteArray& reply, int attemptsBeforeWaiting = 5);
    VexaNetworkStatus RetryUnlessCancelled(const Request& request, int attemptsBeforeWaiting, int waitLimitMs = 0);
    VexaNetworkStatus CancelledStatus() const;
    VexaNetworkStatus RequestModelInfo(const QString& modelId, QByteArray& reply);
    // The model's download links reply; false after handling a failed reply.
    bool RequestDownloadLinks(const QString& modelId, QByteArray& reply);
    void Report(float progress, ProgressStatus status);
    void SetStatusText(const QString& text);
    void SetModelId(const QString& id);
    void SetLastError(const orbqApi::OrbError& error);
    void RecordLocalError(const QString& reason, int networkError = 0);
    VexaNetworkStatus WaitForReply(const std::shared_ptr<googleCloudApi::UploadReply>& reply,
                                   void (UploadService::*progressSlot)(float));

    std::unique_ptr<googleCloudApi::Uploader> m_uploader;
    std::mutex m_uploaderLock; // starts, cancels and joins of the uploader's threads
    mutable std::mutex m_stateLock; // the texts and the last error
    QString m_modelId;
    QString m_statusText;
    orbqApi::OrbError m_lastError;
    std::atomic<bool> m_cancelled{false};
    int m_transferRetryLimitMs = kTransferRetryLimitMs;
    SharedUserInfo m_user;
};
