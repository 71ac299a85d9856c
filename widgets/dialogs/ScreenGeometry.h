#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;
class QWindow;

// Where windows go: the screens' available areas and the centring and
// fitting arithmetic of the dialog bases.

// The primary screen's available geometry; empty without a screen.
QRect PrimaryScreenArea();
// The available geometry of the window's screen; empty when the window or
// its screen is null.
QRect WindowScreenArea(const QWindow* window);
// The top-left corner that centres the widget in the area, computed in
// single precision and truncated toward zero (so it may be negative);
// (0, 0) for an invalid area or a null widget.
QPoint CenteredPosition(const QWidget* widget, const QRect& area);
// The preferred size limited to the given shares of the area, each product
// taken in single precision and truncated.
QSize LimitedPreferredSize(const QSize& preferred, const QRect& area, float widthFraction, float heightFraction);
