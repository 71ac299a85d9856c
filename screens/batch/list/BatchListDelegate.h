#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// The batch table's cells: title and SKU are edited in a bar-code line edit
// inset into the cell, and the focused cell carries a dashed grey frame.
class BatchListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit BatchListDelegate(QObject* parent = nullptr);

    bool eventFilter(QObject* object, QEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The cell rectangle inset by the margins: the focus frame and editors.
    QRect InsetRect(const QRect& cell) const;

private:
    int mHorizontalMargin = 5;
    int mVerticalMargin = 5;
    int mEditorPaddingLeft = 12;
    QColor mFocusFrameColor{165, 165, 165};
};
