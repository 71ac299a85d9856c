#pragma once

#include "Module/Cloud/Common/ModelCache/CloudModelData.h"
#include "screens/browser/items/BrowserItems.h"
#include "screens/cloud/manager/ItemSlotTable.h"
#include "Sources/Utils/Tasks/ConcurrentIndexQueue.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class PreviewLoader;
class UploadService;

// One life of the cloud browser's list: the slot table sized by the count
// of the current search, the search thread (count and first page of a
// search, restarted while new texts arrive) and the paging thread (pages
// the view asks for, first in first out, 20 models from the asked index).
// Construction asks for the count of the empty search on the calling
// thread. All but the thread bodies run on the GUI thread.
class CloudBrowsingManagerImpl
{
public:
    static constexpr int kPageSize = 20;
    // Above this many models (user setting "MaxCloudModelsCount") a count
    // is taken for a failed one: no reply may size the table at will.
    static constexpr int kDefaultMaxModelsCount = 100000;

    CloudBrowsingManagerImpl();
    virtual ~CloudBrowsingManagerImpl();
    CloudBrowsingManagerImpl(const CloudBrowsingManagerImpl&) = delete;
    CloudBrowsingManagerImpl& operator=(const CloudBrowsingManagerImpl&) = delete;

    SpItemData GetItem(int index);
    int GetItemsCount() const { return m_slots.Size(); }
    void UpdateItems(const QString& text);
    void RemoveItem(int index);
    int FindItemIndex(const QString& id) const { return m_slots.FindById(id); }
    void SetUpdateItemCallback(std::function<void(int)> callback);
    void SetSearchFinishedCallback(std::function<void()> callback);

    // Stops paging and previews and forgets queued pages; a running search
    // goes on.
    void ClearSearchEnvironment();

    // The item of one model record, as a tile shows it.
    static std::shared_ptr<CloudItemData> MakeItem(const CloudModelData& model);
    static int MaxModelsCount();

    PreviewLoader* Previews() const { return m_previewLoader.get(); }
    // Whether the count of the empty search, asked at construction, failed
    // (then the list is empty for that reason, not because the account
    // holds no model), and the user text of that failure.
    bool CountFailed() const { return m_countFailed; }
    QString CountError() const { return m_countError; }

private:
    void Init();
    void NotifyItemUpdated(int index);
    void NotifySearchFinished();
    bool WaitForConnection(int attempts);
    // The count of a search; 0 for a failed or an implausible one.
    int CountModels(UploadService& service, const QString& text);
    // The count, or 0 (logged) when no account could hold that many.
    static int PlausibleCount(qint64 count);
    void DoSearch();
    void DoRequestedIndexProcessing();
    void LoadPage(int start);
    bool StoreModel(const CloudModelData& model, int index);
    QString SearchText();
    void StartSearchThread();
    // Stops the search service so a search retrying against a failing API
    // ends, then joins the thread.
    void StopSearch();

    std::atomic<bool> m_busy{false};
    std::function<void(int)> m_updateItemCallback;
    std::mutex m_updateItemMutex;
    std::function<void()> m_searchFinishedCallback;
    std::mutex m_searchFinishedMutex;
    ConcurrentIndexQueue m_requests;
    std::mutex m_requestsMutex;
    ItemSlotTable m_slots;
    bool m_countFailed = false;
    QString m_countError;
    QString m_searchText;
    std::mutex m_searchTextMutex;
    // The search thread's life and its restart are decided under one mutex:
    // a text asked for while the thread was about to end is never lost.
    std::thread m_searchThread;
    std::mutex m_searchMutex;
    bool m_restart = false;
    bool m_searchRunning = false;
    std::atomic<bool> m_restartFlag{false};
    std::thread m_pagingThread;
    std::atomic<bool> m_pagingDone{true};
    std::unique_ptr<UploadService> m_pagingService;
    std::unique_ptr<UploadService> m_searchService;
    std::unique_ptr<PreviewLoader> m_previewLoader;
    int m_pageSize = kPageSize;
    bool m_queueToFront = false;
};
