#pragma once

#include "render/core/IEventHandler.h"

class SelectAreaMode;

namespace VexaRender {

// Drags out the selection rectangle of the area mode: a left press (or a
// touch) sets the anchor, moving with it held extends the selection and the
// release tells the subscribers; positions are clamped into the mode's first
// view.
class AreaSelectorHandler : public IEventHandler
{
public:
    // The mode owns the handler and outlives it.
    explicit AreaSelectorHandler(::SelectAreaMode* mode)
        : m_mode(mode)
    {
    }

    void OnMousePress(QMouseEvent* event) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;
    void OnTouchBegin(QTouchEvent* event) override;
    void OnTouchUpdate(QTouchEvent* event) override;
    void OnTouchEnd(QTouchEvent* event) override;

    bool IsActive() const { return m_active; }

private:
    // False without a view; else the point clamped into it.
    bool Clamp(float x, float y, int& cx, int& cy) const;
    void Begin(float x, float y);
    void Extend(float x, float y);
    void Finish();

    ::SelectAreaMode* m_mode;
    bool m_active = false;
};

} // namespace VexaRender
