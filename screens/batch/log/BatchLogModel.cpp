/*
 * Shows batch records as a read-only log table with name, SKU, coloured status and extra
 * information. The shared records in mEntries are the source, and the standard items are text
 * copies made from them. Adding or replacing entries rebuilds the cells, while removal takes
 * entries and rows out side by side, all inside a model reset. A record changed elsewhere
 * therefore shows its new values only after the next rebuild.
 */
#include "screens/batch/log/BatchLogModel.h"

#include "screens/batch/list/BatchItems.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QBrush>
#include <QCoreApplication>
#include <QStandardItem>

#include <algorithm>
#include <string>

namespace {

const QColor kGreen(39, 174, 96);
const QColor kRed(231, 76, 60);
const QColor kOrange(243, 156, 18);

// Gives null both for a null entry and for a record of another type, so callers need not check the
// entry first.
const StatusedItemData* Statused(const ItemData* entry)
{
    return dynamic_cast<const StatusedItemData*>(entry);
}

// -1 for no record or one without a status.
int StatusOf(const ItemData* entry)
{
    const StatusedItemData* statused = Statused(entry);
    return statused ? statused->status : -1;
}

// The caller owns the cell until setItem() takes it over. Standard items are editable by default,
// hence the explicit switch.
QStandardItem* Cell(const QString& text)
{
    auto* cell = new QStandardItem;
    cell->setEditable(false);
    cell->setText(text);
    return cell;
}

} // namespace

BatchLogModel::BatchLogModel(QObject* parent)
    : QStandardItemModel(parent)
{
    SetHeaders();
}

void BatchLogModel::SetHeaders()
{
    // The columns must exist before their headers can be set. The loop indexes the list below by
    // column, so mColumnCount may not exceed its four titles.
    setColumnCount(mColumnCount);
    const char* const headers[] = {"Model", "SKU", "Status", "Additional Info"};
    for (int column = 0; column < mColumnCount; ++column)
        setHeaderData(column, Qt::Horizontal, QCoreApplication::translate("BatchLogModel", headers[column]));
}

// Counts the entries, not the rows stored by the base class. The two differ in the middle of a
// change, so each change must bring them back in line before its reset ends.
int BatchLogModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(mEntries.size());
}

int BatchLogModel::columnCount(const QModelIndex&) const
{
    return mColumnCount;
}

void BatchLogModel::AddEntry(const std::shared_ptr<ItemData>& entry)
{
    beginResetModel();
    mEntries.push_back(entry);
    RebuildRows();
    endResetModel();
}

// One rebuild serves the whole batch, whereas calling AddEntry() in a loop would rebuild the table
// for every entry.
void BatchLogModel::AddEntries(const Entries& entries)
{
    beginResetModel();
    mEntries.insert(mEntries.end(), entries.begin(), entries.end());
    RebuildRows();
    endResetModel();
}

void BatchLogModel::SetEntries(const Entries& entries)
{
    beginResetModel();
    mEntries = entries;
    RebuildRows();
    endResetModel();
}

void BatchLogModel::ClearEntries()
{
    beginResetModel();
    mEntries.clear();
    QStandardItemModel::setRowCount(0);
    endResetModel();
}

void BatchLogModel::RemoveEntry(int row)
{
    if (row < 0 || row >= static_cast<int>(mEntries.size()))
        return;
    beginResetModel();
    mEntries.erase(mEntries.begin() + row);
    QStandardItemModel::removeRow(row);
    endResetModel();
}

// Takes row numbers as they were before the call, in any order and with duplicates. The list is a
// copy because it gets sorted here.
void BatchLogModel::RemoveEntries(std::vector<int> rows)
{
    beginResetModel();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int removed = 0;
    for (int row : rows) {
        // Each removal shifts later rows up by one. For rows 5, 2, 2 the sorted list is 2, 5: row
        // 2 goes first, then old row 5 is found at 4. Numbers out of range are skipped and do not
        // add to the shift.
        const int at = row - removed;
        if (at < 0 || at >= static_cast<int>(mEntries.size()))
            continue;
        mEntries.erase(mEntries.begin() + at);
        QStandardItemModel::removeRow(at);
        ++removed;
    }
    QStandardItemModel::setRowCount(static_cast<int>(mEntries.size()));
    endResetModel();
}

// The pointer stays owned by the model's entry, so it should not be kept after entries are removed
// or replaced. An empty slot also gives null, but without a log line.
ItemData* BatchLogModel::GetEntry(int row) const
{
    if (row < 0 || row >= static_cast<int>(mEntries.size())) {
        const std::string line = "LargeIconModel | getItem | index not correct: " + std::to_string(row);
        LogHub::LogCString(line.c_str(), false);
        return nullptr;
    }
    return mEntries[static_cast<size_t>(row)].get();
}

// A row out of range reads as Canceled, while an existing entry without a status gives -1.
int BatchLogModel::GetEntryStatus(int row) const
{
    if (row < 0 || row >= static_cast<int>(mEntries.size()))
        return static_cast<int>(BatchItemStatus::Canceled);
    return StatusOf(mEntries[static_cast<size_t>(row)].get());
}

QString BatchLogModel::GetStatusText(const ItemData* entry)
{
    const int status = StatusOf(entry);
    switch (status) {
    case int(BatchItemStatus::Error): return VexaPhrases::Error();
    case int(BatchItemStatus::Warning): return VexaPhrases::Warning();
    case int(BatchItemStatus::Uploaded):
    case int(BatchItemStatus::Imported):
    case int(BatchItemStatus::Skipped):
    case int(BatchItemStatus::Failed):
    case int(BatchItemStatus::Canceled):
    case int(BatchItemStatus::PresetApplied): return TranslatorStatus::Tr(batchitems::StatusName(status));
    default: return QStringLiteral("Unknown status");
    }
}

// Any status not listed, including the -1 of a record without one, comes out green.
QColor BatchLogModel::GetStatusColor(const ItemData* entry)
{
    switch (StatusOf(entry)) {
    case int(BatchItemStatus::Error):
    case int(BatchItemStatus::Failed):
    case int(BatchItemStatus::Canceled): return kRed;
    case int(BatchItemStatus::Warning):
    case int(BatchItemStatus::Skipped): return kOrange;
    default: return kGreen;
    }
}

void BatchLogModel::RebuildRows()
{
    // Dropping to zero rows first discards the old cells, so rows left unfilled below are really
    // blank. With three entries and the middle one empty, rows 0 and 1 are filled and row 2 stays
    // blank.
    QStandardItemModel::setRowCount(0);
    QStandardItemModel::setRowCount(static_cast<int>(mEntries.size()));
    int row = 0;
    for (const std::shared_ptr<ItemData>& entry : mEntries) {
        // An empty slot takes no row; the rows it leaves stay empty at the
        // bottom.
        if (!entry)
            continue;
        const StatusedItemData* statused = Statused(entry.get());
        setItem(row, 0, Cell(entry->name));
        setItem(row, 1, Cell(entry->sku));
        QStandardItem* status = Cell(GetStatusText(entry.get()));
        status->setForeground(QBrush(GetStatusColor(entry.get()), Qt::SolidPattern));
        setItem(row, 2, status);
        setItem(row, 3, Cell(statused ? statused->statusInfo : QString()));
        ++row;
    }
    QStandardItemModel::setRowCount(static_cast<int>(mEntries.size()));
}
