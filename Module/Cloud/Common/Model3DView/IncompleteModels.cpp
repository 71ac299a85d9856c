#include "Module/Cloud/Common/Model3DView/IncompleteModels.h"

#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace cloud {
namespace model3dview {

namespace {

// Failures of the delete request before the waiting dialog shows, as for
// the upload request.
constexpr int kAttemptsBeforeWaiting = 5;

struct RememberedModel
{
    QString userId;
    QByteArray modelId;
};

std::mutex& RememberedMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<RememberedModel>& Remembered()
{
    static std::vector<RememberedModel> models;
    return models;
}

void Remember(const QString& userId, const QByteArray& modelId)
{
    std::lock_guard<std::mutex> lock(RememberedMutex());
    auto& models = Remembered();
    const bool known = std::any_of(models.begin(), models.end(), [&](const RememberedModel& model) {
        return model.userId == userId && model.modelId == modelId;
    });
    if (!known)
        models.push_back({userId, modelId});
}

bool Delete(const QByteArray& modelId, const UserInfo& user)
{
    QByteArray reply;
    NetworkServiceBase service;
    const VexaNetworkStatus status = service.RetryWithWaiting(
        [&] {
            reply.clear();
            return orbqApi::DeleteModel(modelId, user.jwt, user.tokenType, reply);
        },
        false, kAttemptsBeforeWaiting);
    // Not found: nothing of it is left to remove.
    const bool removed = status.IsOk() || status.HttpCode() == 404;
    LogHub::Log(QStringLiteral("Incomplete model %1: %2")
                    .arg(QString::fromUtf8(modelId),
                         removed ? QStringLiteral("removed")
                                 : QStringLiteral("not removed (HTTP %1)").arg(status.HttpCode())),
                false);
    return removed;
}

} // namespace

bool RemoveIncompleteModel(const QByteArray& modelId, const UserInfo& user)
{
    if (modelId.isEmpty())
        return true;
    if (Delete(modelId, user))
        return true;
    Remember(user.id, modelId);
    return false;
}

void RemoveRememberedIncompleteModels(const UserInfo& user)
{
    std::vector<QByteArray> pending;
    {
        std::lock_guard<std::mutex> lock(RememberedMutex());
        auto& models = Remembered();
        for (auto it = models.begin(); it != models.end();) {
            if (it->userId == user.id) {
                pending.push_back(it->modelId);
                it = models.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const QByteArray& modelId : pending)
        RemoveIncompleteModel(modelId, user);
}

} // namespace model3dview
} // namespace cloud
