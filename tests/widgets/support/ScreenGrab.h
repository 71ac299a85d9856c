#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QWidget>

// Reads a shown widget back from the screen (on a real X server this holds
// whatever lies over it, menus and pop-ups included) and saves shots.
namespace velmoratest {

// The screen's pixels of a global rectangle, as RGB32.
inline QImage GrabScreenArea(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

inline QImage GrabWidgetFromScreen(const QWidget& widget)
{
    return GrabScreenArea(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}

// Saves the image as <folder>/screenshots/<name>; false when it cannot.
inline bool SaveScreenshot(const QImage& image, const QString& folder, const QString& name)
{
    const QString screenshots = folder + QStringLiteral("/screenshots");
    return QDir().mkpath(screenshots) && image.save(screenshots + QLatin1Char('/') + name);
}

} // namespace velmoratest
