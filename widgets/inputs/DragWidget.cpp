#include "widgets/inputs/DragWidget.h"

#include <QMouseEvent>

DragWidget::DragWidget(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
}

QPoint DragWidget::KeepInside(QPoint position, const QWidget* target, const QWidget* bound, bool global)
{
    if (!target || !bound)
        return position;
    const QPoint origin = global ? bound->mapToGlobal(bound->pos()) : QPoint(0, 0);
    int x = qMax(position.x(), origin.x());
    int y = qMax(position.y(), origin.y());
    if (origin.x() + bound->width() < x + target->width())
        x = origin.x() + bound->width() - target->width();
    if (origin.y() + bound->height() < y + target->height())
        y = origin.y() + bound->height() - target->height();
    return QPoint(x, y);
}

void DragWidget::mousePressEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_target) {
        m_dragging = true;
        m_pressOffset = event->globalPos() - m_target->pos();
    }
}

void DragWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void DragWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !m_target)
        return;
    QPoint position = event->globalPos() - m_pressOffset;
    if (m_bound)
        position = KeepInside(position, m_target, m_bound, m_globalBounds);
    m_target->move(position);
}
