/*
 * Implements the child widgets that the slider is built from. A groove just keeps a hovered flag
 * up to date; a handle tracks whether it is grabbed and announces each press, then lets the mouse
 * event go on to its parent, where the dragging happens.
 */
#include "widgets/slider/AdvancedSliderParts.h"

#include <QMouseEvent>

namespace vexawidgets {

Groove::Groove(int kind_, size_t handleA_, size_t handleB_, QWidget* parent)
    : QFrame(parent)
    , kind(kind_)
    , handleA(handleA_)
    , handleB(handleB_)
{
    setCursor(Qt::PointingHandCursor);
}

void Groove::enterEvent(QEvent* event)
{
    hovered = true;
    QFrame::enterEvent(event);
}

void Groove::leaveEvent(QEvent* event)
{
    hovered = false;
    QFrame::leaveEvent(event);
}

Handle::Handle(int anchor_, size_t index_, QWidget* parent)
    : QFrame(parent)
    , anchor(anchor_)
    , index(index_)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void Handle::SetGrabbed(bool state)
{
    grabbed = state;
    emit SignalGrabChanged(index, state);
}

void Handle::mousePressEvent(QMouseEvent* event)
{
    SetGrabbed(true);
    // The slider drags: let the press travel on to it.
    event->ignore();
}

void Handle::mouseReleaseEvent(QMouseEvent* event)
{
    // Two buttons pressed together make two releases. The first clears the flag and signals, the
    // second finds it false and stays silent.
    if (grabbed)
        SetGrabbed(false);
    event->ignore();
}

} // namespace vexawidgets
