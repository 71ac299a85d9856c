#pragma once

#include "render/core/IEventHandler.h"

namespace VexaRender {

class SelectAreaMode;

// Drags out the selection rectangle of the area mode; positions outside
// the view are clamped to its last column and row.
class AreaSelectorHandler : public IEventHandler
{
public:
    // The mode owns the handler and outlives it.
    explicit AreaSelectorHandler(SelectAreaMode* mode)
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

    SelectAreaMode* m_mode;
    bool m_active = false;
};

} // namespace VexaRender
