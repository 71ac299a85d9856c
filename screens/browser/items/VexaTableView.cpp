/*
 * Turns the mouse, key and selection events of a table into signals that carry paths, positions or
 * rows. The grid is treated as one running sequence, row * columns + column, so a Shift-click
 * selects a run that wraps over rows instead of Qt's rectangle. Click and Return handlers read the
 * entry from the cell's display data and ignore a cell without one. The look-ups at the end give
 * positions for a tile grid and distinct rows for a plain table.
 */
#include "screens/browser/items/VexaTableView.h"

#include "screens/browser/items/BrowserItems.h"

#include <QAbstractProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <set>

namespace {

QString PathAt(const QModelIndex& index)
{
    // The result is empty both for no entry and for an entry without a path, so callers use
    // HasItem() to tell the two apart.
    const SpItemData item = ItemFromVariant(index.data(Qt::DisplayRole));
    return item ? item->path : QString();
}

bool HasItem(const QModelIndex& index)
{
    return ItemFromVariant(index.data(Qt::DisplayRole)) != nullptr;
}

} // namespace

VexaTableView::VexaTableView(QWidget* parent) : QTableView(parent)
{
    connect(this, &QTableView::clicked, this, &VexaTableView::OnClicked);
    connect(this, &QTableView::doubleClicked, this, &VexaTableView::OnDoubleClicked);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::NoFrame);
}

int VexaTableView::PositionOf(const QModelIndex& index) const
{
    const int columns = model() ? model()->columnCount() : 0;
    return index.row() * columns + index.column();
}

void VexaTableView::FitToContents()
{
    resizeColumnsToContents();
    resizeRowsToContents();
}

void VexaTableView::OnClicked(const QModelIndex& index)
{
    // A placeholder counts as an item, so a click on it is reported with an empty path.
    if (HasItem(index))
        emit SignalItemClicked(PathAt(index));
}

void VexaTableView::OnDoubleClicked(const QModelIndex& index)
{
    if (HasItem(index))
        emit SignalItemDoubleClicked(PathAt(index));
}

void VexaTableView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The press starts or commits an edit; opening the entry waits for the release of the key.
        if (state() != QAbstractItemView::EditingState) {
            edit(currentIndex());
        } else if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        return;
    case Qt::Key_Escape:
        // RevertModelCache discards what was typed, where Return commits it first.
        if (state() == QAbstractItemView::EditingState)
            if (QWidget* editor = indexWidget(currentIndex()))
                closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void VexaTableView::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (HasItem(currentIndex()))
            emit SignalItemDoubleClicked(PathAt(currentIndex()));
        break;
    case Qt::Key_Delete:
        // Without a current cell, row and column are -1, so in 4 columns the position is -5; the
        // model and the file manager ignore negative positions.
        emit SignalItemDelete(PositionOf(currentIndex()));
        break;
    default:
        break;
    }
    // The base class is not called and the release is marked as handled, so it does not travel on
    // to the parent widget.
    event->accept();
}

void VexaTableView::mousePressEvent(QMouseEvent* event)
{
    // Plain clicks, and tables that select whole rows, keep Qt's own handling.
    if (!(event->modifiers() & Qt::ShiftModifier) || selectionBehavior() == QAbstractItemView::SelectRows) {
        QTableView::mousePressEvent(event);
        return;
    }
    // The base class is left out here because its Shift handling would select a rectangle.
    const QModelIndex pressed = indexAt(event->pos());
    if (pressed.isValid())
        SelectRangeTo(pressed);
}

void VexaTableView::SelectRangeTo(const QModelIndex& pressed)
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection || !model())
        return;
    // With positions 2 to 5 selected, pressing 8 selects 2 to 8, pressing 1 selects 1 to 5, and
    // pressing 4 cuts the run to 2 to 4. With nothing selected the run starts at the first cell.
    const QModelIndexList selected = selection->selectedIndexes();
    if (selected.isEmpty())
        SelectLinearRange(this, model()->index(0, 0), pressed);
    else if (PositionOf(selected.first()) < PositionOf(pressed))
        SelectLinearRange(this, selected.first(), pressed);
    else
        SelectLinearRange(this, pressed, selected.last());
    // NoUpdate moves the current cell without disturbing the run just selected.
    selection->setCurrentIndex(pressed, QItemSelectionModel::NoUpdate);
}

void SelectLinearRange(QTableView* view, const QModelIndex& from, const QModelIndex& to)
{
    QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    QAbstractItemModel* cells = view ? view->model() : nullptr;
    if (!selection || !cells)
        return;
    const int columns = cells->columnCount();
    // The old selection is dropped first because the select() at the end adds to what is there.
    selection->clearSelection();
    if (columns <= 0)
        return;
    // In 4 columns, from row 0, column 2 to row 1, column 1 is 2 to 5: the last two cells of row 0
    // and the first two of row 1.
    int first = from.row() * columns + from.column();
    int last = to.row() * columns + to.column();
    // A selection listed out of order still selects the run between them.
    if (first > last)
        std::swap(first, last);
    // The run is collected first and applied in one call, so listeners hear of one change and not
    // one per cell.
    QItemSelection range;
    for (int row = 0; row < cells->rowCount(); ++row)
        for (int column = 0; column < columns; ++column) {
            const int number = row * columns + column;
            if (number >= first && number <= last) {
                const QModelIndex cell = cells->index(row, column);
                range.select(cell, cell);
            }
        }
    selection->select(range, QItemSelectionModel::Select);
}

void VexaTableView::mouseMoveEvent(QMouseEvent* event)
{
    // A drag with Shift held would let the base class replace the run with its own range.
    if (event->modifiers() & Qt::ShiftModifier)
        return;
    QTableView::mouseMoveEvent(event);
}

QModelIndexList VexaTableView::FirstColumnRows(const QItemSelection& selection) const
{
    // Listeners get rows of the source model when a proxy sorts or filters the view.
    auto* proxy = qobject_cast<QAbstractProxyModel*>(model());
    QModelIndexList rows;
    for (const QItemSelectionRange& range : selection) {
        // Ranges are walked one after another, so a row touched by two ranges is listed twice.
        for (int row = range.top(); row <= range.bottom(); ++row) {
            QModelIndex cell = range.model()->index(row, 0, range.parent());
            rows.append(proxy ? proxy->mapToSource(cell) : cell);
        }
    }
    return rows;
}

void VexaTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The base class goes first so that the view has updated itself before listeners react.
    QTableView::selectionChanged(selected, deselected);
    if (!selected.isEmpty())
        emit SignalRowsSelected(FirstColumnRows(selected));
    if (!deselected.isEmpty())
        emit SignalRowsUnselected(FirstColumnRows(deselected));
    emit SignalSelectionChanged();
}

namespace browserselection {

std::vector<int> GetSelectedRows(QTableView* view)
{
    std::vector<int> positions;
    if (!view || !view->selectionModel() || !view->model())
        return positions;
    const int columns = view->model()->columnCount();
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        const SpItemData item = ItemFromVariant(index.data(Qt::DisplayRole));
        // Placeholders have no path and are left out, so the result can be shorter than the
        // selection.
        if (item && !item->path.isEmpty())
            positions.push_back(index.row() * columns + index.column());
    }
    return positions;
}

std::vector<int> GetSelectedItemSet(QTableView* view)
{
    // The set sorts the rows and counts a row once however many of its cells are selected.
    std::set<int> rows;
    if (!view || !view->selectionModel())
        return {};
    auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model());
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        rows.insert(proxy ? proxy->mapToSource(index).row() : index.row());
    return {rows.begin(), rows.end()};
}

std::vector<int> GetSelectedViewRows(QTableView* view)
{
    std::set<int> rows;
    if (!view || !view->selectionModel())
        return {};
    // These rows are the ones on screen, so with a sorting proxy they can differ from those of
    // GetSelectedItemSet().
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    return {rows.begin(), rows.end()};
}

} // namespace browserselection
