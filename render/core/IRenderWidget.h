#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QWidget>

#include <memory>

namespace VexaRender {

class IEventHandler;

// The one widget that shows the renderer's frames; screens embed it and
// never draw into it themselves.
class IRenderWidget : public QWidget
{
public:
    using QWidget::QWidget;

    // The handler that receives the view's input; empty clears it.
    virtual void SetEventHandler(std::weak_ptr<IEventHandler> handler) = 0;
    // Logical to device pixels and back, by the widget's device pixel
    // ratio (truncating, as the whole-pixel overloads do).
    virtual QPoint ToDevicePixels(const QPoint& point) const = 0;
    virtual QPoint ToLogicalPixels(const QPoint& point) const = 0;
    virtual QPointF ToDevicePixels(const QPointF& point) const = 0;
    // The widget's size in device pixels.
    virtual QSize GetPixelSize() const = 0;
    // Left edge, in logical pixels, of the active panel's first view.
    virtual int GetContentOffsetX() const = 0;
    virtual void SetContentOffsetX(int offset) = 0;
};

// The conversions at a given ratio.
inline QPoint ScaleToDevice(const QPoint& p, qreal ratio)
{
    return QPoint(static_cast<int>(p.x() * ratio), static_cast<int>(p.y() * ratio));
}
inline QPoint ScaleToLogical(const QPoint& p, qreal ratio)
{
    return QPoint(static_cast<int>(p.x() / ratio), static_cast<int>(p.y() / ratio));
}
inline QSize ScaleToDevice(const QSize& s, qreal ratio)
{
    return QSize(static_cast<int>(s.width() * ratio), static_cast<int>(s.height() * ratio));
}

} // namespace VexaRender
