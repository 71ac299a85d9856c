#pragma once

// What the chooser screenshots check: a page grabbed as the main window
// shows it, and whether a button's picture really was drawn.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace choosertest {

// The page as it is painted, saved as name + ".png" under the folder.
inline QImage GrabPage(QWidget* page, const QString& folder, const QString& name)
{
    QCoreApplication::processEvents();
    QImage shot = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(folder);
    shot.save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    return shot;
}

// How many pixels in the rectangle (page coordinates, scaled by the
// picture's device pixel ratio) are within a few steps of the colour.
inline int CountColour(const QImage& shot, const QRect& area, const QColor& colour)
{
    const qreal ratio = shot.devicePixelRatio();
    const QRect pixels(int(area.x() * ratio), int(area.y() * ratio), int(area.width() * ratio),
                       int(area.height() * ratio));
    int count = 0;
    for (int y = std::max(0, pixels.top()); y <= std::min(shot.height() - 1, pixels.bottom()); ++y)
        for (int x = std::max(0, pixels.left()); x <= std::min(shot.width() - 1, pixels.right()); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= 8 && std::abs(c.green() - colour.green()) <= 8
                && std::abs(c.blue() - colour.blue()) <= 8)
                ++count;
        }
    return count;
}

// The widget's rectangle in the page's coordinates.
inline QRect RectIn(const QWidget* widget, const QWidget* page)
{
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

} // namespace choosertest
