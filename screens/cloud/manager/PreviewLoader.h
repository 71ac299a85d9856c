#pragma once

#include "screens/browser/items/BrowserItems.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace orbqApi {
class AsyncDownloader;
}

// One preview download of a cloud tile. Created and run on the GUI thread;
// the downloader's signals reach it queued, so its callbacks never run
// inside the downloader's own emission.
class PreviewDownloadingTask : public QObject
{
    Q_OBJECT
public:
    using DoneCallback = std::function<void(std::shared_ptr<CloudItemData> item, QString path, int index)>;
    using FailedCallback = std::function<void(int index)>;

    PreviewDownloadingTask(std::shared_ptr<CloudItemData> item, int index);
    ~PreviewDownloadingTask() override;

    // Starts the GET once; later calls do nothing.
    void Start(DoneCallback done, FailedCallback failed);
    // Aborts the request; no callback follows.
    void Abort();
    // Cuts the downloader's connections, so no slot of this task runs again.
    void Detach();
    bool IsStarted() const { return m_started; }

    // The preview address of a model: the files address, "/preview/<user>/
    // w256-h192-cpad[-b<colour without #>]/<percent-encoded id>.jpeg".
    static QString MakePreviewUrl(const QString& userId, const QString& backgroundColor, const QString& modelId);
    // Writes the bytes into a new "model_preview_<ms>.jpeg" of the
    // screenshots folder; an existing file is never reused. Empty on failure.
    static QString SavePreview(const QByteArray& body);

private slots:
    void OnFinished();
    void OnFailed();
    void OnCanceled();

private:
    std::unique_ptr<orbqApi::AsyncDownloader> m_downloader;
    int m_index;
    std::shared_ptr<CloudItemData> m_item;
    DoneCallback m_done;
    FailedCallback m_failed;
    SharedUserInfo m_user;
    std::atomic<bool> m_started{false};
    // Set once removed: completions queued before the removal still arrive
    // and must do nothing (a failing request reports a failure and a finish).
    bool m_detached = false;
};

// The preview downloads of one browsing manager: at most one task per tile
// index, all run on the GUI thread. AddTask and SignalClear may come from
// any thread.
class PreviewLoader : public QObject
{
    Q_OBJECT
public:
    explicit PreviewLoader(std::function<void(int)> notifier);
    ~PreviewLoader() override;

    void AddTask(SpItemData item, int index);
    // Tasks now running, by index (GUI thread).
    size_t TaskCount() const { return m_tasks.size(); }
    bool HasTask(int index) const { return m_tasks.count(index) != 0; }

signals:
    void SignalAddPreviewTask(SpItemData item, int index);
    void SignalClear();

public slots:
    void AddTaskInMainThread(SpItemData item, int index);
    void ClearTasksInMainThread();

private:
    void OnPreviewDownloaded(const std::shared_ptr<CloudItemData>& item, const QString& path, int index);
    void RemoveTask(int index);

    // Owned; a removed task goes with deleteLater, since removal runs inside
    // the task's own completion slot.
    std::map<int, PreviewDownloadingTask*> m_tasks;
    std::function<void(int)> m_notifier;
    std::mutex m_mutex;
};
