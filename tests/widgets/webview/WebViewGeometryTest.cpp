#include "widgets/webview/WebViewGeometry.h"

#include <gtest/gtest.h>

namespace {

using webviewgeometry::CentreOnScreen;
using webviewgeometry::FitToAvailable;

// A 1920 x 1080 screen whose task bar leaves 1920 x 1040: the window ends
// 1440 x 780, centred on the whole screen, not on the available area.
TEST(WebViewGeometry, FitsToAvailableAreaAndCentresOnWholeScreen)
{
    const QRect fitted = FitToAvailable(QRect(10, 20, 640, 480), QSize(1920, 1040));
    EXPECT_EQ(fitted.size(), QSize(1440, 780));
    EXPECT_EQ(fitted.center(), QRect(10, 20, 640, 480).center()) << "the centre stays";
    EXPECT_EQ(CentreOnScreen(QSize(1920, 1080), fitted.size()), QPoint(240, 150));
}

TEST(WebViewGeometry, TruncatesOddSizesAndHalvesTowardZero)
{
    // 1366 x 0.75 = 1024.5, 767 x 0.75 = 575.25; (101 - 1024) / 2 = -461.5 -> -461.
    EXPECT_EQ(FitToAvailable(QRect(0, 0, 101, 99), QSize(1366, 767)), QRect(-461, -238, 1024, 575));
    // Half pixels of the centring are dropped: 1365 / 2 - 1000 / 2 = 182.5.
    EXPECT_EQ(CentreOnScreen(QSize(1365, 769), QSize(1000, 500)), QPoint(182, 134));
}

TEST(WebViewGeometry, WindowLargerThanTheScreenSitsAtTheEdge)
{
    EXPECT_EQ(CentreOnScreen(QSize(800, 600), QSize(1000, 700)), QPoint(0, 0));
    EXPECT_EQ(CentreOnScreen(QSize(800, 600), QSize(1000, 400)), QPoint(0, 100));
    EXPECT_EQ(CentreOnScreen(QSize(800, 600), QSize(700, 900)), QPoint(50, 0));
}

} // namespace
