// The account's models: the paged and searchable list and its count, the
// editable settings and their update, information, lookup by key, download
// links and deletion.
#include "Module/Cloud/Common/UploadService/UploadService.h"

#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Module/Cloud/Common/UploadService/ModelQueryDocuments.h"

// A failed request also returns an empty list, so the result alone does not tell an account
// without models from an error.
std::vector<SharedCloudModelData> UploadService::GetModels(int offset, int limit, const QString& searchText)
{
    const QByteArray owner = UserId().toUtf8();
    const QString filter = modelqueries::MakeSearchFilter(searchText);
    QByteArray reply;
    const VexaNetworkStatus status = SendRequest(
        [&](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::ListModels(owner, token, tokenType, offset, limit, filter, body);
        },
        reply);
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return {};
    }
    // The user may be null here, in which case the list is read with an empty user name.
    return modelqueries::ReadModelList(reply, UserId(), m_user ? m_user->username : QString());
}

bool UploadService::GetModelsCount(qint64& count, const QString& searchText)
{
    // Cleared before the request, so a failure leaves 0 and not the caller's old number.
    count = 0;
    const QByteArray owner = UserId().toUtf8();
    // Built by the same function as in GetModels, so the count and the pages belong to the same
    // search. If one of them changes its filter, the other must follow.
    const QString filter = modelqueries::MakeSearchFilter(searchText);
    QByteArray reply;
    const VexaNetworkStatus status = SendRequest(
        [&](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::FindModel(owner, token, tokenType, filter, body);
        },
        reply);
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    count = modelqueries::ReadPageCount(reply);
    return true;
}

bool UploadService::GetModelSettings(const QString& modelId, CloudModelParams& params)
{
    QByteArray reply;
    const VexaNetworkStatus status = RequestModelInfo(modelId, reply);
    // On failure the method returns before params is touched, so the caller keeps the values it
    // passed in.
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    modelqueries::ReadModelSettings(reply, params);
    return true;
}

// Sends up to two requests: the changed settings first, then the access if the model enters or
// leaves the private state. A false from the second one does not undo the first, so the new
// settings may already be stored when this returns false.
bool UploadService::UpdateModel(const QString& modelId, const CloudModelParams& before, const CloudModelParams& after)
{
    if (modelqueries::SameSettings(before, after))
        return true;
    const QByteArray document = modelqueries::MakeUpdateDocument(modelId, before, after);
    // An empty document means there is nothing to send, which counts as success just like equal
    // settings.
    if (document.isEmpty())
        return true;
    QByteArray reply;
    const VexaNetworkStatus status = SendRequest(
        [&](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::UpdateModel(document, token, tokenType, body);
        },
        reply);
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    // Whether the model is public at all is a request of its own; the
    // direct-link flag travels in the update.
    if (after.access != before.access && (before.access == 2 || after.access == 2))
        return SetFileAccess(modelId, after.access);
    return true;
}

bool UploadService::SetFileAccess(const QString& modelId, int access)
{
    const QByteArray document = modelqueries::MakeAccessDocument(modelId, access);
    QByteArray reply;
    const VexaNetworkStatus status = SendRequest(
        [&](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::SetModelAccess(document, token, tokenType, body);
        },
        reply);
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    return true;
}

bool UploadService::GetModelInfo(const QString& modelId, QString& text)
{
    QByteArray reply;
    const VexaNetworkStatus status = RequestModelInfo(modelId, reply);
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    // The reply may arrive compressed, so it is unpacked before it is decoded as text.
    text = QString::fromUtf8(cloud::UncompressReply(reply));
    return true;
}

bool UploadService::GetModelIdByKey(const QString& key, QString& modelId)
{
    QByteArray reply;
    const VexaNetworkStatus status = RequestModelInfo(key, reply);
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    // True says that the request succeeded; the id is whatever the reply yields, so callers should
    // still check it for being empty.
    modelId = modelqueries::ReadModelId(reply);
    return true;
}

// Shared by GetDownloadUrls and FindExportUrl. It hands back the raw reply because each of them
// reads the links in its own way.
bool UploadService::RequestDownloadLinks(const QString& modelId, QByteArray& reply)
{
    const QByteArray id = modelId.toUtf8();
    const VexaNetworkStatus status = SendRequest(
        [&](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::GetDownloadUrls(id, token, tokenType, body);
        },
        reply);
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    return true;
}

QStringList UploadService::GetDownloadUrls(const QString& modelId)
{
    QByteArray reply;
    // The error has been handled by then, so the empty list returned here looks the same as a
    // reply without links.
    if (!RequestDownloadLinks(modelId, reply))
        return {};
    return modelqueries::ReadDownloadUrls(reply);
}

QStringList UploadService::GetFileUrls(const QString& fileReference)
{
    // Files and models share the cloud's download route.
    return GetDownloadUrls(fileReference);
}

bool UploadService::DeleteModel(const QString& modelId)
{
    // The id travels as one percent-encoded path segment: "/", "?", "#" or
    // ".." in it cannot aim the authorised DELETE at another resource.
    const QByteArray id = modelId.toUtf8();
    QByteArray reply;
    const VexaNetworkStatus status = SendRequest(
        [&](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::DeleteModel(id, token, tokenType, body);
        },
        reply);
    // Success rests on the request's status alone; the body is used only for reporting an error.
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    return true;
}
