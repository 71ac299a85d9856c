#include "Module/Cloud/Common/UploadService/ReplacementFinishing.h"

#include "Module/Cloud/Common/RetryDeadline.h"
#include "Module/Cloud/Common/UploadService/ModelReplacement.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/LogListeners.h"
#include "Sources/Utils/RegService/RegService.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace cloud {

namespace {

constexpr int kModelNotFound = 404;
constexpr int kSkuTaken = 409;
// All the requests of one sign-in's finishing together: the record waits
// for the next sign-in rather than a worker for an API that never answers.
constexpr int kFinishingLimitMs = 60000;

struct Running
{
    QString account;
    PendingReplacement replacement;
};

// The record's file is read and written under this lock, never held
// across a request.
std::mutex& RecordMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Under the lock: this process's replacements under way.
std::vector<Running>& RunningLocked()
{
    static std::vector<Running> running;
    return running;
}

bool IsRunningLocked(const QString& account, const PendingReplacement& replacement)
{
    const std::vector<Running>& running = RunningLocked();
    return std::any_of(running.begin(), running.end(), [&](const Running& entry) {
        return entry.account == account && entry.replacement == replacement;
    });
}

void SaveLocked(const QString& account, const std::vector<PendingReplacement>& replacements)
{
    if (!replacementrecord::Save(account, replacements))
        LogHub::Log(QStringLiteral("Model replacements of %1: not recorded").arg(account), false);
}

void Forget(const QString& account, const PendingReplacement& replacement)
{
    std::vector<PendingReplacement> recorded = replacementrecord::Load(account);
    const auto end = std::remove(recorded.begin(), recorded.end(), replacement);
    if (end == recorded.end())
        return;
    recorded.erase(end, recorded.end());
    SaveLocked(account, recorded);
}

// Deleted, or not known to the cloud.
bool IsGone(UploadService& service, const QString& modelId)
{
    return service.DeleteModel(modelId) || service.GetLastError().Code() == kModelNotFound;
}

// True once nothing of the replacement is left to do.
bool FinishOne(UploadService& service, const PendingReplacement& replacement)
{
    QString holder;
    switch (FindSkuHolder(service, replacement.sku, holder)) {
    case SkuHolder::unknown:
        return false;
    case SkuHolder::model:
        if (holder == replacement.oldModelId && replacement.newModelMade) {
            // The old model never went: the new one, made only to replace
            // it, goes instead of staying without the SKU.
            const bool gone = IsGone(service, replacement.newModelId);
            LogHub::Log(QStringLiteral("Replacing model %1 left unfinished: it stays, the new model %2 %3")
                            .arg(replacement.oldModelId, replacement.newModelId,
                                 gone ? QStringLiteral("is removed") : QStringLiteral("is not removed yet")),
                        false);
            return gone;
        }
        // The new model holds the SKU already, or another model does, or
        // the edited model keeps its own: nothing is ours to change.
        return true;
    case SkuHolder::none:
        break;
    }
    if (!IsGone(service, replacement.oldModelId))
        return false;
    CloudModelParams before;
    if (!service.GetModelSettings(replacement.newModelId, before))
        return service.GetLastError().Code() == kModelNotFound;
    CloudModelParams after = before;
    after.alias = replacement.sku;
    const bool set = service.UpdateModel(replacement.newModelId, before, after);
    LogHub::Log(QStringLiteral("Replacing model %1 left unfinished: deleted, the new model %2 %3 the SKU")
                    .arg(replacement.oldModelId, replacement.newModelId,
                         set ? QStringLiteral("takes") : QStringLiteral("did not take")),
                false);
    const int code = service.GetLastError().Code();
    return set || code == kModelNotFound || code == kSkuTaken;
}

// One thread for the sign-ins' finishing, so a sign-in never waits on the
// cloud for it. It lives for the whole run and ends with the application.
class FinishingWorker
{
public:
    void Post(const SharedUserInfo& user)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        m_queue.push_back(std::make_shared<UserInfo>(*user));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
        m_changed.notify_all();
    }

    bool WaitIdle(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [this] { return m_queue.empty() && !m_busy; });
    }

    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            m_queue.clear();
            // A request under way ends now rather than at its limit.
            if (m_current)
                m_current->NetworkServiceBase::Stop(QStringLiteral("The program is closing"));
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            SharedUserInfo user = m_queue.front();
            m_queue.pop_front();
            m_busy = true;
            UploadService service;
            service.SetUserInfo(user);
            m_current = &service;
            lock.unlock();
            FinishRecordedReplacements(service);
            lock.lock();
            m_current = nullptr;
            m_busy = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<SharedUserInfo> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    UploadService* m_current = nullptr; // the running finishing's, under the lock
    std::thread m_thread;
};

FinishingWorker& Worker()
{
    // Never destroyed: the application's end stops it (a post routine).
    static FinishingWorker* const worker = new FinishingWorker;
    return *worker;
}

class SignInFinishing : public ILogInListener
{
public:
    void OnLogIn(const SharedUserInfo& user) override
    {
        if (user && user->IsValid())
            Worker().Post(user);
    }
};

} // namespace

void BeginRecordedReplacement(const QString& account, const PendingReplacement& replacement)
{
    if (account.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(RecordMutex());
    RunningLocked().push_back({account, replacement});
    std::vector<PendingReplacement> recorded = replacementrecord::Load(account);
    if (std::find(recorded.begin(), recorded.end(), replacement) != recorded.end())
        return;
    recorded.push_back(replacement);
    SaveLocked(account, recorded);
}

void EndRecordedReplacement(const QString& account, const PendingReplacement& replacement, bool keepForSignIn)
{
    if (account.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(RecordMutex());
    std::vector<Running>& running = RunningLocked();
    const auto entry = std::find_if(running.begin(), running.end(), [&](const Running& candidate) {
        return candidate.account == account && candidate.replacement == replacement;
    });
    if (entry != running.end())
        running.erase(entry);
    if (!keepForSignIn)
        Forget(account, replacement);
}

void FinishRecordedReplacements(UploadService& service)
{
    const QString account = service.UserId();
    if (account.isEmpty())
        return;
    std::vector<PendingReplacement> recorded;
    {
        std::lock_guard<std::mutex> lock(RecordMutex());
        for (const PendingReplacement& replacement : replacementrecord::Load(account))
            if (!IsRunningLocked(account, replacement))
                recorded.push_back(replacement);
    }
    if (recorded.empty())
        return;
    RetryDeadline limit(kFinishingLimitMs);
    for (const PendingReplacement& replacement : recorded) {
        if (limit.Passed())
            break;
        if (!FinishOne(service, replacement))
            continue;
        std::lock_guard<std::mutex> lock(RecordMutex());
        Forget(account, replacement);
    }
}

void FinishModelReplacementsAtSignIn()
{
    // Never destroyed: the service keeps listening for the whole run.
    static SignInFinishing* const listener = new SignInFinishing;
    RegService::Instance().AddLogInListener(listener);
    if (QCoreApplication::instance())
        qAddPostRoutine([] { Worker().Stop(); });
}

bool WaitForReplacementFinishing(int timeoutMs)
{
    return Worker().WaitIdle(timeoutMs);
}

} // namespace cloud
