#include "widgets/shift/ShiftWidgetItem.h"

#include <QGraphicsScene>
#include <QStyle>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

ShiftWidgetItem::ShiftWidgetItem(QGraphicsPixmapItem* background)
    : m_background(background)
{
    // Position changes reach itemChange only with geometry notifications on.
    setFlags(ItemIsMovable | ItemSendsScenePositionChanges | ItemSendsGeometryChanges);
    setTransformationMode(Qt::SmoothTransformation);
}

void ShiftWidgetItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    QStyleOptionGraphicsItem unselected(*option);
    unselected.state &= ~QStyle::State_Selected;
    QGraphicsPixmapItem::paint(painter, &unselected, widget);
}

QVariant ShiftWidgetItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change != ItemPositionChange || scene() == nullptr || m_background == nullptr)
        return QGraphicsPixmapItem::itemChange(change, value);
    const QPointF proposed = value.toPointF();
    const qreal s = scale();
    const QPointF centre = boundingRect().center();
    const QPointF origin = m_background->pos();
    const qreal x = std::max(origin.x() - s * centre.x(), std::min(proposed.x(), origin.x() + s * centre.x()));
    const qreal y = std::max(origin.y() - s * centre.y(), std::min(proposed.y(), origin.y() + s * centre.y()));
    return QPointF(x, y);
}
