#pragma once

#include <QGraphicsPixmapItem>

// The overlay of the shift widget: movable, but never further from the
// background than half its own size in each direction; never drawn with a
// selection frame.
class ShiftWidgetItem : public QGraphicsPixmapItem
{
public:
    explicit ShiftWidgetItem(QGraphicsPixmapItem* background);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    QGraphicsPixmapItem* m_background = nullptr;
};
