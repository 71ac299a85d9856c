#include "widgets/dialogs/ScreenGeometry.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

QPoint CentreOf(QSize widgetSize, QRect area)
{
    QWidget widget;
    widget.resize(widgetSize);
    return CenteredPosition(&widget, area);
}

TEST(CenteredPosition, CentresInTheAreaAndTruncatesTowardZero)
{
    EXPECT_EQ(CentreOf(QSize(400, 300), QRect(0, 40, 1920, 1040)), QPoint(760, 410));
    // 201 / 2 = 100.5 and -101 / 2 = -50.5: both truncated toward zero.
    EXPECT_EQ(CentreOf(QSize(400, 300), QRect(0, 0, 601, 199)), QPoint(100, -50));
    EXPECT_EQ(CentreOf(QSize(400, 300), QRect(1920, 0, 1280, 1024)), QPoint(2360, 362));
    EXPECT_EQ(CentreOf(QSize(400, 300), QRect()), QPoint(0, 0));
    EXPECT_EQ(CenteredPosition(nullptr, QRect(0, 0, 100, 100)), QPoint(0, 0));
}

TEST(LimitedPreferredSize, HonouredUpToTheShareOfTheArea)
{
    EXPECT_EQ(LimitedPreferredSize(QSize(800, 600), QRect(0, 0, 1000, 500), 0.97f, 0.97f), QSize(800, 485));
    EXPECT_EQ(LimitedPreferredSize(QSize(800, 600), QRect(0, 0, 1920, 1040), 0.97f, 0.97f), QSize(800, 600));
    // Without a screen the limit is 0.
    EXPECT_EQ(LimitedPreferredSize(QSize(800, 600), QRect(), 0.97f, 0.97f), QSize(0, 0));
}

TEST(ScreenAreas, PrimaryScreenAndWindowScreen)
{
    const QRect primary = PrimaryScreenArea();
    EXPECT_TRUE(primary.isValid());
    EXPECT_TRUE(WindowScreenArea(nullptr).isEmpty());
    QWindow window;
    EXPECT_EQ(WindowScreenArea(&window), primary);
}

} // namespace
