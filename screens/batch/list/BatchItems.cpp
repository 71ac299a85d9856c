/*
 * Creates the records a batch list holds, records the outcome of a stage on them and picks the
 * entries that stay after a run. The two filters return new lists in the original order and leave
 * their input unchanged; the entries in both lists point to the same records.
 */
#include "screens/batch/list/BatchItems.h"

#include "Sources/Utils/FileLocks/VexaFileLocker.h"
#include "screens/sku/SkuQuestions.h"

#include <QFileInfo>

namespace batchitems {

namespace {

// A name that fails the SKU check gives an empty SKU, so the record starts without one instead of
// with an invalid one.
QString QuietSku(const QString& title)
{
    return ValidateSku(title, true) ? title : QString();
}

} // namespace

std::shared_ptr<StatusedItemData> MakeSessionRecord(const ItemData& browserItem)
{
    return std::make_shared<StatusedItemData>(browserItem);
}

std::shared_ptr<StatusedItemDataExt> MakeVideoRecord(const QString& filePath)
{
    auto record = std::make_shared<StatusedItemDataExt>();
    const QFileInfo info(filePath);
    record->path = filePath;
    // "boot.left.mp4" becomes "boot.left".
    record->name = info.completeBaseName();
    record->sku = QuietSku(record->name);
    record->time = info.lastModified();
    return record;
}

std::shared_ptr<StatusedItemDataExt> MakePhotoFolderRecord(const QString& folderPath, const QDateTime& date)
{
    auto record = std::make_shared<StatusedItemDataExt>();
    record->path = QString(folderPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With the separators unified above, one search is enough: "C:\shots\A12" gives the name
    // "A12". Without any slash the search returns -1 and the whole path is the name; a trailing
    // slash leaves the name empty.
    record->name = record->path.mid(record->path.lastIndexOf(QLatin1Char('/')) + 1);
    record->sku = QuietSku(record->name);
    record->time = date;
    return record;
}

void SetItemStatus(StatusedItemData& item, BatchItemStatus status, const QString& text,
                   lockfile::IVexaFileLockerImpl& locker)
{
    if (item.sessionLock)
        lockfile::Release(locker, item.sessionLock);
    item.statusInfo = text;
    item.status = static_cast<int32_t>(status);
}

void SetItemStatus(StatusedItemData& item, BatchItemStatus status, const QString& text)
{
    SetItemStatus(item, status, text, lockfile::VexaFileLocker::Instance());
}

void SetItemStatus(const SpItemData& item, BatchItemStatus status, const QString& text)
{
    // Casting a null pointer gives null, so this one test covers both empty entries and records of
    // another type.
    if (auto* record = dynamic_cast<StatusedItemData*>(item.get()))
        SetItemStatus(*record, status, text);
}

BatchItems RemoveFinishedItems(const BatchItems& items)
{
    BatchItems kept;
    for (const SpItemData& item : items) {
        // Entries without a status of this type fail the cast and are kept.
        const auto* record = dynamic_cast<const StatusedItemData*>(item.get());
        if (record && (record->status == int32_t(BatchItemStatus::Uploaded) ||
                       record->status == int32_t(BatchItemStatus::Warning)))
            continue;
        kept.push_back(item);
    }
    return kept;
}

BatchItems KeepItemsForRetry(const BatchItems& items)
{
    BatchItems kept;
    for (const SpItemData& item : items) {
        // Tested before the cast, which would turn an empty slot into null and so drop it.
        if (!item) {
            kept.push_back(item);
            continue;
        }
        // A record that is not a StatusedItemDataExt has no failure type to read here and is
        // dropped.
        const auto* record = dynamic_cast<const StatusedItemDataExt*>(item.get());
        if (record && record->importFailType == ImportFailType::NotEnoughDiscSpace)
            kept.push_back(item);
    }
    return kept;
}

// Takes the raw number because that is how records store the status; a value outside the enum gets
// a name too.
QString StatusName(int32_t status)
{
    switch (status) {
    case int32_t(BatchItemStatus::Error): return QStringLiteral("#Error");
    case int32_t(BatchItemStatus::Uploaded): return QStringLiteral("Uploaded");
    case int32_t(BatchItemStatus::Warning): return QStringLiteral("#Warning");
    case int32_t(BatchItemStatus::Imported): return QStringLiteral("Imported");
    case int32_t(BatchItemStatus::Skipped): return QStringLiteral("Skipped");
    case int32_t(BatchItemStatus::Failed): return QStringLiteral("Failed");
    case int32_t(BatchItemStatus::Canceled): return QStringLiteral("Canceled");
    case int32_t(BatchItemStatus::PresetApplied): return QStringLiteral("Preset has been applied");
    default: return QStringLiteral("Unknown status");
    }
}

} // namespace batchitems
