#pragma once

#include <QTouchEvent>

#include <cmath>

namespace VexaImgProc {

// A two-finger pinch as the image handlers follow it: the fingers' first
// distance is measured once, later updates report how far they spread
// (above 1) or closed (below 1) since.
class PinchTracker
{
public:
    // Fewer than two fingers at the start: measuring starts again.
    void Begin(const QTouchEvent* event)
    {
        if (event->touchPoints().size() < 2)
            m_startDistance = 0.0f;
    }
    // The current over the first distance; 0 while not exactly two fingers
    // or when this update took the first measure.
    float Update(const QTouchEvent* event)
    {
        const auto& points = event->touchPoints();
        m_pinching = points.size() == 2;
        if (!m_pinching)
            return 0.0f;
        const QPointF d = points[0].pos() - points[1].pos();
        const float distance = float(std::hypot(d.x(), d.y()));
        if (m_startDistance == 0.0f) {
            m_startDistance = distance;
            return 0.0f;
        }
        return m_startDistance > 0.0f ? distance / m_startDistance : 0.0f;
    }
    // After a pinch took effect, or when the fingers lift.
    void End()
    {
        m_pinching = false;
        m_startDistance = 0.0f;
    }
    bool IsPinching() const { return m_pinching; }

private:
    bool m_pinching = false;
    float m_startDistance = 0.0f;
};

} // namespace VexaImgProc
