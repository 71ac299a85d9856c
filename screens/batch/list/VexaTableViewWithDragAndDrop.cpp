/*
 * Reorders batch rows by dragging them inside the table and draws the matching drop indicator. On
 * a drop the view puts BatchModel into drop mode with the selected rows, hands it a callback, and
 * only then lets Qt's own drop handling run. The callback is given the first new row of the moved
 * block and selects the block there. If Qt leaves the event unaccepted while drop mode is still
 * on, the view cancels the mode, so that the next drop is not turned away.
 */
#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"

#include "screens/batch/list/BatchModel.h"

#include <QDebug>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

VexaTableViewWithDragAndDropStyle::VexaTableViewWithDragAndDropStyle(QStyle* style) : QProxyStyle(style) {}

// Only the item drop indicator is restyled; other primitives, a missing option and a null
// rectangle go to the wrapped style. The frame is stretched from the target cell to the widget's
// width because whole rows are moved.
void VexaTableViewWithDragAndDropStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                                      QPainter* painter, const QWidget* widget) const
{
    if (element != PE_IndicatorItemViewItemDrop || !option || option->rect.isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QStyleOption wide(*option);
    wide.rect.setLeft(0);
    if (widget)
        wide.rect.setRight(widget->width());
    QPen pen(painter->pen());
    pen.setColor(mColor);
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(2);
    // The same painter goes on drawing the view, so the pen must not outlast the frame.
    painter->save();
    painter->setPen(pen);
    painter->drawRect(QRect(wide.rect.topLeft() + QPoint(1, 1), QSize(wide.rect.width() - 1, wide.rect.height() - 1)));
    painter->restore();
}

VexaTableViewWithDragAndDrop::VexaTableViewWithDragAndDrop(QWidget* parent) : QTableView(parent)
{
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // QTableView overwrites cells by default. With this off, drops are offered between rows, and a
    // finished move removes the source rows instead of blanking their cells.
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    // A proxy owns the style it wraps, and the current one is usually the
    // application's: wrap a fresh instance of its kind (or, failing that,
    // the application's style, which a proxy without a base follows
    // without owning it).
    auto* tableStyle = new VexaTableViewWithDragAndDropStyle(QStyleFactory::create(style()->objectName()));
    // setStyle() does not take ownership, so the parent is what deletes the style together with
    // the table.
    tableStyle->setParent(this);
    setStyle(tableStyle);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::NoFrame);
}

// Columns go first because the height of wrapped text depends on the column width.
void VexaTableViewWithDragAndDrop::ResizeToContents()
{
    if (!model() || model()->rowCount() < 1)
        return;
    resizeColumnsToContents();
    resizeRowsToContents();
}

void VexaTableViewWithDragAndDrop::mouseMoveEvent(QMouseEvent* event)
{
    // Shift-clicking extends the selection; a move with Shift held must not
    // drag it further.
    if (event->modifiers() & Qt::ShiftModifier)
        return;
    QTableView::mouseMoveEvent(event);
}

// Return and Enter toggle editing of the current cell: they save and close an open editor, or open
// one. Neither they nor Escape reach the base class, so its own handling of these keys, such as
// the activated signal, does not run.
void VexaTableViewWithDragAndDrop::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    QWidget* editor = state() == QAbstractItemView::EditingState && current.isValid() ? indexWidget(current) : nullptr;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (editor) {
            // Committing must precede closing: NoHint closes the editor without saving what was
            // typed. Escape relies on this to discard the text.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        } else if (current.isValid()) {
            edit(current);
        }
        return;
    case Qt::Key_Escape:
        if (editor)
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void VexaTableViewWithDragAndDrop::dropEvent(QDropEvent* event)
{
    qDebug() << ".........................................";
    qDebug() << ".........................................";
    qDebug() << "VexaTableViewWithDragAndDrop::dropEvent():";
    // Only a move that started in this very table counts as reordering; drags from elsewhere and
    // copies are ignored.
    if (event->source() != this || event->dropAction() != Qt::MoveAction)
        return;
    auto* batchModel = dynamic_cast<BatchModel*>(model());
    if (!batchModel) {
        qDebug() << "VexaTableViewWithDragAndDrop::dropEvent(): !batchModel = dynamic_cast<BatchModel*>(model()) "
                    "=====> return;";
        return;
    }
    // Valid drop data here means an earlier move has not ended yet, so a second one is not started
    // on top of it.
    if (batchModel->IsDropDataValid()) {
        qDebug() << "VexaTableViewWithDragAndDrop::dropEvent(): batchModel->IsDropDataValid( ) =====> return;";
        return;
    }
    QItemSelectionModel* selectModel = selectionModel();
    if (!selectModel || !selectModel->hasSelection()) {
        qDebug() << "VexaTableViewWithDragAndDrop::dropEvent(): !selectModel && selectModel->hasSelection( )";
        return;
    }
    // Ranges in their stored order, rows ascending within a range: the order
    // in which the drag's data lists the rows.
    const QModelIndexList selectedRows = selectModel->selectedRows(0);
    AfterDragNDropSelector selector;
    selector.receiver = this;
    // Built before the drop, while the selection and the row count still describe the list as it
    // was.
    selector.functor = MakeAfterDragNDropSelector(selectedRows.size());
    // Has to succeed before the base class runs, since the base class passes the drop on to the
    // model.
    if (!batchModel->OnEnableDropMode(selectedRows)) {
        qDebug() << "VexaTableViewWithDragAndDrop::dropEvent(): !batchModel->OnEnableDropMode(( )";
        return;
    }
    batchModel->OnSetSelectFunctor(selector);
    QTableView::dropEvent(event);
    // Refused before it reached the model, or by the model: no removal of the
    // source rows will end the move.
    if (!event->isAccepted() && batchModel->IsDropDataValid())
        batchModel->CancelDropMode();
}

// Returns a callback that may run well after this call, so it holds guarded pointers and does
// nothing once the table, its selection model or its model is gone.
std::function<void(int)> VexaTableViewWithDragAndDrop::MakeAfterDragNDropSelector(int movedRowsCount)
{
    QPointer<VexaTableViewWithDragAndDrop> table(this);
    QPointer<QItemSelectionModel> selection(selectionModel());
    // Counted before the drop. A move keeps the number of rows, so this is also the limit once the
    // source rows have been removed.
    const int rowsCount = model() ? model()->rowCount() : 0;
    const int lastColumn = model() ? model()->columnCount() - 1 : -1;
    return [table, selection, rowsCount, movedRowsCount, lastColumn](int newRowForDragRow) {
        qDebug() << "........................................";
        qDebug().noquote() << QStringLiteral("QMetaObject::invokeMethod(this, ....(newRowForDragRow==%2)")
                                  .arg(newRowForDragRow);
        if (!table || !selection || !table->model())
            return;
        const int rowSelectLast = newRowForDragRow + movedRowsCount - 1;
        // With 10 rows and 3 moved, landing at row 7 gives 7 to 9 and passes, while landing at 8
        // would end at row 10 and is refused.
        if (rowsCount < newRowForDragRow + movedRowsCount) {
            qDebug() << " VexaTableViewWithDragAndDrop::MakeAfterDragNDropSelector():";
            qDebug() << " assert !!! if (rowSelectLast >= rowsCount)";
            return;
        }
        if (newRowForDragRow >= 0 && newRowForDragRow < rowsCount && rowSelectLast >= 0 && rowSelectLast < rowsCount) {
            QAbstractItemModel* model = table->model();
            const QItemSelection rows(model->index(newRowForDragRow, 0), model->index(rowSelectLast, lastColumn));
            selection->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // NoUpdate moves the current cell to the top of the block without disturbing the
            // selection just made.
            selection->setCurrentIndex(model->index(newRowForDragRow, 0), QItemSelectionModel::NoUpdate);
            return;
        }
        qDebug() << " VexaTableViewWithDragAndDrop::MakeAfterDragNDropSelector():";
        qDebug() << "!assert( ( rowSelect >= 0 && rowSelect < rowsCount ) && ( rowSelectLast >= 0 && rowSelectLast "
                    "< rowsCount ) )";
    };
}

// The base class goes first, so listeners are told after the view has handled the change itself.
void VexaTableViewWithDragAndDrop::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    emit SignalSelectionChanged();
}
