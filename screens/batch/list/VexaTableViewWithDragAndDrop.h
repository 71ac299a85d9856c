#pragma once

#include <QColor>
#include <QProxyStyle>
#include <QTableView>

#include <functional>

class BatchModel;

// Draws the drop indicator as a green frame across the whole table width.
class VexaTableViewWithDragAndDropStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit VexaTableViewWithDragAndDropStyle(QStyle* style = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    QColor mColor{45, 190, 61, 255};
};

// The batch list table: rows are reordered by dragging them inside the
// table; afterwards the moved rows are selected at their new place.
class VexaTableViewWithDragAndDrop : public QTableView
{
    Q_OBJECT
public:
    explicit VexaTableViewWithDragAndDrop(QWidget* parent = nullptr);

    // Columns, then rows, fitted to their contents; nothing on an empty list.
    void ResizeToContents();

signals:
    void SignalSelectionChanged();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    std::function<void(int)> MakeAfterDragNDropSelector(int movedRowsCount);
};
