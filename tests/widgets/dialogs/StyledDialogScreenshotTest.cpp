#include "tests/widgets/dialogs/SampleStyledDialog.h"

#include "tests/widgets/support/ChildTest.h"
#include "widgets/dialogs/ScreenGeometry.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QSlider>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// A sample dialog styled by the library, captured as an image and checked
// for the palette's colours. The images are kept in the build folder.
namespace {

const QColor kLightPanel(241, 242, 242);
const QColor kTitleText(25, 25, 25);
const QColor kBodyText(72, 72, 72);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

QString SaveShot(const QImage& image, const char* name)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

int CountColour(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// The shot shows the whole dialog at one pixel per logical pixel.
void ExpectPaletteColours(const SampleStyledDialog& dialog, const QImage& shot)
{
    ASSERT_EQ(shot.size(), dialog.size());
    const auto at = [&dialog](const QWidget* widget, QPoint point) { return widget->mapTo(&dialog, point); };
    // The light panel in the margin around the form.
    EXPECT_EQ(shot.pixelColor(6, 6), kLightPanel);
    EXPECT_EQ(shot.pixelColor(dialog.width() - 6, dialog.height() - 6), kLightPanel);
    // The black button and the white one with its black border.
    EXPECT_EQ(shot.pixelColor(at(dialog.ok, QPoint(4, 4))), kBlack);
    EXPECT_EQ(shot.pixelColor(at(dialog.cancel, QPoint(0, dialog.cancel->height() / 2))), kBlack);
    EXPECT_EQ(shot.pixelColor(at(dialog.cancel, QPoint(4, 4))), kWhite);
    // The slider: dark below the value, light above it.
    const int grooveY = dialog.slider->height() / 2;
    EXPECT_EQ(shot.pixelColor(at(dialog.slider, QPoint(8, grooveY))), QColor(0x82, 0x82, 0x82));
    EXPECT_EQ(shot.pixelColor(at(dialog.slider, QPoint(dialog.slider->width() - 8, grooveY))), kLightPanel);
    // Title and body text in their colours.
    EXPECT_GT(CountColour(shot, dialog.title->geometry(), kTitleText), 20);
    EXPECT_GT(CountColour(shot, dialog.body->geometry(), kBodyText), 20);
}

TEST(StyledDialogScreenshot, OffscreenCaptureShowsThePalette)
{
    SampleStyledDialog dialog;
    EXPECT_EQ(dialog.applyStyleCalls, 1);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(460, 240));
    const QImage shot = dialog.grab().toImage();
    SaveShot(shot, "styled_dialog_offscreen.png");
    ExpectPaletteColours(dialog, shot);
}

// The same dialog on a real X server: shown as a window, centred on the X
// screen and read back from the screen itself. The child gets an Xvfb of its
// own where xvfb-run exists, so windows of tests running beside it cannot
// cover the dialog; otherwise it uses the X server of the test command.
TEST(StyledDialogScreenshot, XServerCaptureShowsThePalette)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("StyledDialogOnX.*")));
}

TEST(StyledDialogOnX, CapturedFromTheScreen)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of StyledDialogScreenshot.XServerCaptureShowsThePalette";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    SampleStyledDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(200);
    const QRect area = PrimaryScreenArea();
    EXPECT_EQ(dialog.pos(), CenteredPosition(&dialog, area));
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect frame = dialog.geometry();
    const QImage shot =
        screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage().convertToFormat(
            QImage::Format_RGB32);
    SaveShot(shot, "styled_dialog_xserver.png");
    ExpectPaletteColours(dialog, shot);
}

} // namespace
