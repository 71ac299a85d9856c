#include "widgets/controls/VexaSlider.h"

#include "widgets/style/StyleAppliers.h"

#include <QWheelEvent>

VexaSlider::VexaSlider(QWidget* parent)
    : QSlider(parent)
{
    ApplySliderStyle(this);
    setStyle(&m_style);
}

VexaSlider::~VexaSlider()
{
    // The style sheet wraps the embedded style, which dies before QWidget's
    // destructor runs; hand the widget back to the application style first.
    setStyle(nullptr);
}

void VexaSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_resetValue = qBound(minimum(), m_resetValue, maximum());
    setValue(m_resetValue);
    event->accept();
}

void VexaSlider::wheelEvent(QWheelEvent* event)
{
    // Read the way QAbstractSlider reads it, so the extra value goes the same
    // way as its own step: a sideways wheel counts right as up, and
    // "natural" scrolling is inverted.
    const QPoint angle = event->angleDelta();
    int delta = angle.y() != 0 ? angle.y() : -angle.x();
    if (event->inverted())
        delta = -delta;
    // A wheel event without movement (a touchpad's scroll begin or end)
    // must not nudge the value.
    if (delta != 0)
        setValue(value() + (delta > 0 ? 1 : -1));
    QSlider::wheelEvent(event);
}
