/*
 * Supplies the screen areas and the arithmetic for placing and limiting windows. A missing screen
 * gives an empty rectangle, which CenteredPosition turns into (0, 0).
 */
#include "widgets/dialogs/ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

int ShareOf(int length, float fraction)
{
    return static_cast<int>(static_cast<float>(length) * fraction);
}

} // namespace

QRect PrimaryScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect WindowScreenArea(const QWindow* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    return screen ? screen->availableGeometry() : QRect();
}

QPoint CenteredPosition(const QWidget* widget, const QRect& area)
{
    if (!widget || !area.isValid())
        return QPoint(0, 0);
    // An 801-wide widget in a 1920-wide area at x 0 gives 559.5, so 559; a 1101-wide one in 1000
    // gives -50.5, so -50.
    const float x = static_cast<float>(area.x()) + static_cast<float>(area.width() - widget->width()) * 0.5f;
    const float y = static_cast<float>(area.y()) + static_cast<float>(area.height() - widget->height()) * 0.5f;
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

QSize LimitedPreferredSize(const QSize& preferred, const QRect& area, float widthFraction, float heightFraction)
{
    // Each side is limited on its own: 1200x300 in a 1000x800 area with shares of 0.5 gives
    // 500x300.
    return QSize(std::min(preferred.width(), ShareOf(area.width(), widthFraction)),
                 std::min(preferred.height(), ShareOf(area.height(), heightFraction)));
}
