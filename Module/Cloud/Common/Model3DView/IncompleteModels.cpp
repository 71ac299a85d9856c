#include "Module/Cloud/Common/Model3DView/IncompleteModels.h"

#include "Module/Cloud/Common/Model3DView/IncompleteModelsRecord.h"
#include "Module/Cloud/Common/NetworkRetryManager.h"
#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/LogListeners.h"
#include "Sources/Utils/RegService/RegService.h"

#include <QRunnable>
#include <QString>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace cloud {
namespace model3dview {

namespace {

// Failures of the delete request before the waiting dialog shows, as for
// the upload request.
constexpr int kAttemptsBeforeWaiting = 5;
// At sign-in, and after an upload that was cancelled or whose way the
// proxy stopped, the removal asks a few times and never waits for the
// connection: the operator goes on, and the record waits for the next try.
constexpr int kSignInAttempts = 3;

enum class Retry
{
    waitingForConnection,
    briefly,
};

// The record's file is read and written under this lock; what could not
// be written is kept here for the rest of the process, as are the uploads
// this process is running, which no sweep may take for left over.
std::mutex& RecordMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<QString, incompleterecord::Contents>& Unsaved()
{
    static std::map<QString, incompleterecord::Contents> contents;
    return contents;
}

std::set<QByteArray>& Running()
{
    static std::set<QByteArray> entries;
    return entries;
}

void AddOnce(std::vector<QByteArray>& entries, const QByteArray& entry)
{
    if (std::find(entries.begin(), entries.end(), entry) == entries.end())
        entries.push_back(entry);
}

void EraseAll(std::vector<QByteArray>& entries, const std::vector<QByteArray>& gone)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const QByteArray& entry) {
                                     return std::find(gone.begin(), gone.end(), entry) != gone.end();
                                 }),
                  entries.end());
}

// Under the lock.
incompleterecord::Contents PendingLocked(const QString& account)
{
    incompleterecord::Contents contents = incompleterecord::LoadContents(account);
    const auto unsaved = Unsaved().find(account);
    if (unsaved == Unsaved().end())
        return contents;
    for (const QByteArray& id : unsaved->second.models)
        AddOnce(contents.models, id);
    for (const QByteArray& key : unsaved->second.uploads)
        AddOnce(contents.uploads, key);
    return contents;
}

void StoreLocked(const QString& account, incompleterecord::Contents contents)
{
    if (incompleterecord::SaveContents(account, contents))
        Unsaved().erase(account);
    else
        Unsaved()[account] = std::move(contents);
}

// Changes the account's record under the lock.
template <typename Edit>
void EditRecord(const QString& account, Edit edit)
{
    if (account.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(RecordMutex());
    incompleterecord::Contents contents = PendingLocked(account);
    const incompleterecord::Contents before = contents;
    edit(contents);
    if (!(contents == before) || Unsaved().count(account))
        StoreLocked(account, std::move(contents));
}

// The recorded models no upload of this process is still sending.
std::vector<QByteArray> LeftOver(const QString& account)
{
    std::lock_guard<std::mutex> lock(RecordMutex());
    std::vector<QByteArray> ids;
    for (const QByteArray& id : PendingLocked(account).models)
        if (!Running().count(id))
            ids.push_back(id);
    return ids;
}

// An upload another process sent and saw no answer to may have left a
// model that nothing here can name: it is told in the log and let go, so
// the record does not grow with them.
void DropUnansweredUploads(const QString& account)
{
    EditRecord(account, [](incompleterecord::Contents& contents) {
        std::vector<QByteArray> gone;
        for (const QByteArray& key : contents.uploads) {
            if (Running().count(key))
                continue;
            LogHub::Log(QStringLiteral("Upload %1 ended before the cloud answered: a model it may have made is not "
                                       "known")
                            .arg(QString::fromUtf8(key)),
                        false);
            gone.push_back(key);
        }
        EraseAll(contents.uploads, gone);
    });
}

void Remember(const QString& account, const QByteArray& modelId)
{
    EditRecord(account, [&](incompleterecord::Contents& contents) { AddOnce(contents.models, modelId); });
}

// Models recorded meanwhile stay recorded.
void Forget(const QString& account, const std::vector<QByteArray>& removed)
{
    if (removed.empty())
        return;
    EditRecord(account, [&](incompleterecord::Contents& contents) { EraseAll(contents.models, removed); });
}

bool Delete(const QByteArray& modelId, const UserInfo& user, Retry retry)
{
    QByteArray reply;
    NetworkServiceBase service;
    const NetworkServiceBase::Request request = [&] {
        reply.clear();
        return orbqApi::DeleteModel(modelId, user.jwt, user.tokenType, reply);
    };
    const VexaNetworkStatus status = retry == Retry::waitingForConnection
                                         ? service.RetryWithWaiting(request, false, kAttemptsBeforeWaiting)
                                         : service.RetryRequest(request, kSignInAttempts);
    // Not found: nothing of it is left to remove.
    const bool removed = status.IsOk() || status.HttpCode() == 404;
    LogHub::Log(QStringLiteral("Incomplete model %1: %2")
                    .arg(QString::fromUtf8(modelId),
                         removed ? QStringLiteral("removed")
                                 : QStringLiteral("not removed (HTTP %1)").arg(status.HttpCode())),
                false);
    return removed;
}

void RemoveRecorded(const UserInfo& user, Retry retry)
{
    DropUnansweredUploads(user.id);
    std::vector<QByteArray> removed;
    for (const QByteArray& modelId : LeftOver(user.id)) {
        if (Delete(modelId, user, retry))
            removed.push_back(modelId);
        // The operator cancelled the wait: the next removal would show
        // the dialog again.
        else if (retry == Retry::waitingForConnection && NetworkRetryManager::Instance().IsStopped())
            break;
    }
    Forget(user.id, removed);
}

// The removal at sign-in runs on a pool thread: the sign-in, told on the
// GUI thread under the sign-in service's lock, waits for no network. The
// application's end waits for it, and each request is bounded.
class SignInRemoval : public ILogInListener
{
public:
    void OnLogIn(const SharedUserInfo& user) override
    {
        if (!user || !user->IsValid())
            return;
        // A copy: the shared record is emptied in place at sign-out.
        const UserInfo signedIn = *user;
        QThreadPool::globalInstance()->start(
            QRunnable::create([signedIn] { RemoveRecorded(signedIn, Retry::briefly); }));
    }
};

} // namespace

bool RemoveIncompleteModel(const QByteArray& modelId, const UserInfo& user, bool waitForConnection)
{
    if (modelId.isEmpty())
        return true;
    if (Delete(modelId, user, waitForConnection ? Retry::waitingForConnection : Retry::briefly)) {
        Forget(user.id, {modelId});
        return true;
    }
    Remember(user.id, modelId);
    return false;
}

QByteArray RecordUploadStarting(const QString& account)
{
    const QByteArray key = "upload-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    {
        std::lock_guard<std::mutex> lock(RecordMutex());
        Running().insert(key);
    }
    EditRecord(account, [&](incompleterecord::Contents& contents) { AddOnce(contents.uploads, key); });
    return key;
}

void RecordUploadModel(const QString& account, const QByteArray& key, const QByteArray& modelId)
{
    if (!modelId.isEmpty()) {
        std::lock_guard<std::mutex> lock(RecordMutex());
        Running().insert(modelId);
    }
    EditRecord(account, [&](incompleterecord::Contents& contents) {
        if (!modelId.isEmpty())
            AddOnce(contents.models, modelId);
        EraseAll(contents.uploads, {key});
    });
}

void EndUpload(const QString& account, const QByteArray& key, const QByteArray& modelId, bool stored)
{
    EditRecord(account, [&](incompleterecord::Contents& contents) {
        EraseAll(contents.uploads, {key});
        if (stored && !modelId.isEmpty())
            EraseAll(contents.models, {modelId});
    });
    std::lock_guard<std::mutex> lock(RecordMutex());
    Running().erase(key);
    Running().erase(modelId);
}

void RemoveRememberedIncompleteModels(const UserInfo& user)
{
    RemoveRecorded(user, Retry::waitingForConnection);
}

void RemoveIncompleteModelsAtSignIn()
{
    // Never destroyed: the service keeps listening for the whole run.
    static SignInRemoval* const listener = new SignInRemoval;
    RegService::Instance().AddLogInListener(listener);
}

} // namespace model3dview
} // namespace cloud
