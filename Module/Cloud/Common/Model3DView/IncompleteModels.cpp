#include "Module/Cloud/Common/Model3DView/IncompleteModels.h"

#include "Module/Cloud/Common/Model3DView/IncompleteModelsRecord.h"
#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/LogListeners.h"
#include "Sources/Utils/RegService/RegService.h"

#include <QString>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace cloud {
namespace model3dview {

namespace {

// Failures of the delete request before the waiting dialog shows, as for
// the upload request.
constexpr int kAttemptsBeforeWaiting = 5;
// At sign-in the removal asks a few times and never waits for the
// connection: the sign-in goes on, and the record waits for the next try.
constexpr int kSignInAttempts = 3;

enum class Retry
{
    waitingForConnection,
    briefly,
};

// The record's file is read and written under this lock; what could not
// be written is kept here for the rest of the process.
std::mutex& RecordMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<QString, std::vector<QByteArray>>& Unsaved()
{
    static std::map<QString, std::vector<QByteArray>> models;
    return models;
}

// Under the lock.
std::vector<QByteArray> PendingLocked(const QString& account)
{
    std::vector<QByteArray> ids = incompleterecord::Load(account);
    for (const QByteArray& id : Unsaved()[account])
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    return ids;
}

void StoreLocked(const QString& account, std::vector<QByteArray> ids)
{
    if (incompleterecord::Save(account, ids))
        Unsaved().erase(account);
    else
        Unsaved()[account] = std::move(ids);
}

std::vector<QByteArray> Pending(const QString& account)
{
    std::lock_guard<std::mutex> lock(RecordMutex());
    return PendingLocked(account);
}

void Remember(const QString& account, const QByteArray& modelId)
{
    std::lock_guard<std::mutex> lock(RecordMutex());
    std::vector<QByteArray> ids = PendingLocked(account);
    if (std::find(ids.begin(), ids.end(), modelId) != ids.end())
        return;
    ids.push_back(modelId);
    StoreLocked(account, std::move(ids));
}

// Models recorded meanwhile stay recorded.
void Forget(const QString& account, const std::vector<QByteArray>& removed)
{
    if (removed.empty())
        return;
    std::lock_guard<std::mutex> lock(RecordMutex());
    std::vector<QByteArray> ids = PendingLocked(account);
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [&](const QByteArray& id) {
                                 return std::find(removed.begin(), removed.end(), id) != removed.end();
                             }),
              ids.end());
    StoreLocked(account, std::move(ids));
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
    std::vector<QByteArray> removed;
    for (const QByteArray& modelId : Pending(user.id))
        if (Delete(modelId, user, retry))
            removed.push_back(modelId);
    Forget(user.id, removed);
}

class SignInRemoval : public ILogInListener
{
public:
    void OnLogIn(const SharedUserInfo& user) override
    {
        if (user && user->IsValid())
            RemoveRecorded(*user, Retry::briefly);
    }
};

} // namespace

bool RemoveIncompleteModel(const QByteArray& modelId, const UserInfo& user)
{
    if (modelId.isEmpty())
        return true;
    if (Delete(modelId, user, Retry::waitingForConnection))
        return true;
    Remember(user.id, modelId);
    return false;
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
