#include "GUI/ui/RevidovuzClass.h"
#include "tests/widgets/support/ChildTest.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

int Count(const QImage& image, const QRect& area, const std::function<bool(QColor)>& wanted)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (wanted(image.pixelColor(x, y)))
                ++count;
    return count;
}

bool Near(QColor c, int r, int g, int b, int tolerance = 12)
{
    return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance
           && std::abs(c.blue() - b) <= tolerance;
}

// What the screen shows of a widget, read back from the X server.
QImage FromScreen(QWidget* widget)
{
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(LeftColumnScreenshot, OnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("LeftColumnOnX.*")));
}

TEST(LeftColumnOnX, DarkColumnWhiteTextsGreyDisabledAndHoveredIcon)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of LeftColumnScreenshot.OnAnXServer";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QMainWindow window;
    RevidovuzClass form;
    form.setupUi(&window);
    form.calibration->setEnabled(false);
    window.move(0, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    // The whole column, every bar shown (rendered, as it is taller than the screen).
    const QImage column = form.leftToolBar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(column.save(folder + QStringLiteral("/left_tool_bar.png")));
    EXPECT_EQ(column.pixelColor(1, 1), QColor(34, 34, 34));

    // Hover a three-state button, then read the screen.
    form.leftScroll->ensureWidgetVisible(form.selfie, 0, 120);
    form.leftScroll->ensureWidgetVisible(form.calibration, 0, 10);
    QTest::qWait(50);
    QTest::mouseMove(form.selfie, QPoint(form.selfie->width() / 2, 12));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.selfie->underMouse(); }, 5000));
    QTest::qWait(200);

    const QImage hovered = FromScreen(form.selfie);
    hovered.save(folder + QStringLiteral("/hovered_selfie.png"));
    // The icon stands centred above the text; the right edge of the button may
    // lie under the column's scroll bar.
    const QSize icon = form.selfie->iconSize();
    const QRect iconArea(hovered.width() / 2 - icon.width() / 2 - 2, 0, icon.width() + 4, icon.height() + 6);
    // Thin strokes blend into the dark column, so any clearly red pixel counts.
    const int paleRed =
        Count(hovered, iconArea, [](QColor c) { return c.red() > c.green() + 40 && c.red() > c.blue() + 40; });
    const int plain = Count(hovered, iconArea, [](QColor c) { return Near(c, 240, 240, 240, 6); });
    EXPECT_GT(paleRed, 20) << "the _selected picture under the pointer";
    EXPECT_EQ(plain, 0) << "no normal picture under the pointer";

    const QImage open = FromScreen(form.scan);
    const QRect textArea(0, open.height() / 2, open.width() / 2, open.height() / 2);
    EXPECT_GT(Count(open, textArea, [](QColor c) { return Near(c, 255, 255, 255, 30); }), 10)
        << "white text";
    EXPECT_EQ(open.pixelColor(0, 0), QColor(34, 34, 34));

    const QImage disabled = FromScreen(form.calibration);
    disabled.save(folder + QStringLiteral("/disabled_calibration.png"));
    EXPECT_GT(Count(disabled, disabled.rect(), [](QColor c) { return Near(c, 128, 128, 128, 20); }), 40)
        << "grey text and the _locked picture";
    const QRect leftHalf(0, 0, disabled.width() / 2, disabled.height());
    EXPECT_EQ(Count(disabled, leftHalf, [](QColor c) { return Near(c, 255, 255, 255, 30); }), 0)
        << "nothing white on a disabled button";
}
