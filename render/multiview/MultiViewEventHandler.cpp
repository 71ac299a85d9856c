/*
 * Passes the render widget's input on to the handlers of a panel's views, with positions converted
 * to device pixels and then made relative to the view. A mouse press or touch begin captures the
 * view it hits, and later moves go to that view alone until the release or end. Without a capture,
 * moves go by position, while keys, releases and touch ends reach every view that has a handler.
 * The rectangles tested are those of the last layout, so hits follow what was last drawn.
 */
#include "render/multiview/MultiViewEventHandler.h"

#include "render/core/IRenderManager.h"
#include "render/core/IRenderWidget.h"
#include "render/multiview/MultiView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QWheelEvent>

namespace VexaRender {

namespace {

IRenderWidget* Widget(MultiViewPanel* panel)
{
    return panel && panel->Manager() ? panel->Manager()->GetRenderWidget() : nullptr;
}

QPoint DevicePoint(MultiViewPanel* panel, const QPoint& logical)
{
    IRenderWidget* widget = Widget(panel);
    // Without a widget there is no scale to apply and the point passes through unchanged.
    return widget ? widget->ToDevicePixels(logical) : logical;
}

QPointF DevicePoint(MultiViewPanel* panel, const QPointF& logical)
{
    IRenderWidget* widget = Widget(panel);
    return widget ? widget->ToDevicePixels(logical) : logical;
}

template <typename Point>
bool Contains(const View& view, const Point& p)
{
    const ViewRect& r = view.Rect();
    // Both edges are inclusive: x 100 and width 50 accept 100 to 149, so adjoining views never
    // both claim a pixel.
    return r.x <= p.x() && p.x() <= r.x + r.width - 1 && r.top <= p.y() && p.y() <= r.top + r.height - 1;
}

QPointF Local(const View& view, const QPointF& device)
{
    return device - QPointF(view.Rect().x, view.Rect().top);
}

QMouseEvent Rebuilt(const QMouseEvent& event, const View& view, const QPoint& device)
{
    // Only the local position is changed; a press at device (700, 50) in a view at (640, 0)
    // becomes (60, 50), while the screen position stays as it was.
    return QMouseEvent(event.type(), Local(view, QPointF(device)), event.screenPos(), event.button(), event.buttons(),
                       event.modifiers());
}

// The event's points (those inside the view unless all are asked for),
// moved into the view's coordinates.
QTouchEvent RebuiltTouch(MultiViewPanel* panel, const QTouchEvent& event, const View& view, bool all,
                         int* inside = nullptr)
{
    QList<QTouchEvent::TouchPoint> points;
    for (const QTouchEvent::TouchPoint& point : event.touchPoints()) {
        const QPointF device = DevicePoint(panel, point.pos());
        // The test uses the device position, before the point is moved into the view, because the
        // view's rectangle is in device pixels.
        if (!all && !Contains(view, device))
            continue;
        QTouchEvent::TouchPoint copy(point);
        copy.setPos(Local(view, device));
        points.append(copy);
    }
    if (inside)
        *inside = points.size();
    return QTouchEvent(event.type(), event.device(), event.modifiers(), event.touchPointStates(), points);
}

} // namespace

std::shared_ptr<View> MultiViewEventHandler::CapturedView() const
{
    auto view = m_capturedView.lock();
    // A capture counts only while the view is alive and still has a handler; otherwise callers
    // fall back to testing positions. The returned pointer keeps the view alive during the call.
    return m_captured && view && view->Handler() ? view : nullptr;
}

void MultiViewEventHandler::ReleaseCapture()
{
    m_captured = false;
    m_capturedView.reset();
}

void MultiViewEventHandler::OnMousePress(QMouseEvent* event)
{
    // A new press ends any earlier capture, so a press that hits no view leaves none behind.
    ReleaseCapture();
    const QPoint device = DevicePoint(m_panel, event->pos());
    // The loop runs on a copy, since a handler may add or remove views; the copied pointers also
    // keep them alive until it ends. The other methods do the same.
    const auto views = m_panel->Views();
    for (const auto& view : views) {
        auto handler = view->Handler();
        if (!handler || !Contains(*view, device))
            continue;
        QMouseEvent local = Rebuilt(*event, *view, device);
        handler->OnMousePress(&local);
        // The first view hit takes the press and ends the search; views without a handler are
        // passed over and cannot capture.
        m_capturedView = view;
        m_captured = true;
        return;
    }
}

void MultiViewEventHandler::OnMouseMove(QMouseEvent* event)
{
    const QPoint device = DevicePoint(m_panel, event->pos());
    // A captured drag is not tested against the rectangle, so positions can leave the view: with
    // the view at x 640, a move to device x 600 arrives as -40.
    if (auto view = CapturedView()) {
        QMouseEvent local = Rebuilt(*event, *view, device);
        view->Handler()->OnMouseMove(&local);
        return;
    }
    const auto views = m_panel->Views();
    for (const auto& view : views) {
        auto handler = view->Handler();
        if (!handler || !Contains(*view, device))
            continue;
        QMouseEvent local = Rebuilt(*event, *view, device);
        handler->OnMouseMove(&local);
    }
}

void MultiViewEventHandler::OnMouseRelease(QMouseEvent* event)
{
    const QPoint device = DevicePoint(m_panel, event->pos());
    const auto views = m_panel->Views();
    // The release goes to every handler wherever the pointer is, so a drag that ends outside its
    // view is still finished. A handler can therefore get a release without a press, at a position
    // outside its view.
    for (const auto& view : views) {
        if (auto handler = view->Handler()) {
            QMouseEvent local = Rebuilt(*event, *view, device);
            handler->OnMouseRelease(&local);
        }
    }
    // Done last, so the capture still stands while the handlers run.
    ReleaseCapture();
}

void MultiViewEventHandler::OnKeyPress(QKeyEvent* event)
{
    // Keys have no position, so every handler gets the same event object, with no notion of a
    // focused view.
    const auto views = m_panel->Views();
    for (const auto& view : views)
        if (auto handler = view->Handler())
            handler->OnKeyPress(event);
}

void MultiViewEventHandler::OnKeyRelease(QKeyEvent* event)
{
    const auto views = m_panel->Views();
    for (const auto& view : views)
        if (auto handler = view->Handler())
            handler->OnKeyRelease(event);
}

void MultiViewEventHandler::OnWheel(QWheelEvent* event)
{
    // The wheel follows the pointer even during a capture, and the position is rounded to whole
    // pixels before the test.
    const QPoint device = DevicePoint(m_panel, event->position().toPoint());
    const auto views = m_panel->Views();
    for (const auto& view : views) {
        auto handler = view->Handler();
        if (!handler || !Contains(*view, device))
            continue;
        const QPointF local = Local(*view, QPointF(device));
        QWheelEvent rebuilt(local, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                            event->modifiers(), event->phase(), event->inverted(), event->source());
        handler->OnWheel(&rebuilt);
    }
}

void MultiViewEventHandler::OnTouchBegin(QTouchEvent* event)
{
    const auto views = m_panel->Views();
    for (const auto& view : views) {
        auto handler = view->Handler();
        if (!handler)
            continue;
        int inside = 0;
        QTouchEvent local = RebuiltTouch(m_panel, *event, *view, false, &inside);
        // The handler is called before the count is checked, so views ahead of the one touched
        // receive a begin with an empty point list. The first view with a point inside captures
        // the touch, and those after it get nothing.
        handler->OnTouchBegin(&local);
        if (inside > 0) {
            m_capturedView = view;
            m_captured = true;
            return;
        }
    }
}

void MultiViewEventHandler::OnTouchUpdate(QTouchEvent* event)
{
    if (auto view = CapturedView()) {
        // The captured view gets all the points, including those outside it, so a gesture goes on
        // when a finger crosses the edge.
        QTouchEvent local = RebuiltTouch(m_panel, *event, *view, true);
        view->Handler()->OnTouchUpdate(&local);
        return;
    }
    const auto views = m_panel->Views();
    for (const auto& view : views) {
        if (auto handler = view->Handler()) {
            // Without a capture each view gets just its own points, and possibly none.
            QTouchEvent local = RebuiltTouch(m_panel, *event, *view, false);
            handler->OnTouchUpdate(&local);
        }
    }
}

void MultiViewEventHandler::OnTouchEnd(QTouchEvent* event)
{
    const auto views = m_panel->Views();
    for (const auto& view : views) {
        if (auto handler = view->Handler()) {
            // Filtered by position even for the view that held the capture, so a finger lifted
            // outside it is missing from the points, though the end itself still arrives.
            QTouchEvent local = RebuiltTouch(m_panel, *event, *view, false);
            handler->OnTouchEnd(&local);
        }
    }
    ReleaseCapture();
}

void MultiViewEventHandler::OnResize(QResizeEvent*)
{
    // The incoming event is not read; each handler gets its own view's old and new size in device
    // pixels. Draw also calls this after the list of views has changed.
    const auto views = m_panel->Views();
    for (size_t index = 0; index < views.size(); ++index) {
        auto handler = views[index]->Handler();
        if (!handler)
            continue;
        // Must be read before LayoutView, which overwrites the rectangle.
        const QSize old(views[index]->GetWidth(), views[index]->GetHeight());
        m_panel->LayoutView(int(index));
        QResizeEvent resize(QSize(views[index]->GetWidth(), views[index]->GetHeight()), old);
        handler->OnResize(&resize);
    }
}

} // namespace VexaRender
