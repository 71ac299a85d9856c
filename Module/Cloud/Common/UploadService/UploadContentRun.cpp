// Content-list uploads: the list, its announcement and the transfers.
#include "Module/Cloud/Common/UploadService/UploadService.h"

#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Module/Cloud/Common/TransferLinks.h"
#include "Module/Cloud/Common/UploadRecord/RecordSweep.h"
#include "Module/Cloud/Common/UploadService/SweepCloudRequests.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::unique_ptr<UploadContentList> UploadService::MakeContentList(const ExportedMeshBuffers* buffers,
                                                                  const QByteArray* preview)
{
    auto list = std::make_unique<UploadContentList>();
    if (buffers && !buffers->binData.isEmpty()) {
        UploadContent::ContentData bin;
        bin.data = &buffers->binData;
        bin.decompressedLength = buffers->binSize;
        bin.sourceSha = &buffers->meshHash;
        list->emplace_back(UploadContent::Bin, bin);
    }
    if (preview && !preview->isEmpty()) {
        UploadContent::ContentData item;
        item.data = preview;
        list->emplace_back(UploadContent::Preview, item);
    }
    if (buffers) {
        for (int i = 0; i < buffers->textureNames.size(); ++i) {
            UploadContent::ContentData texture;
            // A missing JPEG stays a null item: its record then fails the document.
            texture.data = i < buffers->textureData.size() ? &buffers->textureData.at(i) : nullptr;
            list->emplace_back(UploadContent::Texture, texture);
        }
    }
    return list;
}

bool UploadService::InitUpload(UploadContentList* list, const QByteArray& document)
{
    if (!list || document.isEmpty())
        return false;
    SetStatusText(QStringLiteral("Initialization..."));
    QByteArray reply;
    const VexaNetworkStatus status = SendRequest(
        [&](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::CreateFile(document, token, tokenType, body);
        },
        reply);
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    QString id;
    QStringList links;
    ReadUploadReply(reply, id, links);
    SetModelId(id);
    const bool sameCount = links.size() == static_cast<int>(list->size());
    if (sameCount) {
        for (size_t i = 0; i < list->size(); ++i)
            (*list)[i].second.uri = links.at(static_cast<int>(i));
    }
    if (!sameCount || id.isEmpty()) {
        RecordLocalError(QStringLiteral("Can't retrieve uploding URIs"), 299);
        return false;
    }
    return true;
}

void UploadService::ReadUploadReply(const QByteArray& body, QString& id, QStringList& links)
{
    const QJsonObject data =
        QJsonDocument::fromJson(cloud::UncompressReply(body)).object().value(QStringLiteral("data")).toObject();
    id = data.value(QStringLiteral("id")).toString();
    links.clear();
    for (const QJsonValue& link : data.value(QStringLiteral("links")).toArray())
        links << link.toString();
    // One refused link spoils the reply: no transfer may go to any of them.
    for (const QString& link : links) {
        if (cloudlinks::IsUsableLink(link))
            continue;
        LogHub::Log(QStringLiteral("UploadService: refused storage link ") + cloudlinks::LoggableLink(link), false);
        links.clear();
        break;
    }
}

bool UploadService::uploadContent(UploadContentList& list)
{
    bool result = true;
    for (const UploadContentItem& item : list) {
        if (m_cancelled) {
            LogHub::LogCString("UploadService: uploadContent canceled ", false);
            break;
        }
        const VexaNetworkStatus status =
            RetryUnlessCancelled([this, &item] { return TransferContent(item); }, 1, m_transferRetryLimitMs);
        if (status.IsOk())
            continue;
        result = false;
        // A connection that never came back says so, not only its socket's
        // last error; a proxy that stopped the transfer is named instead.
        if (!m_cancelled && !status.IsFinal() && status.ProxyFailure() == Proxy::Failure::none)
            RecordLocalError(TranslatorError::Tr(QStringLiteral("#UploadConnectionLost")), status.NetworkError());
        else
            HandleErrorReply(QByteArray(), status); // under the state lock inside
        if (m_cancelled)
            LogHub::LogCString("UploadService: uploadContent canceled ", false);
        else
            LogHub::Log(QStringLiteral("UploadService: uploadContent failed\n") + GetLastError().GetUserMessage(),
                        false);
        break;
    }
    const char* key = m_cancelled ? "#UploadingCanceled" : (result ? "#UploadingFinished" : "#UploadingFailed");
    SetStatusText(TranslatorStatus::Tr(QString::fromLatin1(key)));
    Report(1.0f, Uploading);
    return result;
}

UploadService::FileStatus UploadService::UploadModelContent(std::unique_ptr<UploadContentList> list,
                                                            const CloudModelParams& params)
{
    ResetState();
    ProbeConnection();
    bool transferred = false;
    if (list) {
        const QByteArray document = MakeModelUploadDocument(*list, params);
        if (!document.isEmpty()) {
            // The mesh roads keep the same record as the 3D View's: what an
            // earlier try left is swept first, and this one is recorded
            // before the request that makes its model is sent.
            const SharedUserInfo user = m_user;
            const QString account = UserId();
            if (user)
                cloud::uploadrecord::TellUser(cloud::uploadrecord::SweepAccount(account, *cloud::MakeSweepCloud(user)));
            cloud::uploadrecord::RecordedUpload recorded(account, params.name);
            const bool announced = InitUpload(list.get(), document);
            const QString modelId = GetModelId();
            recorded.ModelCreated(modelId);
            if (announced)
                transferred = uploadContent(*list);
            if (transferred) {
                recorded.Clear();
            } else if (!modelId.isEmpty() && user) {
                // A model whose files did not all arrive, failed or
                // cancelled, is removed: the account never shows half a
                // model. One the cloud holds whole after all stays, and a
                // failure that stored everything goes on as the upload it is.
                const auto ended = cloud::uploadrecord::ResolveEndedUpload(
                    recorded, *cloud::MakeSweepCloud(user, cloud::SweepRetry::waitingForConnection));
                if (ended == cloud::uploadrecord::EndedUpload::whole && !m_cancelled) {
                    transferred = true;
                    recorded.Clear();
                } else if (ended == cloud::uploadrecord::EndedUpload::whole) {
                    recorded.EndedUnstored();
                }
            } else {
                recorded.EndedUnstored();
            }
        }
    }
    list.reset();
    if (m_cancelled)
        return Canceled;
    if (transferred)
        return WaitForPostProcessing(kPostProcessingAttempts,
                                     TranslatorMessage::Tr(QStringLiteral("#PendingStatusString")));
    return Failed;
}
