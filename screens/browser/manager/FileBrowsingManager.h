#pragma once

#include "screens/browser/items/IBrowsingManager.h"
#include "Sources/Utils/Tasks/ConcurrentIndexQueue.h"

#include <QFileInfo>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The engine of the local session browser: finds the session files under
// the VXM folder, probes them on loader threads, keeps those the current
// home screen can open, filters them by a search text and makes small
// preview pictures on demand, on worker threads, as PNG files in the
// screenshots folder.
//
// Under the 3D View home mode (15) it lists 3D View and imported-model
// sessions; under the others imported-model and scan sessions.
//
// The public operations belong to the GUI thread. Items are never changed
// in place once listed: a change replaces the item by an updated copy, so a
// painter holding an item never sees it change under its hands.
class FileBrowsingManager : public IBrowsingManager
{
    Q_OBJECT
public:
    FileBrowsingManager();
    ~FileBrowsingManager() override;

    // True when at least one candidate file was found; SignalLoadingFinished
    // follows once every file is probed. False (and no signal) otherwise.
    bool StartLoading();

    SpItemData GetItem(int position) override;
    int GetItemsCount() override;
    void UpdateItems(const QString& text) override;
    void RemoveItem(int position) override;
    void Clear() override;
    // The callback receives the visible position of the updated item.
    void SetUpdateItemCallback(std::function<void(int)> callback) override;
    void SetProgressCallback(std::function<void(float)> callback);
    // Containers of a newer format were left out of the last loading.
    bool HasNewerVersionFiles() const { return m_newerVersionFound; }

    // Replaces the item at a visible position by a copy changed by the
    // function; false when the position names no item.
    bool UpdateItem(int position, const std::function<void(SessionItemData&)>& change);

    void StopPreviewProcessing();
    void StartPreviewProcessing();
    void RequestPreview(int position);
    // Waits until no preview is queued or being made.
    void WaitForPreviews();

    // The folder's "*.vxm" files, then those of its sub-folders, depth
    // first; links to folders are not followed.
    static std::vector<QFileInfo> ScanFolder(const QString& folder);
    // "vxm_Preview_" + milliseconds + ".png" in the screenshots folder,
    // distinct for every call in the process.
    static QString MakePreviewFileName();
    // Removes every "vxm_Preview_" file of the screenshots folder.
    static void DeleteAllPreviewFiles();

signals:
    void SignalLoadingFinished();
    void SignalLoadingFinishedInternal();

private slots:
    void OnLoadingFinished();

private:
    void LoadWorker(int start, int stride, bool threeDView);
    void AddSessionItem(const QFileInfo& file, const std::string& sku, bool is3DView, bool isMotion);
    void CountLoadedFile(int total);
    void PreviewThread();
    void PreviewWorker();
    bool ExtractPreview(int index);
    void ApplyFilter(const QString& text);
    // Under m_itemsMutex: the item index of a visible position, -1 for none.
    int IndexOfPosition(int position) const;
    // Under m_itemsMutex: the visible position of an item index, -1 for none.
    int PositionOfIndex(int index) const;
    // Under m_workersMutex.
    void JoinWorkers();
    void JoinPreviewThread();
    static void DeletePreviewFile(const QString& path);

    std::atomic<bool> m_stopRequested{false};
    std::function<void(int)> m_itemUpdatedCallback;
    std::mutex m_itemUpdatedMutex;
    std::function<void(float)> m_progressCallback;
    std::mutex m_progressMutex;
    std::vector<std::shared_ptr<SessionItemData>> m_items;
    mutable std::mutex m_itemsMutex;
    uint32_t m_maxWorkers;
    std::vector<std::thread> m_workers;
    std::mutex m_workersMutex;
    std::mutex m_previewSaveMutex;
    QString m_filterText;
    bool m_filterActive = false;
    std::atomic<int32_t> m_visibleCount{0};
    std::thread m_previewThread;
    std::atomic<bool> m_previewThreadFinished{true};
    std::vector<int32_t> m_visibleIndices;
    std::atomic<int32_t> m_loadedCount{0};
    std::atomic<int32_t> m_activePreviewWorkers{0};
    std::mutex m_activeMutex;
    std::condition_variable m_activeChanged;
    std::vector<QFileInfo> m_files;
    ConcurrentIndexQueue m_previewQueue;
    std::mutex m_previewQueueMutex;
    std::atomic<bool> m_newerVersionFound{false};
};
