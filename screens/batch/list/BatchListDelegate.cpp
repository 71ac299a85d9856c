/*
 * Paints and edits the batch table's cells. The focus frame and the editors of columns 1 and 2
 * take their place from the same InsetRect, so an opened editor covers exactly the framed area;
 * other columns keep the standard editor and geometry.
 */
#include "screens/batch/list/BatchListDelegate.h"

#include "widgets/inputs/BarCodeLineEdit.h"
#include "widgets/style/StyleSheets.h"
#include "widgets/validation/FieldRules.h"

#include <QEvent>
#include <QPainter>

BatchListDelegate::BatchListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

bool BatchListDelegate::eventFilter(QObject* object, QEvent* event)
{
    // The editor and the table settle the keys (Return commits, Escape
    // closes); the base filter would commit on Tab and close on Escape.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return false;
    // Other events, such as the editor losing focus, keep the standard handling, which commits and
    // closes the editor.
    return QStyledItemDelegate::eventFilter(object, event);
}

QRect BatchListDelegate::InsetRect(const QRect& cell) const
{
    // A cell of 100 by 30 gives 90 by 20; a cell must be more than 10 in each direction to leave
    // any area.
    return QRect(cell.left() + mHorizontalMargin, cell.top() + mVerticalMargin, cell.width() - 2 * mHorizontalMargin,
                 cell.height() - 2 * mVerticalMargin);
}

void BatchListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    // The cell is painted first so that the frame lies on top of it. The painter is shared with
    // the cells that follow, hence the save and restore around the pen and brush changes.
    QStyledItemDelegate::paint(painter, option, index);
    if (option.state & QStyle::State_HasFocus) {
        QPen pen(painter->pen());
        pen.setColor(mFocusFrameColor);
        pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(InsetRect(option.rect));
    }
    painter->restore();
}

QWidget* BatchListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    if (index.column() != 1 && index.column() != 2)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new BarCodeLineEdit(parent);
    // The padding rule follows the shared style, so it wins over an earlier rule of equal
    // specificity.
    editor->setStyleSheet(LineEditStyleSheet() + QStringLiteral("QLineEdit{padding-left: %1px;}").arg(mEditorPaddingLeft));
    const auto kind = index.column() == 1 ? fieldvalidation::UploadTitle : fieldvalidation::Sku;
    // The upper limit is enforced while typing or scanning, before the model sees the text.
    editor->setMaxLength(fieldvalidation::GetFieldLengthLimits(kind).second);
    return editor;
}

void BatchListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    if (index.column() == 1 || index.column() == 2)
        editor->setGeometry(InsetRect(option.rect));
    else
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}
