/*
 * Downloads preview pictures and keeps them as files, with one PreviewDownloadingTask per slot
 * index. AddTask can be called from a worker, as a queued signal moves the work to the loader's
 * thread. A task fetches the picture, saves it under an unused name and calls back. The loader
 * then sets the item's path, updates CloudModelCache, notifies its owner and removes the task.
 * Tasks are detached before they are aborted and deleted, so they call back no more.
 */
#include "screens/cloud/manager/PreviewLoader.h"

#include "Module/Cloud/Common/AsyncDownloader.h"
#include "Module/Cloud/Common/ModelCache/CloudModelCache.h"
#include "Module/Cloud/Common/OrbApiRequestBuilders.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void LogFailure(const QString& detail)
{
    LogHub::Log(QStringLiteral("Downloading preview failed: ") + detail, false);
}

} // namespace

PreviewDownloadingTask::PreviewDownloadingTask(std::shared_ptr<CloudItemData> item, int index)
    : m_downloader(std::make_unique<orbqApi::AsyncDownloader>())
    , m_index(index)
    , m_item(std::move(item))
    , m_user(RegService::Instance().GetCurrentUser())
{
    // Queued delivery runs the slots later from the event loop of the task's thread, not inside
    // the downloader's own call.
    connect(m_downloader.get(), &orbqApi::AsyncDownloader::DownloadFinished, this, &PreviewDownloadingTask::OnFinished,
            Qt::QueuedConnection);
    connect(m_downloader.get(), &orbqApi::AsyncDownloader::DownloadFailed, this, &PreviewDownloadingTask::OnFailed,
            Qt::QueuedConnection);
    connect(m_downloader.get(), &orbqApi::AsyncDownloader::DownloadCanceled, this, &PreviewDownloadingTask::OnCanceled,
            Qt::QueuedConnection);
}

PreviewDownloadingTask::~PreviewDownloadingTask()
{
    Detach();
}

void PreviewDownloadingTask::Start(DoneCallback done, FailedCallback failed)
{
    // Only the first call gets through; another Start is ignored until a finish, failure or cancel
    // lowers the flag.
    if (m_started.exchange(true))
        return;
    m_done = std::move(done);
    m_failed = std::move(failed);
    if (!m_item) {
        m_started = false;
        return;
    }
    m_downloader->Start(MakePreviewUrl(m_user ? m_user->id : QString(), m_item->backgroundColor, m_item->modelId));
}

void PreviewDownloadingTask::Abort()
{
    if (m_downloader)
        m_downloader->Cancel();
}

void PreviewDownloadingTask::Detach()
{
    // Disconnecting does not recall a queued signal already posted, so this flag makes OnFinished
    // and OnFailed return early when a late one arrives.
    m_detached = true;
    m_done = nullptr;
    m_failed = nullptr;
    if (m_downloader)
        disconnect(m_downloader.get(), nullptr, this, nullptr);
}

// The colour "#FFAA00" gives the size part "w256-h192-cpad-bFFAA00", and an empty colour gives
// "w256-h192-cpad". Percent encoding keeps a model id with a slash or a space within one path
// segment.
QString PreviewDownloadingTask::MakePreviewUrl(const QString& userId, const QString& backgroundColor,
                                               const QString& modelId)
{
    QString colour = backgroundColor;
    colour.remove(QLatin1Char('#'));
    const QString padding = backgroundColor.isEmpty() ? QString() : QStringLiteral("-b") + colour;
    return orbqApi::FilesUrl() + QStringLiteral("/preview") +
           QStringLiteral("/%1/w%2-h%3-cpad%4/").arg(userId).arg(256).arg(192).arg(padding) +
           QString::fromLatin1(modelId.toUtf8().toPercentEncoding()) + QStringLiteral(".jpeg");
}

QString PreviewDownloadingTask::SavePreview(const QByteArray& body)
{
    // One name source for every loader of the process. The name is claimed
    // by creating the file exclusively, so neither another loader nor a file
    // left from an earlier run is ever overwritten.
    static std::mutex nameMutex;
    static qint64 last = 0;
    std::lock_guard<std::mutex> lock(nameMutex);
    const QString folder = DataPaths::ScreenShots();
    QDir().mkpath(folder);
    // Names never go back within a run, even if the clock does: with last at 5000 and the clock at
    // 4990, the first try is 5001. Each name already on disk moves it on by one, for up to 1000
    // tries.
    qint64 ms = std::max(QDateTime::currentMSecsSinceEpoch(), last + 1);
    for (int attempt = 0; attempt < 1000; ++attempt, ++ms) {
        const QString path = DataPaths::ScreenShots(QStringLiteral("model_preview_") + QString::number(ms) +
                                                    QStringLiteral(".jpeg"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            last = ms;
            // A short write or failed flush, as on a full disk, removes the file, so no cut
            // picture stays behind.
            if (file.write(body) == body.size() && file.flush()) {
                file.close();
                return path;
            }
            file.close();
            file.remove();
            LogFailure(QStringLiteral("Can't save preview to path: ") + path);
            return QString();
        }
        // The open failed although the name is free, so the cause is not a taken name and trying
        // the next would not help. An existing file only sends the loop on.
        if (!QFileInfo::exists(path)) {
            LogFailure(QStringLiteral("Can't save preview to path: ") + path);
            return QString();
        }
    }
    LogFailure(QStringLiteral("Can't save preview to path: ") + folder);
    return QString();
}

// Unless the task is detached, each finished download ends in one of the two callbacks, if set:
// done once the picture is saved, failed for a missing reply, a bad status, an empty body or a
// failed save.
void PreviewDownloadingTask::OnFinished()
{
    if (m_detached)
        return;
    const std::shared_ptr<VexaNetworkReply> reply = m_downloader->GetReply();
    // The callbacks may destroy this task's table entry: keep copies.
    const DoneCallback done = m_done;
    const FailedCallback failed = m_failed;
    const int index = m_index;
    m_started = false;
    if (!reply) {
        LogHub::LogCString("Downloading preview failed: network reply is empty", false);
        if (failed)
            failed(index);
        return;
    }
    const std::shared_ptr<QByteArray> body = reply->GetBody();
    if (reply->GetStatus().IsOk() && body && !body->isEmpty()) {
        const QString path = SavePreview(cloud::UncompressReply(*body));
        if (!path.isEmpty()) {
            if (done)
                done(m_item, path, index);
        } else if (failed) {
            failed(index);
        }
        return;
    }
    LogFailure(reply->GetStatus().Reason());
    if (failed)
        failed(index);
}

void PreviewDownloadingTask::OnFailed()
{
    if (m_detached)
        return;
    LogHub::LogCString("Downloading preview failed: ", false);
    if (const std::shared_ptr<VexaNetworkReply> reply = m_downloader->GetReply())
        LogHub::Log(reply->GetStatus().Reason(), false);
    // Copied because the callback leads to RemoveTask, whose Detach clears m_failed while it would
    // still be running.
    const FailedCallback failed = m_failed;
    m_started = false;
    if (failed)
        failed(m_index);
}

// A cancel calls neither callback; the loader drops the table entry itself wherever it aborts a
// task.
void PreviewDownloadingTask::OnCanceled()
{
    m_started = false;
}

PreviewLoader::PreviewLoader(std::function<void(int)> notifier) : m_notifier(std::move(notifier))
{
    // A queued signal carries its arguments through Qt's meta type system, so the item type has to
    // be known before the first AddTask.
    RegisterItemDataMetaType();
    connect(this, &PreviewLoader::SignalAddPreviewTask, this, &PreviewLoader::AddTaskInMainThread,
            Qt::QueuedConnection);
    // With the default connection type the clear runs at once when emitted on the loader's thread
    // and is queued from any other.
    connect(this, &PreviewLoader::SignalClear, this, &PreviewLoader::ClearTasksInMainThread);
}

PreviewLoader::~PreviewLoader()
{
    emit SignalClear();
    // A clear queued from a worker may not have run: nothing is left behind.
    for (auto& entry : m_tasks) {
        entry.second->Detach();
        entry.second->Abort();
        delete entry.second;
    }
    m_tasks.clear();
}

void PreviewLoader::AddTask(SpItemData item, int index)
{
    emit SignalAddPreviewTask(std::move(item), index);
}

void PreviewLoader::AddTaskInMainThread(SpItemData item, int index)
{
    auto cloudItem = std::dynamic_pointer_cast<CloudItemData>(item);
    // One task per index: GetItem asks again as long as the file is missing, and repeats during
    // the download end here.
    if (!cloudItem || index < 0 || m_tasks.count(index))
        return;
    auto* task = new PreviewDownloadingTask(cloudItem, index);
    m_tasks[index] = task;
    // The lambdas hold a plain this, which stays valid because the loader's destructor detaches
    // its tasks and so drops them.
    task->Start(
        [this](std::shared_ptr<CloudItemData> done, QString path, int at) {
            OnPreviewDownloaded(done, path, at);
            RemoveTask(at);
        },
        [this](int at) { RemoveTask(at); });
}

void PreviewLoader::OnPreviewDownloaded(const std::shared_ptr<CloudItemData>& item, const QString& path, int index)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!item)
            return;
        if (!item->preview.isEmpty() && QFileInfo::exists(item->preview)) {
            // Another download of the same model came first.
            QFile::remove(path);
            return;
        }
        if (QFileInfo::exists(path)) {
            item->preview = path;
            CloudModelCache& cache = CloudModelCache::Instance();
            // Entered in the cache and saved right away, so a later MakeItem for this model finds
            // the file without a download.
            cache.SetPreview(item->modelId, path);
            cache.SaveForCurrentUser();
        }
    }
    // Called after m_mutex is released, so a slow listener does not hold up that lock.
    if (m_notifier)
        m_notifier(index);
}

void PreviewLoader::RemoveTask(int index)
{
    auto found = m_tasks.find(index);
    if (found == m_tasks.end())
        return;
    PreviewDownloadingTask* task = found->second;
    m_tasks.erase(found);
    task->Detach();
    task->Abort();
    // This runs inside the task's own OnFinished or OnFailed, so a plain delete would destroy the
    // object while its slot is still on the stack.
    task->deleteLater();
}

void PreviewLoader::ClearTasksInMainThread()
{
    for (auto& entry : m_tasks) {
        // Detached before the abort, so nothing the abort triggers can reach RemoveTask and change
        // m_tasks during this loop.
        entry.second->Detach();
        entry.second->Abort();
        entry.second->deleteLater();
    }
    m_tasks.clear();
    LogHub::LogCString("PreviewTasks cleared ", false);
}
