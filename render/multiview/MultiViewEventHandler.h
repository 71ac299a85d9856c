#pragma once

#include "render/core/IEventHandler.h"

#include <memory>

namespace VexaRender {

class MultiViewPanel;
class View;

// Routes the render window's input to the views of one panel: by hit test
// in device pixels, in each view's own coordinates; a press or touch begin
// captures its view for the drag that follows.
class MultiViewEventHandler : public IEventHandler
{
public:
    explicit MultiViewEventHandler(MultiViewPanel* panel)
        : m_panel(panel)
    {
    }

    void OnMousePress(QMouseEvent* event) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;
    void OnKeyPress(QKeyEvent* event) override;
    void OnKeyRelease(QKeyEvent* event) override;
    void OnWheel(QWheelEvent* event) override;
    void OnTouchBegin(QTouchEvent* event) override;
    void OnTouchUpdate(QTouchEvent* event) override;
    void OnTouchEnd(QTouchEvent* event) override;
    void OnResize(QResizeEvent* event) override;

    void ReleaseCapture();

private:
    std::shared_ptr<View> CapturedView() const;

    MultiViewPanel* m_panel;
    bool m_captured = false;
    std::weak_ptr<View> m_capturedView;
};

} // namespace VexaRender
