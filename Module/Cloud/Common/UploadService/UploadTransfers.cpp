// Uploads, the two storage transfers and the server-side export.
#include "Module/Cloud/Common/UploadService/UploadService.h"

#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Module/Cloud/Common/UploadService/UploadDocuments.h"
#include "Sources/Utils/GoogleCloudApi/Uploader.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kStorageJpeg = 0; // the storage uploader's "image/jpeg" kind
constexpr int kStorageNoKind = 1; // no Content-Type header

// The image as a JPEG at quality 100; empty when it has no bytes or fails.
QByteArray EncodePreview(const QImage& image, const char* failureLine)
{
    QByteArray bytes;
    if (!image.isNull() && image.sizeInBytes() > 0) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A save that fails midway may have written some bytes, and a partial JPEG must not be
        // uploaded.
        if (!image.save(&buffer, "JPG", 100))
            bytes.clear();
    }
    if (bytes.isEmpty())
        LogHub::LogCString(failureLine, false);
    return bytes;
}


} // namespace

UploadService::FileStatus UploadService::UploadModel(const ExportedMeshBuffers& buffers, const QImage& preview,
                                                     const CloudModelParams& params)
{
    // The content list is given the address of this array, so it stays a local here until the
    // blocking UploadModelContent returns.
    const QByteArray previewBytes =
        EncodePreview(preview, "uploadService | imageToBytes failed |  Possible problems with modle preview");
    return UploadModelContent(MakeContentList(&buffers, &previewBytes), params);
}

// True means that the content went up. There is no WaitForPostProcessing call here, unlike in
// UploadPreview, so the cloud may still be working on the model.
bool UploadService::UploadModelForExport(const ExportedMeshBuffers& buffers, const QImage& preview, int format)
{
    const QByteArray previewBytes =
        EncodePreview(preview, "uploadService | imageToBytes failed | Possible problems with modle preview");
    std::unique_ptr<UploadContentList> list = MakeContentList(&buffers, &previewBytes);
    const QString fileName = QFileInfo(buffers.binName).fileName();
    // Cuts at the first dot: "out/part.v2.bin" gives the file name "part.v2.bin" and then the name
    // "part".
    const QString name = fileName.section(QLatin1Char('.'), 0, 0);
    ResetState();
    ProbeConnection();
    const QByteArray document = MakeExportUploadDocument(*list, format, name);
    if (document.isEmpty() || !InitUpload(list.get(), document))
        return false;
    return uploadContent(*list);
}

bool UploadService::Export(const QString& modelId, int format)
{
    ResetState();
    ProbeConnection();
    // Set after ResetState, which clears the text.
    SetStatusText(QStringLiteral("Exporting..."));
    Report(0.1f, Exporting);
    const QByteArray document = MakeExportRequestBody(modelId, format);
    QByteArray reply;
    const VexaNetworkStatus status = SendRequest(
        [&](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::ProcessModel(document, token, tokenType, body);
        },
        reply);
    // Sent before the status is looked at, so full progress marks the end of the request and not
    // its success. A true result means the export request was accepted; GetExportResult fetches
    // the outcome.
    Report(1.0f, Exporting);
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    return true;
}

// Asks once and does not wait. True with a link means the export is ready; true with the link left
// as it was means the cloud reported a failure, whose text is in the last error. False covers the
// rest, including a processed model whose link is not found, so callers have to look at the link
// as well. There is no ResetState here, so a cancel raised earlier still makes the request end at
// once.
bool UploadService::GetExportResult(const QString& modelId, int format, QString& link)
{
    QByteArray reply;
    const VexaNetworkStatus status = RequestModelInfo(modelId, reply);
    switch (ParseFileStatus(reply)) {
    case Processed:
        link = FindExportUrl(modelId, format);
        return !link.isEmpty();
    case Failed: {
        const QString text = ParseFailureText(reply);
        SetLastError(orbqApi::OrbError(text, text, status.HttpCode()));
        return true;
    }
    default:
        return false;
    }
}

bool UploadService::UploadPreview(const QImage& preview)
{
    ResetState();
    const QByteArray previewBytes =
        EncodePreview(preview, "uploadService | imageToBytes failed | Possible problems with model preview");
    std::unique_ptr<UploadContentList> list = MakeContentList(nullptr, &previewBytes);
    ProbeConnection();
    const QByteArray document = MakePreviewUploadDocument(*list);
    // The order matters: each step needs the result of the one before, and the first failure skips
    // the rest.
    if (document.isEmpty() || !InitUpload(list.get(), document) || !uploadContent(*list))
        return false;
    return WaitForPostProcessing(kPostProcessingAttempts, TranslatorStatus::Tr(QStringLiteral("#CantUploadPreview"))) ==
           Processed;
}

bool UploadService::UploadBackgroundFile(const QString& path)
{
    return UploadFile(path, UploadContent::Background);
}

bool UploadService::UploadFile(const QString& path, UploadContent::ContentType type)
{
    // Comes before the file is checked, or it would wipe the error recorded below. UploadBuffer
    // does no reset of its own.
    ResetState();
    QFile file(path);
    const QFileInfo info(path);
    if (!info.exists() || info.size() <= 0 || !file.open(QIODevice::ReadOnly)) {
        RecordLocalError(QStringLiteral("Can't open %1 file").arg(path));
        return false;
    }
    auto bytes = std::make_shared<QByteArray>(file.readAll());
    file.close();
    // Cuts at the last dot only: "sky.day.jpg" is uploaded under the name "sky.day".
    return UploadBuffer(bytes, info.completeBaseName(), type);
}

// Expects ResetState to have run, as UploadFile does: a cancel flag left from an earlier operation
// would end the first request at once.
bool UploadService::UploadBuffer(const std::shared_ptr<QByteArray>& bytes, const QString& name,
                                 UploadContent::ContentType type)
{
    if (!bytes || bytes->isEmpty()) {
        RecordLocalError(QStringLiteral("Content shouldn't be empty"));
        return false;
    }
    ProbeConnection();
    auto document = std::make_shared<QByteArray>(BuildSingleUploadBody(type, bytes, name));
    QString uri;
    if (!InitSingleUpload(document, uri))
        return false;
    if (!TransferSimple(bytes, uri))
        return false;
    // Only Processed counts as success; any other status, Uploaded included, gives false.
    return WaitForPostProcessing(kPostProcessingAttempts,
                                 TranslatorStatus::Tr(QStringLiteral("#CantUploadBackground"))) == Processed;
}

QByteArray UploadService::BuildSingleUploadBody(UploadContent::ContentType type,
                                                const std::shared_ptr<QByteArray>& bytes, const QString& name)
{
    if (!bytes)
        return QByteArray();
    const QByteArray document = uploaddocs::MakeFileUploadDocument(type, bytes.get(), name);
    if (document.isEmpty())
        RecordLocalError(uploaddocs::ContentErrorText());
    return document;
}

bool UploadService::InitSingleUpload(const std::shared_ptr<QByteArray>& document, QString& uri)
{
    // An empty document means its builder failed and recorded why.
    if (!document || document->isEmpty())
        return false;
    SetStatusText(QStringLiteral("Initialization..."));
    QByteArray reply;
    const VexaNetworkStatus status = SendRequest(
        [&](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::CreateFile(*document, token, tokenType, body);
        },
        reply);
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    QString id;
    QStringList links;
    ReadUploadReply(reply, id, links);
    // GetModelId answers this id from now on, even if the check below fails.
    SetModelId(id);
    if (links.size() == 1)
        uri = links.at(0);
    // One file needs exactly one link, so none or two are both errors. With one link but an empty
    // id, uri has already been set above and is cleared again, so a failed call hands out no link.
    if (links.size() != 1 || uri.isEmpty() || id.isEmpty()) {
        uri.clear();
        RecordLocalError(QStringLiteral("Can't retrieve uploding URIs"), 299);
        return false;
    }
    return true;
}

// Turns the uploader's asynchronous reply into a blocking call: a local event loop runs until the
// reply finishes or fails, while progress and retry signals go on to progressSlot.
VexaNetworkStatus UploadService::WaitForReply(const std::shared_ptr<googleCloudApi::UploadReply>& reply,
                                              void (UploadService::*progressSlot)(float))
{
    QEventLoop loop;
    // Queued on purpose. If the transfer ends between the IsFinished test and exec, a direct quit
    // would hit a loop that is not running yet and be lost; a queued one is delivered once the
    // loop runs.
    connect(reply.get(), &googleCloudApi::UploadReply::UploadFinished, &loop, &QEventLoop::quit,
            Qt::QueuedConnection);
    connect(reply.get(), &googleCloudApi::UploadReply::UploadError, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // Starts at the 0.1 that the callers have already reported. Both handlers share the value, so
    // a retry notice repeats the last progress instead of moving the bar.
    auto shown = std::make_shared<float>(0.1f);
    connect(reply.get(), &googleCloudApi::UploadReply::UploadProgress, this, [this, progressSlot, shown](float progress) {
        *shown = progress;
        (this->*progressSlot)(progress);
    });
    // The storage's back-off can last minutes: the user sees what it waits
    // for, at the progress reached.
    connect(reply.get(), &googleCloudApi::UploadReply::UploadRetrying, this, [this, progressSlot, shown] {
        // After a cancel the retry text would wrongly tell the user that the upload goes on.
        if (m_cancelled)
            return;
        SetStatusText(TranslatorStatus::Tr(QStringLiteral("#UploadRetrying")));
        (this->*progressSlot)(*shown);
    });
    // A reply that finished before the connections were made sends no further signal, and the loop
    // would never end.
    if (!reply->IsFinished())
        loop.exec();
    // The reply is shared and may outlive this call. Without this, a late progress signal would be
    // reported after the wait is over.
    disconnect(reply.get(), nullptr, this, nullptr);
    return reply->GetStatus();
}

bool UploadService::TransferSimple(const std::shared_ptr<QByteArray>& bytes, const QString& uri)
{
    if (!bytes || bytes->isEmpty())
        return false;
    SetStatusText(TranslatorStatus::Tr(QStringLiteral("#BackgroundUploading")));
    Report(0.1f, Uploading);
    std::shared_ptr<googleCloudApi::UploadReply> reply;
    {
        std::lock_guard<std::mutex> lock(m_uploaderLock);
        // Tested under the lock. CancelUpload raises the flag before it takes this lock, so either
        // the flag is seen here or its Cancel comes after the start and reaches this transfer.
        if (m_cancelled)
            return false;
        // The uploader gets a raw pointer, so the caller's shared pointer has to keep the bytes
        // alive until WaitForReply returns.
        reply = m_uploader->SimpleUploadAsync(uri, bytes.get(), kStorageJpeg, true);
    }
    const VexaNetworkStatus status = WaitForReply(reply, &UploadService::onUploadProgress);
    if (!status.IsOk()) {
        HandleErrorReply(QByteArray(), status);
        return false;
    }
    return true;
}

// Returns the status without recording an error, unlike TransferSimple, so the caller decides what
// a failure means.
VexaNetworkStatus UploadService::TransferContent(const UploadContentItem& item)
{
    const UploadContent::ContentData& content = item.second;
    if (!content.data || content.data->isEmpty())
        return VexaNetworkStatus(QVariant(0), QStringLiteral("Buffer should be initialized"), 0);
    // Texture is the default: every type other than Bin and Preview is shown and reported as a
    // texture.
    const char* key = "#TextureUploading";
    void (UploadService::*slot)(float) = &UploadService::onTextureUploadProgress;
    if (item.first == UploadContent::Bin) {
        key = "#BinUploading";
        slot = &UploadService::onBinaryBufferUploadProgress;
    } else if (item.first == UploadContent::Preview) {
        key = "#PreviewUploading";
        slot = &UploadService::onPreviewUploadProgress;
    }
    SetStatusText(TranslatorStatus::Tr(QString::fromLatin1(key)));
    (this->*slot)(0.1f);
    std::shared_ptr<googleCloudApi::UploadReply> reply;
    {
        std::lock_guard<std::mutex> lock(m_uploaderLock);
        // The same test under the lock as in TransferSimple, but here the cancel is passed on as a
        // status.
        if (m_cancelled)
            return CancelledStatus();
        reply = m_uploader->ResumableUploadAsync(content.uri, content.data, kStorageNoKind, true);
    }
    return WaitForReply(reply, slot);
}
