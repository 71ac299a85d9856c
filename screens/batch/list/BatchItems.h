#pragma once

#include "screens/browser/items/BrowserItems.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace lockfile {
class IVexaFileLockerImpl;
}

// The kind of entries one batch holds; a batch never mixes them.
enum BatchViewMode : int
{
    Sessions = 0,
    Videos = 1,
    Photos = 2,
};

// The outcome of the last stage run on a batch entry.
enum class BatchItemStatus : int32_t
{
    Error = 0,
    Uploaded = 1,
    Warning = 2,
    Imported = 3,
    Skipped = 4,
    Failed = 5,
    Canceled = 6,
    PresetApplied = 7,
};

using BatchItems = std::vector<SpItemData>;

namespace batchitems {

// A saved session the local browser found: its ItemData part copied, a
// fresh uuid, everything batch-specific at its start value.
std::shared_ptr<StatusedItemData> MakeSessionRecord(const ItemData& browserItem);
// A video file: title is the name without its last suffix; the title is
// also the SKU when it is a valid one.
std::shared_ptr<StatusedItemDataExt> MakeVideoRecord(const QString& filePath);
// A folder of photos; date is the time of its first photo.
std::shared_ptr<StatusedItemDataExt> MakePhotoFolderRecord(const QString& folderPath, const QDateTime& date);

// The only way an outcome is recorded: a held session lock goes back to the
// locker first, so another process may take the file at once.
void SetItemStatus(StatusedItemData& item, BatchItemStatus status, const QString& text);
void SetItemStatus(StatusedItemData& item, BatchItemStatus status, const QString& text,
                   lockfile::IVexaFileLockerImpl& locker);
// The same for a list entry; empty entries and other records are left alone.
void SetItemStatus(const SpItemData& item, BatchItemStatus status, const QString& text);

// The entries an upload run leaves: everything but Uploaded and Warning,
// empty slots included.
BatchItems RemoveFinishedItems(const BatchItems& items);
// The entries an import run leaves: those stopped by a full disc, empty
// slots included.
BatchItems KeepItemsForRetry(const BatchItems& items);

// The status's name as the log shows it, before translation.
QString StatusName(int32_t status);

} // namespace batchitems
