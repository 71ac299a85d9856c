/*
 * Checks the start-up splash: its shown flag, how it is built, placed, replaced and deleted, and
 * how it looks on a real X server. The widget hangs from one shared instance, so the fixture hides
 * and destroys it around each test. Showing works before Create too, but then only sets the flag.
 * The pixel test runs in a child process, started by ScreenshotOnAnXServer, and skips itself
 * elsewhere.
 */
#include "screens/mainwindow/splash/VexaSlogan.h"

#include "tests/widgets/support/ChildTest.h"

#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class SplashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // HideSplash clears the flag and Destroy removes the widget; both outlive a test, so both
        // are reset.
        HideSplash();
        VexaSlogan::Destroy();
    }
    void TearDown() override
    {
        HideSplash();
        VexaSlogan::Destroy();
    }
};

// The Part's rule: integer halves of the area's inclusive edges, so an even
// area puts the plate one pixel left of Qt's own centring.
QPoint ExpectedPosition(const QRect& area, const QSize& size)
{
    // For an 800 x 600 area at the origin, right is 799 and bottom 599: 799 / 2 - 400 / 2 = 199
    // and 599 / 2 - 207 / 2 = 299 - 103 = 196.
    return QPoint((area.left() + area.right()) / 2 - size.width() / 2,
                  (area.top() + area.bottom()) / 2 - size.height() / 2);
}

// Counts the pixels whose red, green and blue each lie within the tolerance, bounds included, so
// blended edge pixels can count as well.
int CountNear(const QImage& image, const QColor& colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                     && std::abs(c.blue() - colour.blue()) <= tolerance;
        }
    return count;
}

TEST_F(SplashTest, ShowAndHideOnlyMarkTheFlagBeforeCreate)
{
    ShowSplash();
    EXPECT_TRUE(VexaSlogan::Instance().IsShown());
    EXPECT_EQ(VexaSlogan::Instance().Widget(), nullptr);
    HideSplash();
    EXPECT_FALSE(VexaSlogan::Instance().IsShown());
}

TEST_F(SplashTest, CreateBuildsTheLogoAloneHidden)
{
    VexaSlogan::Create();
    QWidget* splash = VexaSlogan::Instance().Widget();
    ASSERT_TRUE(splash);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(splash->objectName(), QStringLiteral("VexaSlogan"));
    EXPECT_TRUE(splash->windowFlags() & Qt::SplashScreen);
    EXPECT_EQ(splash->parent(), nullptr);

    const SloganForm& form = VexaSlogan::Instance().Form();
    EXPECT_EQ(form.logoBtn->iconSize(), QSize(95, 95));
    EXPECT_FALSE(form.logoBtn->icon().isNull()) << ":/logo/splash is compiled in";
    EXPECT_TRUE(form.logoBtn->text().isEmpty());
    EXPECT_TRUE(form.logoBtn->isFlat());
    EXPECT_FALSE(form.label->text().isEmpty());

    ShowSplash();
    // Lets pending show and layout events run before the size and visibility are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(splash->size(), QSize(400, 207));
    EXPECT_TRUE(form.centerFrame->isVisible());
    EXPECT_TRUE(form.logoBtn->isVisible());
    // Checked while the splash is on screen, since a child of a hidden window is never visible and
    // the check would prove nothing.
    for (QWidget* hidden : {static_cast<QWidget*>(form.topFrame), static_cast<QWidget*>(form.label),
                            static_cast<QWidget*>(form.bottomFrame)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
}

TEST_F(SplashTest, ShowCentresByIntegerHalvesOfThePrimaryArea)
{
    VexaSlogan::Create();
    QWidget* splash = VexaSlogan::Instance().Widget();
    ShowSplash();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(splash->pos(), ExpectedPosition(area, QSize(400, 207)));
    // The exact numbers hold only for this screen size; elsewhere the formula alone is checked.
    if (area == QRect(0, 0, 800, 600)) {
        EXPECT_EQ(splash->pos(), QPoint(199, 196)) << "Qt's moveCenter would give 200";
    }
    EXPECT_TRUE(splash->isVisible());
    HideSplash();
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(VexaSlogan::Instance().IsShown());
}

TEST_F(SplashTest, CreateAgainReplacesAndDestroyDeletes)
{
    VexaSlogan::Create();
    // QPointer turns null only once the widget is really deleted. The test runs no event loop in
    // between, so a deletion left for later would fail here.
    QPointer<QWidget> first = VexaSlogan::Instance().Widget();
    VexaSlogan::Create();
    EXPECT_TRUE(first.isNull());
    QPointer<QWidget> second = VexaSlogan::Instance().Widget();
    ASSERT_FALSE(second.isNull());
    VexaSlogan::Destroy();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(VexaSlogan::Instance().Widget(), nullptr);
    // Destroying twice must be harmless, and showing afterwards only sets the flag again.
    VexaSlogan::Destroy();
    ShowSplash();
    EXPECT_TRUE(VexaSlogan::Instance().IsShown());
}

// On a real X server (an Xvfb of its own where xvfb-run exists), shown as
// start-up shows it and read back from the screen.
TEST_F(SplashTest, ScreenshotOnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("SplashOnX.*")));
}

TEST(SplashOnX, CapturedFromTheScreen)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of SplashTest.ScreenshotOnAnXServer";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    VexaSlogan::Create();
    QWidget* splash = VexaSlogan::Instance().Widget();
    ShowSplash();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    // Exposure does not promise that the painted pixels have reached the screen, so some more time
    // is given before the grab.
    QTest::qWait(200);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(splash->pos(), ExpectedPosition(area, QSize(400, 207)));

    const QRect frame = splash->geometry();
    // Window 0 stands for the whole screen, so the picture shows what the server displays, not a
    // fresh rendering of the widget.
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/splash_xserver.png")));

    // The fixed pixel positions below need exactly this size; (399, 206) is its last pixel.
    ASSERT_EQ(shot.size(), QSize(400, 207));
    // The plate: a black 1-px border around white.
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(399, 206), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(390, 196), QColor(Qt::white));
    // The logo fills a 95 x 95 square in the middle: its dark plate at the
    // centre, its orange mark, and nothing of it near the plate's edges.
    EXPECT_EQ(shot.pixelColor(200, 103), QColor(0x19, 0x19, 0x19));
    // Covers x 152 to 247 and y 55 to 150, one pixel more each way than the 95 x 95 logo.
    const QImage logoArea = shot.copy(QRect(200 - 48, 103 - 48, 96, 96));
    const int orange = CountNear(logoArea, QColor(0xf3, 0x9c, 0x12), 24);
    const int dark = CountNear(logoArea, QColor(0x19, 0x19, 0x19), 8);
    EXPECT_GT(orange, 300);
    EXPECT_GT(dark, 3000);
    // Fewer dark pixels than the full 9025 of the square, so the logo is not just a dark plate.
    EXPECT_LT(dark, 95 * 95);
    // The same count over the whole picture: a single orange pixel outside the logo area would
    // make it larger.
    EXPECT_EQ(CountNear(shot, QColor(0xf3, 0x9c, 0x12), 24), orange) << "no orange outside the logo";
    VexaSlogan::Destroy();
}

} // namespace
