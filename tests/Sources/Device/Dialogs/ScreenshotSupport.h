/*
 * Takes pictures of widgets from a real screen and offers simple pixel checks on them. The macro
 * at the end defines a parent test that starts the named test again in a child run on an X server,
 * and skips itself when it is already in that child or no server can be reached. The child
 * recognises its role by an environment variable, then grabs, saves and inspects the image.
 */
#pragma once

#include "tests/widgets/support/ChildTest.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>

// Screenshots of the device screens as an X server shows them, saved under
// the build folder's "screenshots".
namespace devicescreenshots {

// A variable that is set but empty counts as not being the child.
inline bool IsXChild()
{
    return !qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT");
}

// What the screen shows of a widget, after it has been exposed.
inline QImage Grab(QWidget* widget)
{
    // A window that is not exposed in time gives a null image, which callers must check before
    // reading pixels.
    if (!QTest::qWaitForWindowExposed(widget->window()))
        return QImage();
    // Keeps the event loop running a little longer, so that painting still pending after the
    // exposure can finish.
    QTest::qWait(100);
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // Window 0 means the whole screen, cropped here to the widget's area, so anything lying over
    // the widget appears in the picture too.
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

inline bool Save(const QImage& image, const QString& name)
{
    // Literals are joined at compile time, so the output folder macro has to be a string literal.
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    // Qt picks the image format from the suffix of the name. A null image gives false, though the
    // folder is created even then.
    return !image.isNull() && image.save(folder + QLatin1Char('/') + name);
}

inline int Count(const QImage& image, const std::function<bool(QColor)>& wanted)
{
    // A null image has no rows or columns and gives 0.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += wanted(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

inline bool Near(QColor c, int r, int g, int b, int tolerance = 10)
{
    // The limits are inclusive and apply to each channel on its own.
    return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance &&
           std::abs(c.blue() - b) <= tolerance;
}

inline bool Dark(QColor c)
{
    // Strict limits: a channel at 99 is dark, one at 100 is not.
    return c.red() < 100 && c.green() < 100 && c.blue() < 100;
}

} // namespace devicescreenshots

// The parent test of a screenshot test: runs `childFilter` on an X server.
#define DEVICE_SCREENSHOT_PARENT(Suite, childFilter)                                                 \
    TEST(Suite, OnAnXServer)                                                                         \
    {                                                                                                \
        if (devicescreenshots::IsXChild())                                                           \
            GTEST_SKIP() << "already the child";                                                     \
        if (!velmoratest::CanReachXServer())                                                         \
            GTEST_SKIP() << "no X server and no xvfb-run";                                           \
        velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral(childFilter))); \
    }
