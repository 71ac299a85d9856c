/*
 * Lists the session files under the data folder and makes their preview pictures on demand.
 * StartLoading() scans the folder and shares the files among workers; the one that counts the last
 * file triggers OnLoadingFinished(), which joins them, sorts and filters. GetItem() queues an
 * entry without a preview, a dispatcher thread starts workers for the queue, and these swap in a
 * changed copy of the entry and report its position. Published items are replaced, not edited, so
 * a pointer handed out stays unchanged. Queued numbers are indices into m_items, and threads are
 * joined without m_itemsMutex held because they take it themselves.
 */
#include "screens/browser/manager/FileBrowsingManager.h"

#include "formats/vxm/IVXMContainer.h"
#include "formats/vxmlegacy/SessionProbes.h"
#include "formats/vxmutils/VXMVersion.h"
#include "imageprocessing/vimageqt/QtImageConversions.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Threads/AllowedCores.h"
#include "viewmodes/core/ModeHistory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>

namespace {

// Besides naming new previews, this marks the files that DeleteAllPreviewFiles() may remove.
constexpr const char* kPreviewPrefix = "vxm_Preview_";

bool PreviewExists(const QString& path)
{
    // The file is looked up on disk too, because a stored path outlives a deleted picture.
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

FileBrowsingManager::FileBrowsingManager()
    : m_maxWorkers(std::max<uint32_t>(static_cast<uint32_t>(vexathread::AllowedCores()), 8u))
{
    RegisterItemDataMetaType();
    // The signal comes from a worker, so Qt queues it to this object's thread. Run directly on the
    // worker, the slot would make that thread join itself.
    connect(this, &FileBrowsingManager::SignalLoadingFinishedInternal, this, &FileBrowsingManager::OnLoadingFinished);
}

FileBrowsingManager::~FileBrowsingManager()
{
    // Threads must be joined before the members go: destroying a std::thread that is still
    // joinable ends the process.
    Clear();
    std::lock_guard<std::mutex> lock(m_workersMutex);
    JoinWorkers();
}

// The caller holds m_workersMutex. Loading and preview workers share this list, so both kinds are
// waited for, and neither may call this.
void FileBrowsingManager::JoinWorkers()
{
    for (std::thread& worker : m_workers)
        if (worker.joinable())
            worker.join();
    m_workers.clear();
}

void FileBrowsingManager::JoinPreviewThread()
{
    if (m_previewThread.joinable())
        m_previewThread.join();
}

std::vector<QFileInfo> FileBrowsingManager::ScanFolder(const QString& folder)
{
    std::vector<QFileInfo> found;
    QDir dir(folder);
    // A missing folder counts as an empty one and is not reported.
    if (folder.isEmpty() || !dir.exists())
        return found;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.vxm")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    found.insert(found.end(), files.begin(), files.end());
    // A link to a folder may lead back up the tree; such a cycle never ends.
    const QFileInfoList folders = dir.entryInfoList(
        {QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo& sub : folders) {
        std::vector<QFileInfo> inner = ScanFolder(sub.absoluteFilePath());
        found.insert(found.end(), inner.begin(), inner.end());
    }
    return found;
}

bool FileBrowsingManager::StartLoading()
{
    m_newerVersionFound = false;
    // Called before m_workersMutex is taken, since it locks that mutex itself and a std::mutex
    // can't be locked twice by one thread.
    StopPreviewProcessing();
    std::lock_guard<std::mutex> workers(m_workersMutex);
    JoinWorkers();
    const QByteArray loading = VexaPhrases::Loading().toUtf8();
    LogHub::Progress(0.15f, loading.constData());
    // Workers read m_files without a lock, so it changes only here, after they have been joined.
    m_files.clear();
    {
        std::lock_guard<std::mutex> items(m_itemsMutex);
        m_items.clear();
        m_visibleCount = 0;
    }
    m_files = ScanFolder(DataPaths::VXMDir());
    // No worker starts in this case, so SignalLoadingFinished does not follow; the caller has to
    // act on the false.
    if (m_files.empty())
        return false;
    // Three files start three workers even when the limit is 8.
    const int count = int(std::min<size_t>(m_files.size(), m_maxWorkers));
    const int threads = std::max(1, count);
    const bool threeDView = GetCurrentHomeViewModeId() == 15;
    // Reset before the first worker starts, because workers begin counting at once.
    m_loadedCount = 0;
    m_workers.reserve(threads);
    for (int i = 0; i < threads; ++i)
        m_workers.emplace_back(&FileBrowsingManager::LoadWorker, this, i, threads, threeDView);
    return true;
}

void FileBrowsingManager::LoadWorker(int start, int stride, bool threeDView)
{
    const int total = int(m_files.size());
    // Each worker takes its own stride: of 10 files and 4 workers, worker 1 reads files 1, 5 and
    // 9. No file is read twice and no lock is needed.
    for (int i = start; i < total; i += stride) {
        const QFileInfo& file = m_files[size_t(i)];
        vexaformat::SessionFileInfo info;
        info.path = file.absoluteFilePath().toStdString();
        if (vexaformat::legacy::GetSessionFileInfo(info)) {
            if (info.category == vexaformat::legacy::kCategory3DView) {
                bool listed = threeDView;
                // A legacy 3D View has no version; it is converted when opened.
                if (listed && vexaformat::IsVXMContainerFile(info.path)) {
                    const vexaformat::VXMVersion version(info.version);
                    const vexaformat::VXMVersion current;
                    // A version that can't be parsed hides the file quietly, while one above the
                    // current version also sets m_newerVersionFound.
                    if (!version.IsParsed() || !current.IsParsed()) {
                        listed = false;
                    } else if (current < version) {
                        m_newerVersionFound = true;
                        listed = false;
                    }
                }
                if (listed)
                    AddSessionItem(file, info.sku, true, !info.isStaticObject);
            } else if (info.category == vexaformat::legacy::kCategoryImportedModel) {
                AddSessionItem(file, info.sku, false, false);
            } else if (info.category == vexaformat::legacy::kCategoryScan && !threeDView) {
                AddSessionItem(file, info.sku, false, false);
            }
        }
        // Unreadable and unlisted files count as well; otherwise the total would not be reached
        // and loading would not finish.
        CountLoadedFile(total);
    }
}

void FileBrowsingManager::AddSessionItem(const QFileInfo& file, const std::string& sku, bool is3DView, bool isMotion)
{
    auto item = std::make_shared<SessionItemData>();
    // Cuts only the last suffix, so "a.b.vxm" is named "a.b".
    item->name = file.completeBaseName();
    item->path = file.absoluteFilePath();
    item->sku = QString::fromStdString(sku);
    item->time = file.lastModified();
    item->is3DView = is3DView;
    item->isMotion = isMotion;
    // The item is complete before the lock is taken, which keeps the lock short. The order of
    // arrival depends on the threads and is settled by the later sort.
    std::lock_guard<std::mutex> lock(m_itemsMutex);
    m_items.push_back(std::move(item));
}

void FileBrowsingManager::CountLoadedFile(int total)
{
    // The value returned by this increment is compared below, not a second read of the counter, so
    // a single worker sees the total.
    const int loaded = ++m_loadedCount;
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        // Loading fills the bar from 0.15 to 1: after 4 of 10 files it stands at 0.15 + 0.34 =
        // 0.49. The callback runs on a worker with m_progressMutex held, so it must not set a new
        // callback.
        if (m_progressCallback)
            m_progressCallback(0.15f + 0.85f * float(loaded) / float(total));
    }
    if (loaded == total)
        emit SignalLoadingFinishedInternal();
}

void FileBrowsingManager::OnLoadingFinished()
{
    LogHub::LogCString("OnLoadingFinished ==>", false);
    {
        std::lock_guard<std::mutex> workers(m_workersMutex);
        // After this join no loading worker can still be adding to m_items.
        JoinWorkers();
    }
    m_activePreviewWorkers = 0;
    {
        std::lock_guard<std::mutex> lock(m_itemsMutex);
        // Sorting by name without regard to case makes the list independent of which worker
        // finished first.
        std::sort(m_items.begin(), m_items.end(), [](const auto& a, const auto& b) {
            return QString::compare(a->name, b->name, Qt::CaseInsensitive) < 0;
        });
    }
    // The kept filter is applied afresh: its old positions named the items
    // of the previous loading.
    ApplyFilter(m_filterText);
    emit SignalLoadingFinished();
    LogHub::LogCString("OnLoadingFinished <== ", false);
}

void FileBrowsingManager::UpdateItems(const QString& text)
{
    // Repeating the same text changes nothing and is skipped, but an empty text is applied again
    // each time. OnLoadingFinished() goes to ApplyFilter() directly because this test would drop
    // its unchanged text.
    if (!text.isEmpty() && text.compare(m_filterText, Qt::CaseInsensitive) == 0)
        return;
    ApplyFilter(text);
}

void FileBrowsingManager::ApplyFilter(const QString& text)
{
    // Has to come before the lock: preview workers take m_itemsMutex, so joining them while
    // holding it would deadlock.
    StopPreviewProcessing();
    std::lock_guard<std::mutex> lock(m_itemsMutex);
    m_filterText = text;
    m_filterActive = !text.isEmpty();
    m_visibleIndices.clear();
    if (m_filterActive) {
        // Indices are added in ascending order, which the binary search in PositionOfIndex()
        // relies on.
        for (size_t i = 0; i < m_items.size(); ++i) {
            const SessionItemData& item = *m_items[i];
            if (item.name.contains(text, Qt::CaseInsensitive) || item.sku.contains(text, Qt::CaseInsensitive))
                m_visibleIndices.push_back(int32_t(i));
        }
        m_visibleCount = int32_t(m_visibleIndices.size());
    } else {
        m_visibleCount = int32_t(m_items.size());
    }
}

// The caller holds m_itemsMutex. With visible indices 2, 5 and 9, position 1 gives index 5 and
// position 3 gives -1.
int FileBrowsingManager::IndexOfPosition(int position) const
{
    if (position < 0)
        return -1;
    if (m_filterActive)
        return position < int(m_visibleIndices.size()) ? m_visibleIndices[size_t(position)] : -1;
    return position < int(m_items.size()) ? position : -1;
}

// The reverse of IndexOfPosition(), under the same lock: with 2, 5 and 9 visible, index 5 gives
// position 1, and index 6, hidden by the filter, gives -1.
int FileBrowsingManager::PositionOfIndex(int index) const
{
    if (!m_filterActive)
        return index;
    const auto found = std::lower_bound(m_visibleIndices.begin(), m_visibleIndices.end(), index);
    if (found == m_visibleIndices.end() || *found != index)
        return -1;
    return int(found - m_visibleIndices.begin());
}

int FileBrowsingManager::GetItemsCount()
{
    return m_visibleCount;
}

SpItemData FileBrowsingManager::GetItem(int position)
{
    std::shared_ptr<SessionItemData> item;
    {
        std::lock_guard<std::mutex> lock(m_itemsMutex);
        // StartLoading() sets the count to 0, so the half-filled list stays hidden until the
        // filter is applied.
        if (position >= m_visibleCount)
            return nullptr;
        const int index = IndexOfPosition(position);
        if (index >= 0)
            item = m_items[size_t(index)];
    }
    // Done after the lock is released, since RequestPreview() takes it again. The entry is
    // returned without its picture; the item-updated callback later makes the tile ask once more.
    if (item && item->previewWanted && !PreviewExists(item->preview)) {
        RequestPreview(position);
        StartPreviewProcessing();
    }
    return item;
}

bool FileBrowsingManager::UpdateItem(int position, const std::function<void(SessionItemData&)>& change)
{
    std::lock_guard<std::mutex> lock(m_itemsMutex);
    const int index = IndexOfPosition(position);
    if (index < 0 || position >= m_visibleCount)
        return false;
    // Changing a copy leaves the object intact for anyone still holding the old pointer, such as a
    // paint in progress.
    auto updated = std::make_shared<SessionItemData>(*m_items[size_t(index)]);
    // Copying draws a new uuid, so the old one is put back to keep the entry's identity.
    updated->uuid = m_items[size_t(index)]->uuid;
    updated->is3DView = m_items[size_t(index)]->is3DView;
    updated->isMotion = m_items[size_t(index)]->isMotion;
    // Runs with m_itemsMutex held, so the function must not call methods of this manager that lock
    // it.
    change(*updated);
    m_items[size_t(index)] = std::move(updated);
    return true;
}

void FileBrowsingManager::RequestPreview(int position)
{
    int index = -1;
    {
        std::lock_guard<std::mutex> lock(m_itemsMutex);
        index = IndexOfPosition(position);
        if (index < 0 || PreviewExists(m_items[size_t(index)]->preview))
            return;
    }
    std::lock_guard<std::mutex> queue(m_previewQueueMutex);
    // The queue holds indices, not positions: with 2, 5 and 9 visible, a request for position 1
    // queues 5.
    m_previewQueue.Push(index, false);
}

void FileBrowsingManager::StartPreviewProcessing()
{
    // A dispatcher that is still running will find the new index in the queue by itself.
    if (!m_previewThreadFinished && m_previewThread.joinable())
        return;
    if (m_previewThread.joinable()) {
        LogHub::LogCString("StartPreviewProcessing join", false);
        // A finished thread stays joinable, and assigning a new one over it would end the process.
        m_previewThread.join();
    }
    m_previewThreadFinished = false;
    m_previewThread = std::thread(&FileBrowsingManager::PreviewThread, this);
}

void FileBrowsingManager::PreviewThread()
{
    m_previewThreadFinished = false;
    LogHub::LogCString("PreviewProcessingThread started", false);
    // With no preview worker active, the threads left in the list have finished or are about to,
    // and joining them keeps the list from growing.
    if (m_activePreviewWorkers == 0) {
        std::lock_guard<std::mutex> workers(m_workersMutex);
        JoinWorkers();
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> queue(m_previewQueueMutex);
            if (m_previewQueue.IsEmpty()) {
                // Set while the queue is locked, so a request pushed afterwards sees the flag and
                // starts a new dispatcher instead of staying in the queue.
                m_previewThreadFinished = true;
                break;
            }
        }
        if (m_stopRequested)
            break;
        {
            // At the limit, wait for a worker to end (or for a stop).
            std::unique_lock<std::mutex> active(m_activeMutex);
            m_activeChanged.wait(active, [this] {
                // Testing the stop flag here too lets StopPreviewProcessing() end the wait when
                // every slot is taken.
                return m_stopRequested || m_activePreviewWorkers < int32_t(m_maxWorkers);
            });
        }
        if (m_stopRequested)
            break;
        std::lock_guard<std::mutex> workers(m_workersMutex);
        // Counted as active from its start, so the limit holds.
        ++m_activePreviewWorkers;
        // One worker is added per turn while the queue still has entries, so a few requests start
        // few workers.
        m_workers.emplace_back(&FileBrowsingManager::PreviewWorker, this);
    }
    m_previewThreadFinished = true;
    LogHub::LogCString("PreviewProcessingThread finished", false);
}

void FileBrowsingManager::PreviewWorker()
{
    for (;;) {
        const int index = m_previewQueue.PopFront();
        // A negative index or a stop ends the worker; a failed extraction just moves on to the
        // next entry.
        if (index < 0 || m_stopRequested)
            break;
        if (!ExtractPreview(index))
            continue;
        int position = -1;
        {
            std::lock_guard<std::mutex> lock(m_itemsMutex);
            position = PositionOfIndex(index);
        }
        std::lock_guard<std::mutex> lock(m_itemUpdatedMutex);
        // An entry the filter hides has position -1 and is not reported. The callback runs on this
        // worker with m_itemUpdatedMutex held, so it must not set a new callback.
        if (position >= 0 && m_itemUpdatedCallback)
            m_itemUpdatedCallback(position);
    }
    {
        // Counting down under the mutex the dispatcher waits with keeps it from missing the change
        // between its test and its sleep.
        std::lock_guard<std::mutex> active(m_activeMutex);
        --m_activePreviewWorkers;
    }
    m_activeChanged.notify_all();
}

bool FileBrowsingManager::ExtractPreview(int index)
{
    std::shared_ptr<SessionItemData> item;
    {
        std::lock_guard<std::mutex> lock(m_itemsMutex);
        if (index < 0 || index >= int(m_items.size()))
            return false;
        // Holding the pointer lets the slow file reading below run without the lock.
        item = m_items[size_t(index)];
    }
    if (!item)
        return false;
    // The same entry can be queued more than once; a picture already made counts as success.
    if (PreviewExists(item->preview))
        return true;
    const std::string path = item->path.toStdString();
    QImage picture;
    bool read = false;
    if (vexaformat::IsVXMContainerFile(path)) {
        if (auto thumbnail = vexaformat::ReadVXMContainerThumbnail(path)) {
            picture = vimage::opencv::ToQImage(thumbnail);
            read = true;
        }
    } else {
        read = vexaformat::legacy::ReadLegacyPreview(path, picture);
    }
    if (!read) {
        LogHub::Log(QStringLiteral("VexaBrowserDialog | Can't open file for loading\n%1").arg(item->path), false);
        // previewWanted stays true here, so a file that can't be read now is tried again when its
        // tile is next asked for.
        return false;
    }
    // Shrinks to fit 95x95 and leaves smaller pictures alone. A 400x300 picture becomes about
    // 95x71; a 300x400 one goes to about 95x127 and then to about 71x95.
    if (picture.width() > 95)
        picture = picture.scaledToWidth(95, Qt::SmoothTransformation);
    if (picture.height() > 95)
        picture = picture.scaledToHeight(95, Qt::SmoothTransformation);

    auto replace = [this, &item](const std::function<void(SessionItemData&)>& change) {
        std::lock_guard<std::mutex> lock(m_itemsMutex);
        // The entry is found by its pointer under a fresh lock; if it was replaced or removed in
        // the meantime, the change is dropped.
        auto found = std::find(m_items.begin(), m_items.end(), item);
        if (found == m_items.end())
            return;
        auto updated = std::make_shared<SessionItemData>(*item);
        updated->uuid = item->uuid;
        updated->is3DView = item->is3DView;
        updated->isMotion = item->isMotion;
        change(*updated);
        *found = std::move(updated);
    };
    if (picture.isNull()) {
        LogHub::Log(QStringLiteral("FileBrowsingManager | Preview is empty\n%1").arg(item->path), false);
        // The file was read but holds no picture, so asking again would bring nothing.
        replace([](SessionItemData& changed) { changed.previewWanted = false; });
        return false;
    }
    std::lock_guard<std::mutex> save(m_previewSaveMutex);
    if (PreviewExists(item->preview))
        return true;
    const QString name = MakePreviewFileName();
    QDir().mkpath(QFileInfo(name).absolutePath());
    // A preview that could not be written is asked for again at the next paint.
    if (!picture.save(name)) {
        LogHub::Log(QStringLiteral("FileBrowsingManager | Can't save preview: ") + name, false);
        return false;
    }
    // The path is published after the file is written, so a tile does not load a half-written
    // picture.
    replace([&name](SessionItemData& changed) { changed.preview = name; });
    return true;
}

QString FileBrowsingManager::MakePreviewFileName()
{
    // One name source for every manager of the process.
    static std::mutex mutex;
    static qint64 last = 0;
    std::lock_guard<std::mutex> lock(mutex);
    // Starting above the last number keeps two calls within one millisecond apart: the first takes
    // 1000, the second 1001. The loop then skips names already on disk.
    qint64 ms = std::max(QDateTime::currentMSecsSinceEpoch(), last + 1);
    QString path;
    for (;; ++ms) {
        path = DataPaths::ScreenShots(QLatin1String(kPreviewPrefix) + QString::number(ms) + QStringLiteral(".png"));
        if (!QFileInfo::exists(path))
            break;
    }
    last = ms;
    return path;
}

void FileBrowsingManager::DeletePreviewFile(const QString& path)
{
    // A file that is already gone is not an error and is not logged.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (!QFile::remove(path))
        LogHub::Log(QStringLiteral("DeletePreviewFiles | Can't delete preview: ") + path, false);
}

void FileBrowsingManager::RemoveItem(int position)
{
    if (position < 0)
        return;
    // Waits for the queue to be worked off instead of stopping it, because the removal shifts the
    // later indices that queued requests refer to.
    JoinPreviewThread();
    {
        std::lock_guard<std::mutex> workers(m_workersMutex);
        JoinWorkers();
    }
    std::lock_guard<std::mutex> lock(m_itemsMutex);
    if (position >= m_visibleCount)
        return;
    const int index = IndexOfPosition(position);
    if (index < 0)
        return;
    DeletePreviewFile(m_items[size_t(index)]->preview);
    m_items.erase(m_items.begin() + index);
    --m_visibleCount;
    // The erased entry moves the later ones down by one: with 2, 5 and 9 visible, removing
    // position 1 leaves 2 and 8.
    if (m_filterActive) {
        m_visibleIndices.erase(m_visibleIndices.begin() + position);
        for (size_t i = size_t(position); i < m_visibleIndices.size(); ++i)
            --m_visibleIndices[i];
    }
}

void FileBrowsingManager::DeleteAllPreviewFiles()
{
    QDir folder(DataPaths::ScreenShots(QString()));
    if (!folder.exists())
        return;
    const QStringList names = folder.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (name.startsWith(QLatin1String(kPreviewPrefix), Qt::CaseSensitive))
            DeletePreviewFile(folder.absoluteFilePath(name));
}

void FileBrowsingManager::Clear()
{
    LogHub::LogCString("FileBrowsingManager Cleared", false);
    StopPreviewProcessing();
    DeleteAllPreviewFiles();
    std::lock_guard<std::mutex> lock(m_itemsMutex);
    // Forgets the filter as well, whereas StartLoading() keeps it to apply to the new list.
    m_filterText.clear();
    m_filterActive = false;
    m_visibleIndices.clear();
    m_visibleCount = 0;
    m_items.clear();
}

void FileBrowsingManager::StopPreviewProcessing()
{
    {
        std::lock_guard<std::mutex> active(m_activeMutex);
        // Set under m_activeMutex so the dispatcher can't test the old value and then sleep
        // through the notification.
        m_stopRequested = true;
    }
    m_activeChanged.notify_all();
    m_previewQueue.Clear();
    // The dispatcher is joined before the workers because it is what adds them; the other order
    // could leave a new one running.
    JoinPreviewThread();
    m_previewThreadFinished = true;
    {
        std::lock_guard<std::mutex> workers(m_workersMutex);
        // Loading workers do not look at the stop flag, so this waits until they have read their
        // files.
        JoinWorkers();
    }
    // Cleared last, once no thread is left to see it; left set, it would end later preview threads
    // at once.
    m_stopRequested = false;
}

// Lets the queued previews finish, unlike StopPreviewProcessing(), which drops them.
void FileBrowsingManager::WaitForPreviews()
{
    JoinPreviewThread();
    std::lock_guard<std::mutex> workers(m_workersMutex);
    JoinWorkers();
}

void FileBrowsingManager::SetUpdateItemCallback(std::function<void(int)> callback)
{
    // The lock waits for a call in progress, so the old callback is no longer running when this
    // returns.
    std::lock_guard<std::mutex> lock(m_itemUpdatedMutex);
    m_itemUpdatedCallback = std::move(callback);
}

void FileBrowsingManager::SetProgressCallback(std::function<void(float)> callback)
{
    // Workers hold this mutex during the call, so the function can't be swapped while it runs.
    std::lock_guard<std::mutex> lock(m_progressMutex);
    m_progressCallback = std::move(callback);
}
