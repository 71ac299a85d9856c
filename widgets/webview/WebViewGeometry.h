#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace webviewgeometry {

// Three quarters of the available area (each side truncated), keeping the
// window's centre; the halving of the size change rounds toward zero.
QRect FitToAvailable(const QRect& window, const QSize& available);

// The top-left corner that centres a window of that size on the whole
// screen (single-precision, truncated), never negative. The screen's own
// position is not added.
QPoint CentreOnScreen(const QSize& screen, const QSize& window);

} // namespace webviewgeometry
