/*
 * Lays the manager's linear list out as a grid whose column count is worked out again from the
 * parent widget's width on each call. A view asks for a cell, data() turns it into a position and
 * asks the manager for the entry. When a preview arrives, the manager's callback emits a signal
 * that is queued to the model's thread and ends as a dataChanged for one cell.
 */
#include "screens/browser/items/LargeIconModel.h"

#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QWidget>

LargeIconModel::LargeIconModel(QObject* parent) : QAbstractTableModel(parent), m_tileSize(browsertiles::TileSize)
{
    RegisterItemDataMetaType();
}

void LargeIconModel::SetBrowsingManager(std::shared_ptr<IBrowsingManager> manager)
{
    if (!manager)
        return;
    m_manager = std::move(manager);
    // Called on preview workers: only a signal crosses to the GUI thread.
    m_manager->SetUpdateItemCallback(
        [this](int index) { emit UpdateRequestedItem(index); });
    // The connection runs from the model to itself, so it outlives a change of manager; connecting
    // again would repaint a tile twice per update.
    if (!m_connected) {
        connect(this, &LargeIconModel::UpdateRequestedItem, this, &LargeIconModel::OnUpdateRequestedItem,
                Qt::QueuedConnection);
        m_connected = true;
    }
}

SpItemData LargeIconModel::GetItemData(int position) const
{
    return m_manager ? m_manager->GetItem(position) : nullptr;
}

void LargeIconModel::ClearItems()
{
    if (m_manager)
        m_manager->Clear();
}

void LargeIconModel::UpdateItems(const QString& text)
{
    beginResetModel();
    if (m_manager)
        m_manager->UpdateItems(text);
    RefreshAll();
    endResetModel();
}

void LargeIconModel::RemoveItem(int position)
{
    // A bad position is turned away before the reset, since a reset makes views drop their
    // selection.
    if (!m_manager || position < 0 || position >= m_manager->GetItemsCount())
        return;
    beginResetModel();
    m_manager->RemoveItem(position);
    RefreshAll();
    endResetModel();
}

void LargeIconModel::Refresh()
{
    beginResetModel();
    RefreshAll();
    endResetModel();
}

void LargeIconModel::RefreshAll()
{
    const int count = ItemCount();
    const int columns = columnCount();
    if (count == 0 || columns == 0)
        return;
    const int last = count - 1;
    emit dataChanged(index(0, 0), index(last / columns, last % columns));
}

void LargeIconModel::OnUpdateRequestedItem(int position)
{
    const int columns = columnCount();
    if (position < 0 || position >= ItemCount() || columns == 0)
        return;
    // In 4 columns, position 9 is row 2, column 1.
    const QModelIndex cell = index(position / columns, position % columns);
    emit dataChanged(cell, cell, {});
}

int LargeIconModel::ItemCount() const
{
    return m_manager ? m_manager->GetItemsCount() : 0;
}

int LargeIconModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // A view 700 wide with tiles of 170 gets 680 / 170 = 4 columns. The minimum of one keeps the
    // divisions valid in a very narrow view.
    if (auto* view = qobject_cast<QWidget*>(QObject::parent()))
        return std::max(1, (view->width() - 20) / m_tileSize.width());
    // Without a widget as parent the entries form a single row, and an empty list gives 0 columns,
    // which callers check before dividing.
    return ItemCount();
}

int LargeIconModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const int columns = columnCount();
    if (columns == 0)
        return 0;
    // Rounds up: 10 entries in 4 columns need 13 / 4 = 3 rows, and data() refuses the two cells
    // left over in the last row.
    return (ItemCount() + columns - 1) / columns;
}

QVariant LargeIconModel::data(const QModelIndex& cell, int role) const
{
    if (!cell.isValid())
        return {};
    const int position = columnCount() * cell.row() + cell.column();
    // Without a manager ItemCount() is 0, so this check also guards the m_manager call below.
    if (position < 0 || position >= ItemCount())
        return {};
    SpItemData item = m_manager->GetItem(position);
    if (!item) {
        auto waiting = std::make_shared<CloudItemData>();
        waiting->name = TranslatorStatus::Tr(QStringLiteral("Waiting")) + QStringLiteral("...");
        waiting->is3DView = true;
        return ItemVariant(std::move(waiting));
    }
    if (role == Qt::DisplayRole)
        return ItemVariant(std::move(item));
    if (role == Qt::ToolTipRole)
        return item->name;
    return {};
}

void LargeIconModel::SetTileSize(const QSize& tileSize)
{
    // An empty size would make columnCount() divide by zero.
    if (tileSize.isEmpty() || tileSize == m_tileSize)
        return;
    beginResetModel();
    m_tileSize = tileSize;
    endResetModel();
}
