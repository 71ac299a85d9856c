/*
 * Turns mouse and touch input into calls on the area mode, with both kinds sharing Begin, Extend
 * and Finish. Positions pass through Clamp, which looks up the panel's view each time and so
 * follows a resized or replaced view. Touch input uses the first point alone.
 */
#include "render/modes/AreaSelectorHandler.h"

#include "render/modes/SelectAreaMode.h"
#include "render/multiview/MultiView.h"
#include "render/multiview/View.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include <algorithm>

namespace VexaRender {

bool AreaSelectorHandler::Clamp(float x, float y, int& cx, int& cy) const
{
    std::shared_ptr<IMultiViewPanel> panel = m_mode ? m_mode->GetViewSet().GetPanel() : nullptr;
    std::shared_ptr<IView> view = panel ? panel->GetView(0) : nullptr;
    if (!view)
        return false;
    // In a view 640 wide, 700.5 becomes 639 and -5 becomes 0. The lower bound is applied last, so
    // a view of zero width gives 0, not -1.
    cx = std::max(0, std::min(int(x), view->GetWidth() - 1));
    cy = std::max(0, std::min(int(y), view->GetHeight() - 1));
    return true;
}

void AreaSelectorHandler::Begin(float x, float y)
{
    int cx = 0, cy = 0;
    // Clamp succeeds only with a mode, so the pointer needs no check of its own here.
    if (Clamp(x, y, cx, cy))
        m_mode->SetAnchor(cx, cy);
}

void AreaSelectorHandler::Extend(float x, float y)
{
    int cx = 0, cy = 0;
    // Without the flag, plain hovering would change the selection.
    if (m_active && Clamp(x, y, cx, cy))
        m_mode->UpdateSelection(cx, cy);
}

void AreaSelectorHandler::Finish()
{
    // Cleared before the notification, so a subscriber that asks IsActive sees the drag as ended.
    m_active = false;
    if (m_mode)
        m_mode->NotifySelection();
}

void AreaSelectorHandler::OnMousePress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_active = true;
    Begin(float(event->localPos().x()), float(event->localPos().y()));
}

void AreaSelectorHandler::OnMouseMove(QMouseEvent* event)
{
    Extend(float(event->localPos().x()), float(event->localPos().y()));
}

void AreaSelectorHandler::OnMouseRelease(QMouseEvent*)
{
    Finish();
}

void AreaSelectorHandler::OnTouchBegin(QTouchEvent* event)
{
    m_active = true;
    if (!event->touchPoints().isEmpty())
        Begin(float(event->touchPoints().first().pos().x()), float(event->touchPoints().first().pos().y()));
}

void AreaSelectorHandler::OnTouchUpdate(QTouchEvent* event)
{
    if (!event->touchPoints().isEmpty())
        Extend(float(event->touchPoints().first().pos().x()), float(event->touchPoints().first().pos().y()));
}

void AreaSelectorHandler::OnTouchEnd(QTouchEvent*)
{
    Finish();
}

} // namespace VexaRender
