/*
 * Converts mouse and touch drags into steps of the cylinder's centre. A press or touch stores the
 * starting point, and DragTo turns the distance from the last point into a shift, which it passes
 * to the mode.
 */
#include "render/modes/CalibrateCylinderHandler.h"

#include "render/modes/CalibrateCylinderMode.h"

#include <QMouseEvent>
#include <QTouchEvent>

namespace VexaRender {

void CalibrateCylinderHandler::OnMousePress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_lastX = float(event->localPos().x());
    m_lastY = float(event->localPos().y());
}

void CalibrateCylinderHandler::OnMouseMove(QMouseEvent* event)
{
    if (m_dragging)
        DragTo(float(event->localPos().x()), float(event->localPos().y()));
}

void CalibrateCylinderHandler::OnMouseRelease(QMouseEvent*)
{
    EndDrag();
}

void CalibrateCylinderHandler::OnTouchBegin(QTouchEvent* event)
{
    m_dragging = true;
    if (!event->touchPoints().isEmpty()) {
        m_lastX = float(event->touchPoints().first().pos().x());
        m_lastY = float(event->touchPoints().first().pos().y());
    }
}

void CalibrateCylinderHandler::OnTouchUpdate(QTouchEvent* event)
{
    if (m_dragging && !event->touchPoints().isEmpty())
        DragTo(float(event->touchPoints().first().pos().x()), float(event->touchPoints().first().pos().y()));
}

void CalibrateCylinderHandler::OnTouchEnd(QTouchEvent*)
{
    EndDrag();
}

void CalibrateCylinderHandler::EndDrag()
{
    m_dragging = false;
}

void CalibrateCylinderHandler::DragTo(float x, float y)
{
    if (!m_mode)
        return;
    QVector3D u, v;
    ::CalibrateCylinderMode::Basis(m_mode->GetAxis(), u, v);
    // Screen y grows downwards, hence the minus: 100 pixels right and 50 down add 0.1 u and -0.05
    // v.
    const QVector3D centre = m_mode->GetCentre() + u * ((x - m_lastX) * 0.001f) + v * (-((y - m_lastY) * 0.001f));
    m_mode->SetCentre(centre);
    // Has to follow SetCentre, because the mode sends its stored centre to the subscribers.
    m_mode->NotifyCentreChanged();
    // The next step is measured from here; keeping the press point would add the earlier distance
    // again on each move.
    m_lastX = x;
    m_lastY = y;
}

} // namespace VexaRender
