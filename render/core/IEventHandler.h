#pragma once

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QResizeEvent;
class QTouchEvent;
class QWheelEvent;

namespace VexaRender {

// Receives the 3D view's input as the render window gets it. Every
// operation does nothing unless overridden.
class IEventHandler
{
public:
    virtual ~IEventHandler() = default;
    virtual void OnMousePress(QMouseEvent*) {}
    virtual void OnMouseMove(QMouseEvent*) {}
    virtual void OnMouseRelease(QMouseEvent*) {}
    virtual void OnKeyPress(QKeyEvent*) {}
    virtual void OnKeyRelease(QKeyEvent*) {}
    virtual void OnWheel(QWheelEvent*) {}
    virtual void OnResize(QResizeEvent*) {}
    virtual void OnTouchBegin(QTouchEvent*) {}
    virtual void OnTouchUpdate(QTouchEvent*) {}
    virtual void OnTouchEnd(QTouchEvent*) {}
    // Every event, before Qt handles it.
    virtual void OnEvent(QEvent*) {}
};

} // namespace VexaRender
