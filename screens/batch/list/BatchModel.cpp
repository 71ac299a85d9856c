/*
 * Keeps the batch table in two parallel lists: the cells of the standard item model and the
 * records in mModelItems, where row i of one must stand for row i of the other. insertRows and
 * removeRows change both together, BuildRow and UpdateRow write cells from records, and
 * OnItemChanged carries the user's edits back. A row drag starts with OnEnableDropMode, which
 * copies the list; dropMimeData then inserts empty records, FillMovedRow fills them from that
 * copy, and OnRowsRemoved ends the drag once the source rows are gone.
 */
#include "screens/batch/list/BatchModel.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/browser/items/SessionItemDelegate.h"
#include "screens/sku/SkuQuestions.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/icons/WidgetIconResources.h"
#include "widgets/validation/ControlCharacters.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <mutex>

static void RegisterBatchListIcons()
{
    Q_INIT_RESOURCE(batch_list_icons);
}

namespace {

constexpr int kFlagsOfEveryCell = 45; // selectable, enabled, drag and drop enabled
const char* const kContext = "BatchModel";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// The cell's untranslated text and its icon paths for normal and selected rows. The constants
// below also serve as cache keys by address, so they must not be copied for lookup.
struct AccessLook
{
    const char* word;
    const char* normal;
    const char* selected;
};

const AccessLook kPrivate{"Private", ":/Revidovuz/icons/grey/browser/private.svg",
                          ":/Revidovuz/icons/grey/browser/private_white.svg"};
const AccessLook kUnlisted{"Unlisted", ":/Revidovuz/icons/grey/browser/unlisted.svg",
                           ":/Revidovuz/icons/grey/browser/unlisted_white.svg"};
const AccessLook kPublic{"Public", ":/Revidovuz/icons/grey/browser/public.svg",
                         ":/Revidovuz/icons/grey/browser/public_white.svg"};
const AccessLook kMotion{"Motion", ":/Revidovuz/icons/grey/batch/set_motion.svg", ":/Revidovuz/icons/motion_white.svg"};
const AccessLook kStatic{"Static", ":/Revidovuz/icons/grey/batch/set_static.svg", ":/Revidovuz/icons/static_white.svg"};

QIcon MakeAccessIcon(const AccessLook& look)
{
    QIcon icon;
    icon.addPixmap(LoadSvgPixmap(QString::fromLatin1(look.normal), QSize()), QIcon::Normal, QIcon::Off);
    icon.addPixmap(LoadSvgPixmap(QString::fromLatin1(look.selected), QSize()), QIcon::Selected, QIcon::Off);
    return icon;
}

// In a session batch private wins over unlisted, and a record without cloud data, even an empty
// slot, counts as public. In the other modes an empty slot has no look, and anything not marked as
// motion is static.
const AccessLook* LookOf(int viewMode, const SpItemData& item)
{
    if (viewMode == Sessions) {
        const auto* cloud = dynamic_cast<const CloudItemData*>(item.get());
        if (cloud && cloud->isPrivate)
            return &kPrivate;
        if (cloud && cloud->isUnlisted)
            return &kUnlisted;
        return &kPublic;
    }
    if (!item)
        return nullptr;
    const auto* session = dynamic_cast<const SessionItemData*>(item.get());
    return session && session->isMotion ? &kMotion : &kStatic;
}

// Flags the guard for the cells the model writes itself.
class WritingCells
{
public:
    explicit WritingCells(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    // Puts back the earlier value rather than false, so an inner guard would not switch off an
    // outer one.
    ~WritingCells() { m_flag = m_before; }

private:
    bool& m_flag;
    bool m_before;
};

} // namespace

bool BatchModel::DropData::IsValid() const
{
    return enabled != 0 && dragUuid != noneUuid && rowsCount > 0 && selectedRowsCount > 0;
}

bool BatchModel::DropData::EnableDropMode(int aRowsCount, const std::vector<int>& selectedRowsVector,
                                          const QUuid& uuid)
{
    // A drag that is still armed refuses the new one and is itself cleared, so the attempt after
    // this one can succeed.
    if (IsValid()) {
        DisableDropMode();
        qDebug() << "BatchModel::DropData::EnableDropMode(): isValid = IsValid( )==TRUE! ===> return false;";
        return false;
    }
    if (aRowsCount > 0 && !selectedRowsVector.empty()) {
        for (int row : selectedRowsVector)
            selectedRows.push_back(row);
        enabled = 1;
        rowsCount = aRowsCount;
        selectedRowsCount = int(selectedRowsVector.size());
        dragUuid = uuid;
        return true;
    }
    DisableDropMode();
    qDebug() << "BatchModel::DropData::EnableDropMode(): !precondition = aRowsCount > 0 && "
                "!selectedRowsVector.empty( );";
    return false;
}

// Also drops the selector, so it has to be set again for each drag.
void BatchModel::DropData::DisableDropMode()
{
    dragUuid = noneUuid;
    enabled = 0;
    rowsCount = -1;
    selectedRowsCount = -1;
    selectedRows.clear();
    selector = AfterDragNDropSelector();
}

BatchModel::BatchModel(QObject* parent) : QStandardItemModel(parent)
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterBatchListIcons();
        InitWidgetIconResources();
        InitBrowserIconResources();
    });
    // Has to precede UpdateHeaders(), since setHeaderData() refuses a section beyond the column
    // count.
    QStandardItemModel::setColumnCount(mColumnCount);
    UpdateHeaders();
    connect(this, &QStandardItemModel::itemChanged, this, &BatchModel::OnItemChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &BatchModel::OnRowsRemoved);
    if (!mNoImagePixmap)
        mNoImagePixmap = std::make_unique<QPixmap>(QStringLiteral(":/Revidovuz/icons/no_image.png"));
    mOrderLocked = true;
}

BatchModel::~BatchModel() = default;

int BatchModel::GetItemsCount() const
{
    return int(mModelItems.size());
}

// Null can mean a row out of range, which is logged, or an empty slot during a drop, so callers
// have to test the result.
SpItemData BatchModel::GetSpItem(int row) const
{
    if (row < 0 || row >= int(mModelItems.size())) {
        LogHub::LogCString(("LargeIconModel | getItem | rowIndex not correct: " + std::to_string(row)).c_str(), false);
        return nullptr;
    }
    return mModelItems[size_t(row)];
}

void BatchModel::AddItems(const BatchItems& items)
{
    mOrderLocked = true;
    beginResetModel();
    const int first = int(mModelItems.size());
    mModelItems.insert(mModelItems.end(), items.begin(), items.end());
    // BuildRow reads the record at its row, so the records are appended first. The table grows
    // through setItem(); calling the insertRows() override here would add empty records as well.
    for (int row = first; row < int(mModelItems.size()); ++row)
        BuildRow(row);
    endResetModel();
}

void BatchModel::SetItems(const BatchItems& items)
{
    beginResetModel();
    // Must happen while the old records are still there: removeRows() checks the range against
    // mModelItems, and with that list emptied first it would refuse and leave the old cells
    // behind.
    if (rowCount() > 0)
        removeRows(0, rowCount());
    mModelItems = items;
    for (int row = 0; row < int(mModelItems.size()); ++row)
        BuildRow(row);
    endResetModel();
}

void BatchModel::ClearItems()
{
    // The copy made for a drag holds the same records and would otherwise keep them alive after
    // the list is cleared.
    mModelItemsBeforeDrop.clear();
    beginResetModel();
    if (rowCount() > 0)
        removeRows(0, rowCount());
    endResetModel();
}

// Removes in ascending order and corrects for the rows already gone: 5, 2, 3 is sorted to 2, 3, 5
// and removed at 2, 2, 3. The numbers must be distinct, as a repeated one would take the row above
// with it.
void BatchModel::RemoveItems(std::vector<int> rows)
{
    beginResetModel();
    std::sort(rows.begin(), rows.end());
    for (size_t i = 0; i < rows.size(); ++i)
        removeRows(rows[i] - int(i), 1);
    endResetModel();
}

QImage BatchModel::Placeholder() const
{
    if (!mNoImagePixmap || mNoImagePixmap->isNull())
        return QImage();
    return mNoImagePixmap->toImage().scaled(mIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void BatchModel::SetAccessCell(int row, const SpItemData& item)
{
    // Qualified because the parameter named item hides the member function.
    QStandardItem* cell = QStandardItemModel::item(row, 3);
    if (!cell)
        return;
    cell->setEditable(false);
    const AccessLook* look = LookOf(mViewMode, item);
    if (!look)
        return;
    cell->setText(Tr(look->word));
    // Each look's pixmaps are rendered once per model and then reused for every row that shows it.
    auto found = mAccessIcons.find(look);
    if (found == mAccessIcons.end())
        found = mAccessIcons.insert(look, MakeAccessIcon(*look));
    cell->setIcon(*found);
}

void BatchModel::BuildRow(int row)
{
    if (row < 0 || row >= int(mModelItems.size()))
        return;
    // setItem() reports a change for each cell placed; without the guard these would be handled as
    // user edits or as rows of a drag.
    const WritingCells writing(mWritingCells);
    const SpItemData& record = mModelItems[size_t(row)];
    const QString title = record ? record->name : QString();

    auto* preview = new QStandardItem;
    preview->setEditable(false);
    preview->setText(title);
    if (record && QFileInfo::exists(record->preview)) {
        // The widget owning the model supplies the pixel ratio; without one it is 1. At a ratio of
        // 1.5 the picture is scaled to 45 pixels and marked with that ratio, so it still takes up
        // 30 on screen. QObject:: is needed because the model's own parent(index) hides the plain
        // one.
        const auto* widget = qobject_cast<QWidget*>(QObject::parent());
        const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
        const int side = int(std::lround(30 * ratio));
        QPixmap picture = QPixmap(record->preview).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(ratio);
        preview->setData(picture, Qt::DecorationRole);
    } else if (mViewMode == Sessions && mNoImagePixmap && !mNoImagePixmap->isNull()) {
        preview->setData(Placeholder(), Qt::DecorationRole);
    }
    setItem(row, 0, preview);

    auto* titleCell = new QStandardItem(title);
    titleCell->setEditable(true);
    setItem(row, 1, titleCell);
    auto* skuCell = new QStandardItem(record ? record->sku : QString());
    skuCell->setEditable(true);
    setItem(row, 2, skuCell);
    auto* access = new QStandardItem;
    // The cell has to be in the table before SetAccessCell(), which looks it up by row.
    setItem(row, 3, access);
    SetAccessCell(row, record);
}

// Rewrites the cells already in the row instead of replacing them, and skips any that are absent.
// ApplyEdit also uses it to put back the kept text after a refused edit.
void BatchModel::UpdateRow(int row)
{
    if (row < 0 || row >= int(mModelItems.size()))
        return;
    const WritingCells writing(mWritingCells);
    const SpItemData& record = mModelItems[size_t(row)];
    if (QStandardItem* preview = item(row, 0)) {
        preview->setEditable(false);
        if (record && QFileInfo::exists(record->preview)) {
            const QImage picture =
                QImage(record->preview).scaled(mIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            preview->setData(picture, Qt::DecorationRole);
        } else if (mViewMode == Sessions && mNoImagePixmap && !mNoImagePixmap->isNull()) {
            preview->setData(Placeholder(), Qt::DecorationRole);
        }
    }
    SetAccessCell(row, record);
    if (QStandardItem* titleCell = item(row, 1)) {
        titleCell->setEditable(true);
        titleCell->setText(record ? record->name : QString());
    }
    if (QStandardItem* skuCell = item(row, 2)) {
        skuCell->setEditable(true);
        skuCell->setText(record ? record->sku : QString());
    }
}

// Rows outside the list are ignored by UpdateRow, so the range may reach past the end.
void BatchModel::UpdateRows(int first, int count)
{
    for (int row = first; row < first + count; ++row)
        UpdateRow(row);
}

void BatchModel::UpdateItemRow(const SpItemData& item)
{
    const auto found = std::find(mModelItems.begin(), mModelItems.end(), item);
    // The test for null matters: a null item would match the first empty slot.
    if (item && found != mModelItems.end())
        UpdateRow(int(found - mModelItems.begin()));
}

// Changes the headers alone. Rows already built keep their access or type cell until they are
// built or updated again.
void BatchModel::SetViewMode(int viewMode)
{
    mViewMode = viewMode;
    UpdateHeaders();
}

void BatchModel::UpdateHeaders()
{
    QString first;
    if (mViewMode == Sessions || mViewMode == Videos)
        first = Tr("File");
    else if (mViewMode == Photos)
        first = Tr("Folder");
    setHeaderData(0, Qt::Horizontal, first);
    setHeaderData(1, Qt::Horizontal, Tr("Title"));
    setHeaderData(2, Qt::Horizontal, Tr("SKU"));
    setHeaderData(3, Qt::Horizontal, mViewMode == Sessions ? Tr("Access") : Tr("Type"));
}

int BatchModel::GetRowByUuid(const QUuid& uuid) const
{
    // Empty slots are stepped over, as the list holds some while a drop is being filled.
    for (size_t i = 0; i < mModelItems.size(); ++i)
        if (mModelItems[i] && mModelItems[i]->uuid == uuid)
            return int(i);
    return -1;
}

std::pair<SpItemData, bool> BatchModel::FindItemByUuid(const QUuid& uuid) const
{
    const int row = GetRowByUuid(uuid);
    if (row < 0)
        return {nullptr, false};
    return {mModelItems[size_t(row)], true};
}

void BatchModel::OnHeaderClicked(int columnIndex, Qt::SortOrder order)
{
    if (!mOrderLocked)
        return;
    mOrderLocked = false;
    sort(columnIndex, order);
}

bool BatchModel::OnEnableDropMode(QModelIndexList selectedRows)
{
    std::vector<int> rows;
    // Expects one index per selected row, in the order the drag carries the rows, because
    // FillMovedRow uses them up one by one in this order.
    for (const QModelIndex& index : selectedRows)
        rows.push_back(index.row());
    if (rows.empty())
        return false;
    // The topmost selected record stands for the whole drag. Its uuid is remembered because row
    // numbers shift before the drag ends.
    const SpItemData lowest = GetSpItem(*std::min_element(rows.begin(), rows.end()));
    if (!lowest)
        return false;
    if (mDropData.EnableDropMode(rowCount(), rows, lowest->uuid) && mDropData.IsValid()) {
        // The copy keeps the numbering from before the drop, which the stored source rows refer
        // to.
        mModelItemsBeforeDrop = mModelItems;
        mDropInsertRow = -1;
        mDropFillFailed = false;
        return true;
    }
    return false;
}

void BatchModel::OnSetSelectFunctor(AfterDragNDropSelector& selector)
{
    mDropData.selector.receiver = selector.receiver;
    mDropData.selector.functor = selector.functor;
}

bool BatchModel::IsDropDataValid() const
{
    return mDropData.IsValid();
}

void BatchModel::CancelDropMode()
{
    mDropData.DisableDropMode();
    mModelItemsBeforeDrop.clear();
}

QStringList BatchModel::mimeTypes() const
{
    // Leaves out the standard item model's own format, so a drop is decoded by the generic code,
    // which goes through the insertRows() override and then sets the cells' data.
    return QAbstractItemModel::mimeTypes();
}

bool BatchModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                              const QModelIndex& parent)
{
    Q_UNUSED(column);
    qDebug() << "............................................................";
    qDebug() << "BatchModel::dropMimeData(row==" << row << "):";
    QModelIndex target = parent;
    // A drop onto a row becomes an insertion below it: on row 3 the new rows start at 4. The
    // parent is cleared so that they do not become children of that row.
    if (parent.isValid()) {
        row = parent.row() + 1;
        target = QModelIndex();
        qDebug() << "      row = parent.row() + 1 ==" << row;
    } else {
        qDebug() << "   ! parent.isValid( ) )";
    }
    // Neither on a row nor between rows, so there is no place to insert and the drag is given up.
    if (row == -1) {
        qDebug() << "   if ( row == -1 ) ===> return false;";
        qDebug() << "      mDropData.DisableDropMode(); - from BatchModel::dropMimeData()";
        CancelDropMode();
        return false;
    }
    // Column 0 is passed whatever column the mouse was over, so the moved cells stay in their own
    // columns.
    const bool dropped = QStandardItemModel::dropMimeData(data, action, row, 0, target);
    if (!mDropFillFailed)
        return dropped;
    // A row without its record would stay behind empty, and answering true
    // would let the drag delete the source rows: undo the insertion instead.
    const int inserted = rowCount() - int(mModelItemsBeforeDrop.size());
    if (mDropInsertRow >= 0 && inserted > 0)
        QStandardItemModel::removeRows(mDropInsertRow, inserted);
    // The copy restores the records as a whole, which is why the base removeRows() above was
    // enough for the cells. FailFill has already ended the drag, so OnRowsRemoved ignores that
    // removal.
    mModelItems = mModelItemsBeforeDrop;
    mModelItemsBeforeDrop.clear();
    mDropFillFailed = false;
    mDropInsertRow = -1;
    return false;
}

Qt::DropActions BatchModel::supportedDropActions() const
{
    // After an accepted move the view removes the source rows, and that removal is what completes
    // the drag in OnRowsRemoved.
    return Qt::MoveAction;
}

bool BatchModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to the list's size is valid and appends.
    if (count > 0 && row >= 0 && row <= int(mModelItems.size())) {
        // The empty records go in before the cells, so whoever reacts to the new rows finds a
        // matching slot for each.
        mModelItems.insert(mModelItems.begin() + row, size_t(count), nullptr);
        // Remembers just the first insertion of a drag, the place where an undo starts.
        if (mDropData.enabled && mDropInsertRow < 0)
            mDropInsertRow = row;
        return QStandardItemModel::insertRows(row, count, parent);
    }
    qDebug() << "BatchModel::insertRows(" << row << "," << count
             << "): !precondition = count > 0 && row >= 0 && row <= modelItemsCount =======> stop Drag'n'Drop !!! ";
    return false;
}

bool BatchModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (row >= 0 && count >= 0 && row + count <= int(mModelItems.size())) {
        // The records go before the cells because the base call emits rowsRemoved, and
        // OnRowsRemoved then searches mModelItems for the dragged record.
        mModelItems.erase(mModelItems.begin() + row, mModelItems.begin() + row + count);
        return QStandardItemModel::removeRows(row, count, parent);
    }
    qDebug() << "BatchModel::removeRows(" << row << "," << count
             << "): !precondition = row >= 0 && count >= 0 && row + count <= modelItemsCount =======> stop "
                "Drag'n'Drop !!! ";
    return false;
}

bool BatchModel::moveRows(const QModelIndex&, int, int, const QModelIndex&, int)
{
    // Direct moves are refused; rows change place by insertion and removal instead.
    qDebug() << "assert BatchModel::moveRows()!!!";
    return false;
}

Qt::ItemFlags BatchModel::flags(const QModelIndex& index) const
{
    // Editing is settled here by the column alone: whatever a cell item's own flags say, the view
    // is told that columns 1 and 2 are editable.
    Qt::ItemFlags result(kFlagsOfEveryCell);
    if (index.isValid() && (index.column() == 1 || index.column() == 2))
        result |= Qt::ItemIsEditable;
    return result;
}

void BatchModel::OnItemChanged(QStandardItem* item)
{
    if (!item || mWritingCells)
        return;
    // While a drag is on, changes come from the drop copying cell data. A change in column 0
    // stands for its whole row; those in other columns are ignored, and none is treated as an
    // edit.
    if (mDropData.enabled == 1) {
        if (item->column() == 0)
            FillMovedRow(item->row());
        return;
    }
    ApplyEdit(item);
}

void BatchModel::ApplyEdit(QStandardItem* item)
{
    const int row = item->row();
    // Cleaning comes first, so the title and SKU checks below see the text that would be kept.
    if (fieldvalidation::HoldsControlCharacters(item->text())) {
        // Never kept in a title or SKU: the cell shows what is kept, and
        // the user is told when characters went.
        const bool removes = fieldvalidation::CleaningRemovesCharacters(item->text());
        {
            // setText() reports the change at once and would otherwise enter this method a second
            // time.
            const WritingCells writing(mWritingCells);
            item->setText(fieldvalidation::WithoutControlCharacters(item->text()));
        }
        if (removes)
            fieldvalidation::ReportControlCharactersRemoved();
    }
    if (item->column() == 1) {
        const SpItemData record = GetSpItem(row);
        if (!record)
            return;
        if (!item->text().isEmpty())
            record->name = item->text();
        else
            UpdateRow(row); // the cell shows the title that was kept
    } else if (item->column() == 2) {
        const SpItemData record = GetSpItem(row);
        if (!record)
            return;
        const QString sku = item->text();
        // A refused SKU is replaced in the cell by the record's, so table and record agree again.
        if (ValidateSku(sku, false))
            record->sku = sku;
        else
            UpdateRow(row);
    }
}

void BatchModel::FailFill()
{
    // Ends the drag but leaves mModelItemsBeforeDrop and mDropInsertRow in place: dropMimeData
    // still needs both to undo the insertion.
    mDropData.DisableDropMode();
    mDropFillFailed = true;
}

void BatchModel::FillMovedRow(int rowIndexTo)
{
    if (mDropData.selectedRows.empty()) {
        FailFill();
        qDebug() << "BatchModel::OnItemChanged(): rowIndex==" << rowIndexTo << ", columnIndex==" << 0
                 << "!mDropData.selectedRows.size() =======> stop Drag'n'Drop !!!";
        return;
    }
    // Source rows are taken in order, one for each change reported in column 0, and count in the
    // list as it was before the drop. Moving D up to row 1 in A, B, C, D first gives A, empty, B,
    // C, D: row 3 is now C, but in the copy it is still D, which fills the empty slot.
    const int rowIndexFrom = mDropData.selectedRows.front();
    mDropData.selectedRows.pop_front();
    if (rowIndexTo >= 0 && rowIndexTo < int(mModelItems.size()) && rowIndexFrom >= 0 &&
        rowIndexFrom < int(mModelItemsBeforeDrop.size())) {
        mModelItems[size_t(rowIndexTo)] = mModelItemsBeforeDrop[size_t(rowIndexFrom)];
        return;
    }
    qDebug() << "BatchModel::OnItemChanged(tableItem): rowIndex==" << rowIndexTo << ", columnIndex==" << 0;
    qDebug() << "         mDropData.selectedRowsCount==" << mDropData.selectedRowsCount
             << ", modelItemsCount==" << mModelItemsBeforeDrop.size();
    qDebug() << "         rowIndexTo==" << rowIndexTo << ", rowIndexFrom==" << rowIndexFrom
             << "  !precondition = rowIndexTo < modelItemsCountTo && rowIndexFrom < modelItemsCountFrom; "
                "=======> stop Drag'n'Drop !!!";
    FailFill();
}

void BatchModel::OnRowsRemoved(const QModelIndex&, int, int)
{
    if (mDropData.enabled != 1 || mDropData.rowsCount < 0)
        return;
    // The source rows may go in several steps. With 10 rows and 3 dragged the table holds 13 after
    // the drop, and the drag is over when it is back at 10.
    if (rowCount() != mDropData.rowsCount)
        return;
    mModelItemsBeforeDrop.clear();
    const int newRowForDragRow = GetRowByUuid(mDropData.dragUuid);
    if (newRowForDragRow < 0) {
        mDropData.DisableDropMode();
        qDebug() << "BatchModel::OnRowsRemoved(): !!! if (newRowForDragRow < 0)";
        return;
    }
    if (!mDropData.selector.IsValid()) {
        qDebug() << "BatchModel::OnRowsRemoved(): !mDropData.selector.IsValid( )";
        mDropData.DisableDropMode();
        return;
    }
    // Both are copied out because DisableDropMode() clears the selector.
    QObject* receiver = mDropData.selector.receiver;
    std::function<void(int)> functor = mDropData.selector.functor;
    mDropData.DisableDropMode();
    // Queued so that the selection is set after the view has finished removing the rows. The call
    // is discarded if the receiver is destroyed before it runs.
    QMetaObject::invokeMethod(
        receiver, [functor, newRowForDragRow] { functor(newRowForDragRow); }, Qt::QueuedConnection);
}

// Compares each title and SKU cell with its record. An empty slot counts as a failure, so the
// check fits between operations, not in the middle of a drop.
bool BatchModel::CheckIntegrity() const
{
    qDebug() << "BatchModel::CheckIntegrity():";
    // Equal counts are needed first, as the loop indexes the records by table row.
    if (rowCount() != int(mModelItems.size())) {
        qDebug() << "assert(): BatchModel::CheckIntegrity(): !( rowsCount == itemsCount )";
        return false;
    }
    for (int i = 0; i < rowCount(); ++i) {
        const SpItemData record = mModelItems[size_t(i)];
        if (!record) {
            qDebug() << "assert(): BatchModel::CheckIntegrity(): !GetSpItem( i )";
            return false;
        }
        const QStandardItem* titleCell = item(i, 1);
        const QStandardItem* skuCell = item(i, 2);
        const bool isColTitleOk = titleCell && titleCell->text() == record->name;
        const bool isColSkuOk = skuCell && skuCell->text() == record->sku;
        if (!(isColTitleOk && isColSkuOk)) {
            qDebug() << "assert(): BatchModel::CheckIntegrity(): !checkIntegrityOk = ( isColTitleOk && isColSkuOk )";
            return false;
        }
    }
    qDebug() << "BatchModel::CheckIntegrity(): Ok!";
    return true;
}

void BatchModel::DumpModelItemsArray(const QString& message) const
{
    qDebug() << "............................................................";
    qDebug() << "BatchModel::DumpModelItemsArray():";
    qDebug().noquote() << "MSG: <" + message + ">";
    qDebug() << "   rowCount()==" << rowCount();
    qDebug() << "-------------------------------------------------";
    for (const SpItemData& record : mModelItems) {
        if (record)
            qDebug().noquote() << QStringLiteral("   [Title==%1|SKU==%2|Uuid==%3]")
                                      .arg(record->name, record->sku, record->uuid.toString());
    }
    qDebug() << "-------------------------------------------------";
}

void BatchModel::DumpModelItem(int row) const
{
    // Checks the range itself instead of calling GetSpItem(), which would log a bad row.
    const SpItemData record = row >= 0 && row < int(mModelItems.size()) ? mModelItems[size_t(row)] : nullptr;
    if (!record)
        return;
    // The row number goes in first, as it cannot contain a percent sign. The three texts follow in
    // a single call, so a title containing "%3" is not mistaken for a placeholder.
    qDebug().noquote() << QStringLiteral("    mModelItems[%1] == [Title==%2|SKU==%3|Uuid==%4]")
                              .arg(row)
                              .arg(record->name, record->sku, record->uuid.toString());
}

void BatchModel::DumpSelectedRows(const std::vector<int>& rows) const
{
    QString line = QStringLiteral("  [[");
    for (int row : rows)
        line += QString::number(row) + QStringLiteral(", ");
    line += QStringLiteral("  ]]");
    qDebug().noquote() << " selectedRowsVector: " << line;
}
