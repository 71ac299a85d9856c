#pragma once

#include "render/core/IEventHandler.h"

class CalibrateCylinderMode;

namespace VexaRender {

// Drags the calibration cylinder across the floor: a pixel moves it
// 0.001 along the floor axes of the cylinder's basis.
class CalibrateCylinderHandler : public IEventHandler
{
public:
    // The mode owns the handler and outlives it.
    explicit CalibrateCylinderHandler(::CalibrateCylinderMode* mode)
        : m_mode(mode)
    {
    }

    void OnMousePress(QMouseEvent* event) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;
    void OnTouchBegin(QTouchEvent* event) override;
    void OnTouchUpdate(QTouchEvent* event) override;
    void OnTouchEnd(QTouchEvent* event) override;

    bool IsDragging() const { return m_dragging; }

private:
    void DragTo(float x, float y);
    void EndDrag();

    ::CalibrateCylinderMode* m_mode;
    bool m_dragging = false;
    float m_lastX = 0;
    float m_lastY = 0;
};

} // namespace VexaRender
