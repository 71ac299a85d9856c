#include "render/modes/SelectAreaMode.h"

#include "render/core/IRenderManager.h"
#include "render/modes/AreaSelectorHandler.h"
#include "render/multiview/MultiView.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include <algorithm>
#include <cstdlib>

namespace VexaRender {

SelectAreaMode::SelectAreaMode(IRenderManager* manager)
    : DeviceImageModeBase(manager)
{
}

SelectAreaMode::~SelectAreaMode()
{
    m_observers.Clear();
    if (auto view = FirstView())
        view->SetEventHandler({});
}

void SelectAreaMode::Bind(std::weak_ptr<IRecDevice> device)
{
    DeviceImageModeBase::Bind(std::move(device));
    if (auto view = FirstView()) {
        m_handler = std::make_shared<AreaSelectorHandler>(this);
        view->SetEventHandler(m_handler);
    }
}

void SelectAreaMode::SetTargetResolution(int width, int height)
{
    m_targetWidth = width;
    m_targetHeight = height;
}

void SelectAreaMode::SetAnchor(int x, int y)
{
    m_anchorX = x;
    m_anchorY = y;
}

void SelectAreaMode::UpdateSelection(int x, int y)
{
    auto view = FirstView();
    if (!view || view->GetWidth() < 1 || view->GetHeight() < 1 || m_targetWidth < 1 || m_targetHeight < 1) {
        ResetSelection();
        return;
    }
    const int left = std::min(m_anchorX, x);
    const int top = std::min(m_anchorY, y);
    const int width = std::abs(x - m_anchorX) + 1;
    const int height = std::abs(y - m_anchorY) + 1;
    const double sx = double(m_targetWidth) / view->GetWidth();
    const double sy = double(m_targetHeight) / view->GetHeight();
    const int x0 = std::min(int(left * sx), m_targetWidth - 1);
    const int y0 = std::min(int(top * sy), m_targetHeight - 1);
    const int x1 = std::min(int((left + width - 1) * sx), m_targetWidth - 1);
    const int y1 = std::min(int((top + height - 1) * sy), m_targetHeight - 1);
    m_selection = QRect(QPoint(x0, y0), QPoint(x1, y1));
}

bool AreaSelectorHandler::Clamp(float x, float y, int& cx, int& cy) const
{
    auto view = m_mode ? m_mode->FirstView() : nullptr;
    if (!view)
        return false;
    cx = std::max(0, std::min(int(x), view->GetWidth() - 1));
    cy = std::max(0, std::min(int(y), view->GetHeight() - 1));
    return true;
}

void AreaSelectorHandler::Begin(float x, float y)
{
    int cx = 0, cy = 0;
    if (Clamp(x, y, cx, cy))
        m_mode->SetAnchor(cx, cy);
}

void AreaSelectorHandler::Extend(float x, float y)
{
    int cx = 0, cy = 0;
    if (m_active && Clamp(x, y, cx, cy))
        m_mode->UpdateSelection(cx, cy);
}

void AreaSelectorHandler::Finish()
{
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
