/*
 * Fills a table of item slots from the cloud on two worker threads, each with an UploadService of
 * its own. UpdateItems restarts the search thread, which sizes the table by the count and stores
 * the first page. GetItem on an empty slot queues its index for the paging thread, which loads a
 * page from there. Both threads store through StoreModel, which also asks for missing previews.
 * Atomic flags tell the threads between steps to give up their work, and both are joined before
 * the services go.
 */
#include "screens/cloud/manager/CloudBrowsingManagerImpl.h"

#include "Module/Cloud/Common/ModelCache/CloudModelCache.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "screens/cloud/manager/PreviewLoader.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QDateTime>
#include <QFileInfo>
#include <QVariant>

#include <chrono>
#include <vector>

CloudBrowsingManagerImpl::CloudBrowsingManagerImpl()
{
    Init();
}

void CloudBrowsingManagerImpl::Init()
{
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    m_pagingService = std::make_unique<UploadService>();
    m_pagingService->SetUserInfo(user);
    m_searchService = std::make_unique<UploadService>();
    m_searchService->SetUserInfo(user);
    // A finished preview is reported through the same callback as a newly stored item.
    m_previewLoader = std::make_unique<PreviewLoader>([this](int index) { NotifyItemUpdated(index); });
    qint64 count = 0;
    m_countFailed = !m_pagingService->GetModelsCount(count, QString());
    if (m_countFailed)
        m_countError = m_pagingService->GetLastError().GetUserMessage();
    m_slots.Resize(m_countFailed ? 0 : PlausibleCount(count));
}

CloudBrowsingManagerImpl::~CloudBrowsingManagerImpl()
{
    // Both threads are joined before the loader and services they use are destroyed. The search
    // may still add previews after the first call; the loader's own destructor drops those.
    ClearSearchEnvironment();
    StopSearch();
    CloudModelCache::Instance().SaveForCurrentUser();
    m_previewLoader.reset();
    m_searchService.reset();
    m_pagingService.reset();
}

int CloudBrowsingManagerImpl::MaxModelsCount()
{
    QVariant value;
    // A setting that is missing, not convertible to int, zero or negative falls back to the
    // default.
    if (UserSettings* settings = UserSettings::Instance())
        if (settings->GetValue(QStringLiteral("MaxCloudModelsCount"), value) && value.canConvert<int>() &&
            value.toInt() > 0)
            return value.toInt();
    return kDefaultMaxModelsCount;
}

int CloudBrowsingManagerImpl::CountModels(UploadService& service, const QString& text)
{
    qint64 count = 0;
    if (!service.GetModelsCount(count, text))
        return 0;
    return PlausibleCount(count);
}

int CloudBrowsingManagerImpl::PlausibleCount(qint64 count)
{
    // With the default limit, 100000 passes and 100001 becomes 0. The test also makes the
    // narrowing to int lossless.
    if (count < 0 || count > MaxModelsCount()) {
        LogHub::Log(QStringLiteral("CloudBrowsingManager | implausible models count: ") + QString::number(count),
                    false);
        return 0;
    }
    return static_cast<int>(count);
}

void CloudBrowsingManagerImpl::SetUpdateItemCallback(std::function<void(int)> callback)
{
    std::lock_guard<std::mutex> lock(m_updateItemMutex);
    m_updateItemCallback = std::move(callback);
}

void CloudBrowsingManagerImpl::SetSearchFinishedCallback(std::function<void()> callback)
{
    std::lock_guard<std::mutex> lock(m_searchFinishedMutex);
    m_searchFinishedCallback = std::move(callback);
}

void CloudBrowsingManagerImpl::NotifyItemUpdated(int index)
{
    // The callback runs with the mutex held, so once SetUpdateItemCallback returns, the earlier
    // callback is no longer running. For the same reason a callback must not set the callback
    // itself.
    std::lock_guard<std::mutex> lock(m_updateItemMutex);
    if (m_updateItemCallback)
        m_updateItemCallback(index);
}

void CloudBrowsingManagerImpl::NotifySearchFinished()
{
    std::lock_guard<std::mutex> lock(m_searchFinishedMutex);
    if (m_searchFinishedCallback)
        m_searchFinishedCallback();
}

// Checks once at once and then up to the given number of times, each after a pause: 3 attempts
// mean four checks and at least 900 ms of pauses before it gives up.
bool CloudBrowsingManagerImpl::WaitForConnection(int attempts)
{
    VexaNetworkStatus status;
    if (VexaNetworkManager::CheckSpecConnection(status, 1000, 3))
        return true;
    for (int retry = 0; retry < attempts; ++retry) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (VexaNetworkManager::CheckSpecConnection(status, 1000, 3))
            return true;
    }
    return false;
}

QString CloudBrowsingManagerImpl::SearchText()
{
    std::lock_guard<std::mutex> lock(m_searchTextMutex);
    return m_searchText;
}

void CloudBrowsingManagerImpl::UpdateItems(const QString& text)
{
    const QString current = SearchText();
    // "Chair" after "chair" is no new search and keeps the loaded slots. An empty text passes this
    // test even when repeated, so it reloads the whole list.
    if (!text.isEmpty() && text.toLower() == current.toLower())
        return;
    // Paging is joined before the text changes, as LoadPage reads the text for each page; no page
    // of the old text is still loading when the new search starts.
    ClearSearchEnvironment();
    {
        std::lock_guard<std::mutex> lock(m_searchTextMutex);
        m_searchText = text;
    }
    StartSearchThread();
    LogHub::LogCString("UpdateItems: finished", false);
}

void CloudBrowsingManagerImpl::StartSearchThread()
{
    std::lock_guard<std::mutex> lock(m_searchMutex);
    // m_restart decides under the mutex whether the thread goes on; m_restartFlag is its atomic
    // twin, which DoSearch reads between steps without locking.
    m_restart = true;
    m_restartFlag = true;
    if (m_searchRunning)
        return; // the running thread sees the restart before it may end
    // A thread that has ended still needs a join, as assigning to a joinable std::thread
    // terminates the program. DoSearch no longer takes m_searchMutex itself after clearing
    // m_searchRunning, so the join can hold it.
    if (m_searchThread.joinable())
        m_searchThread.join();
    m_searchRunning = true;
    m_searchThread = std::thread([this] { DoSearch(); });
}

void CloudBrowsingManagerImpl::StopSearch()
{
    if (m_searchService)
        static_cast<NetworkServiceBase&>(*m_searchService).Stop(QString());
    {
        std::lock_guard<std::mutex> lock(m_searchMutex);
        // Withdraws a pending restart, so the loop ends at its next pass instead of starting
        // another search.
        m_restart = false;
        m_restartFlag = false;
    }
    if (m_searchThread.joinable())
        m_searchThread.join();
    if (m_searchService) {
        m_searchService->Resume();
        m_searchService->ResetState();
    }
}

// Each pass takes one pending restart and runs one search. Every continue leads back to the top,
// where a new restart begins the next pass and none ends the thread. NotifySearchFinished
// therefore runs once per thread, after the last pass, even when that pass failed or found
// nothing.
void CloudBrowsingManagerImpl::DoSearch()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_searchMutex);
            if (!m_restart) {
                m_searchRunning = false;
                break;
            }
            m_restart = false;
            m_restartFlag = false;
        }
        // Until the count arrives the table has no slots, so GetItem finds every index out of
        // range and queues nothing.
        m_slots.Clear();
        const QString text = SearchText();
        LogHub::Log(QStringLiteral("DoSearch | start | search string = %1").arg(text), false);
        if (!WaitForConnection(3))
            continue;
        const int count = CountModels(*m_searchService, text);
        // The count belongs to a text no longer wanted: the table stays empty and the next pass
        // reads the new text.
        if (m_restartFlag)
            continue;
        m_slots.Resize(count);
        LogHub::Log(QStringLiteral("DoSearch | Items count = %1").arg(count), false);
        if (count == 0)
            continue;
        const std::vector<SharedCloudModelData> page = m_searchService->GetModels(0, m_pageSize, text);
        if (m_restartFlag)
            continue;
        int index = 0;
        for (const SharedCloudModelData& model : page) {
            if (m_restartFlag)
                break;
            // Stored models are not announced one by one as in LoadPage; NotifySearchFinished
            // covers the first page.
            if (model)
                StoreModel(*model, index);
            // Counts null records too, so each model keeps its place: if the second record is
            // null, slot 1 stays empty and the third goes into slot 2.
            ++index;
        }
    }
    LogHub::Log(QStringLiteral("DoSearch | Finished | search string = %1").arg(SearchText()), false);
    NotifySearchFinished();
}

void CloudBrowsingManagerImpl::ClearSearchEnvironment()
{
    LogHub::LogCString("ClearSearchEnvironment ==> ", false);
    // Raised before the join, so the paging thread leaves at its next check, even in the middle of
    // a page.
    m_busy = true;
    static_cast<NetworkServiceBase&>(*m_pagingService).Stop(QString());
    m_requests.Clear();
    if (m_pagingThread.joinable())
        m_pagingThread.join();
    m_pagingDone = true;
    if (m_previewLoader)
        emit m_previewLoader->SignalClear();
    m_pagingService->Resume();
    // The service's stop hook also cancels it for good: pages asked for
    // after this clearing must reach the cloud again.
    m_pagingService->ResetState();
    // Lowered only after the join and the reset, since a paging thread ends at once when it finds
    // the flag raised.
    m_busy = false;
    LogHub::LogCString("ClearSearchEnvironment <== ", false);
}

// An empty result for an index in range means that its page has been requested; the update
// callback follows when the item is stored.
SpItemData CloudBrowsingManagerImpl::GetItem(int index)
{
    SpItemData item = m_slots.Get(index);
    if (item) {
        // A preview never fetched, or deleted since, is asked for again on each call; the loader
        // ignores an index that already has a task.
        if (item->previewWanted && m_previewLoader && !QFileInfo::exists(item->preview))
            m_previewLoader->AddTask(item, index);
        return item;
    }
    if (index < 0 || index >= m_slots.Size())
        return SpItemData();
    // The paging thread finds the queue empty and sets m_pagingDone under this same lock. So a
    // pushed index is either taken by the running thread or seen here as needing a new one, and
    // the ended thread can be joined without it waiting for the lock.
    std::lock_guard<std::mutex> lock(m_requestsMutex);
    m_requests.Push(index, m_queueToFront);
    if (!m_pagingThread.joinable() || m_pagingDone) {
        if (m_pagingThread.joinable())
            m_pagingThread.join();
        m_pagingDone = false;
        m_pagingThread = std::thread([this] { DoRequestedIndexProcessing(); });
    }
    return SpItemData();
}

void CloudBrowsingManagerImpl::DoRequestedIndexProcessing()
{
    for (;;) {
        if (m_pagingDone || m_busy) {
            m_pagingDone = true;
            return;
        }
        if (!WaitForConnection(3)) {
            LogHub::Log(QStringLiteral("DoRequestedIndexProcessing |  Connection problem"), false);
            // Without a connection the queued pages are dropped, not retried. Their slots stay
            // empty, and the next GetItem on one of them asks again.
            std::lock_guard<std::mutex> lock(m_requestsMutex);
            m_requests.Clear();
            m_pagingDone = true;
            return;
        }
        int start = -1;
        {
            std::lock_guard<std::mutex> lock(m_requestsMutex);
            start = m_requests.PopFront();
            if (start < 0)
                m_pagingDone = true;
        }
        if (start >= 0)
            LoadPage(start);
    }
}

// A page begins at the asked index, not at a multiple of the page size: a request for 37 covers 37
// to 56. StoreModel takes each index it handles out of the queue, so requests waiting for 38 to 56
// need no load of their own.
void CloudBrowsingManagerImpl::LoadPage(int start)
{
    const QString text = SearchText();
    const std::vector<SharedCloudModelData> page = m_pagingService->GetModels(start, m_pageSize, text);
    int index = start;
    for (const SharedCloudModelData& model : page) {
        if (model && StoreModel(*model, index))
            NotifyItemUpdated(index);
        ++index;
        if (m_busy)
            return;
    }
}

bool CloudBrowsingManagerImpl::StoreModel(const CloudModelData& model, int index)
{
    // Done before any test, as the request has been answered even if the model is not stored.
    m_requests.Remove(index);
    if (index < 0 || index >= m_slots.Size())
        return false;
    std::shared_ptr<CloudItemData> item = MakeItem(model);
    // Read before the slot is shared: from then on the GUI thread owns the
    // item's preview path.
    const bool wantsPreview = item->previewWanted && !QFileInfo::exists(item->preview);
    // The table may have changed since the range test, so SetIfEmpty tests again under its lock.
    // On false the slot was filled already or is gone, and LoadPage sends no notification.
    if (!m_slots.SetIfEmpty(index, item))
        return false;
    if (wantsPreview && m_previewLoader)
        m_previewLoader->AddTask(item, index);
    return true;
}

void CloudBrowsingManagerImpl::RemoveItem(int index)
{
    if (index < 0 || index >= m_slots.Size())
        return;
    // The paging thread is stopped and joined first: a page arriving while
    // the slots shift would land one place off.
    ClearSearchEnvironment();
    m_busy = true;
    // Only the local slot goes. After removing 3, the former slot 4 is slot 3; requests queued
    // under the old indices were dropped above.
    m_slots.RemoveAt(index);
    m_busy = false;
}

std::shared_ptr<CloudItemData> CloudBrowsingManagerImpl::MakeItem(const CloudModelData& model)
{
    auto item = std::make_shared<CloudItemData>();
    item->name = model.Name;
    item->sku = model.Alias;
    // The id doubles as the path because ItemSlotTable::FindById compares paths.
    item->path = model.Id;
    item->modelId = model.Id;
    item->ownerName = model.Owner;
    item->time = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(model.UploadedAt), Qt::UTC);
    item->previewWanted = true;
    // The cached path may be empty or name a file deleted since, so GetItem and StoreModel test
    // the disk before relying on it.
    item->preview = CloudModelCache::Instance().GetPreview(model.Id);
    item->isSimpleUpload = model.UploadKind == 0;
    item->isPrivate = model.IsPrivate;
    item->isUnlisted = model.IsDirect;
    item->hasAR = model.HasAR;
    item->version = model.Version;
    item->backgroundColor = model.BackgroundColor;
    return item;
}
