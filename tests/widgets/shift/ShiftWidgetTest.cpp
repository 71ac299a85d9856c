/*
 * Drives ShiftWidget, which lays an overlay image over a background and reports how far the
 * overlay has been moved. The tests move it by mouse, by keys or with SetRotationAndShift(), then
 * compare the distance between the two graphics items with GetShift(). The first is in view pixels
 * and the second in image pixels, so at the fixture's scale of 0.5 a shift is twice the visible
 * offset. The shift is also kept in the frame of the unturned images, whatever angle is shown.
 */
#include "widgets/shift/ShiftWidget.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage Filled(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Background red and overlay blue, both 1000 x 500, in a 500 x 500 view:
// scale 0.5, both items at (0, 125).
class ShiftFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widget.resize(500, 500);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        // The images are set once the window is exposed, so they are fitted to the final view
        // size.
        widget.SetBackgroundImage(Filled(1000, 500, Qt::red));
        widget.SetOverlayImage(Filled(1000, 500, Qt::blue));
    }

    // Measured in view pixels; dividing by the scale gives the size of the shift, so 10 here is 20
    // in GetShift() when nothing is turned.
    QPointF Offset() const { return widget.OverlayItem()->pos() - widget.BackgroundItem()->pos(); }

    // The moves are built by hand so that they carry the held left button, and they go to the
    // viewport, which is the widget that receives a scroll area's mouse input.
    void Drag(QPoint from, QPoint to)
    {
        QWidget* viewport = widget.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step) {
            // Covers the way in quarters: a drag from x 250 to 1450 passes 550, 850, 1150 and
            // 1450.
            const QPointF at = from + (to - from) * step / 4.0;
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at.toPoint()), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    }

    ShiftWidget widget;
};

TEST(ShiftWidget, FreshWidgetHasNoShift)
{
    ShiftWidget widget;
    EXPECT_EQ(widget.GetShift(), QPoint(0, 0));
}

TEST_F(ShiftFixture, FitsAndCentresBothImages)
{
    // The width decides the fit: 500 / 1000 is 0.5, while the height alone would allow 1. The
    // scaled height is then 250, which leaves (500 - 250) / 2 = 125 above and below.
    EXPECT_DOUBLE_EQ(widget.BackgroundItem()->scale(), 0.5);
    EXPECT_DOUBLE_EQ(widget.OverlayItem()->scale(), 0.5);
    EXPECT_EQ(widget.BackgroundItem()->pos(), QPointF(0, 125));
    EXPECT_EQ(widget.OverlayItem()->pos(), QPointF(0, 125));
    EXPECT_EQ(widget.GetShift(), QPoint(0, 0));
}

TEST_F(ShiftFixture, DraggingStopsHalfTheOverlayAway)
{
    struct Case
    {
        QPoint to;
        QPointF offset;
    };
    // Half of the scaled overlay: 250 across, 125 down.
    for (const Case& c : {Case{{490, 250}, {250, 0}}, Case{{10, 250}, {-250, 0}}, Case{{250, 490}, {0, 125}},
                          Case{{250, 10}, {0, -125}}}) {
        // Setting the overlay again puts it back without a shift, so no case inherits the offset
        // of the one before.
        widget.SetOverlayImage(Filled(1000, 500, Qt::blue));
        // Aims far past the limit: for x 490 the target is 490 + 240 * 4 = 1450, which is 1200
        // pixels of travel where 250 are allowed.
        Drag({250, 250}, c.to + (c.to - QPoint(250, 250)) * 4);
        EXPECT_EQ(Offset(), c.offset) << c.to.x() << "," << c.to.y();
    }
    // Left by the last case: -125 view pixels at scale 0.5 are -250 image pixels.
    EXPECT_EQ(widget.GetShift(), QPoint(0, -250));
}

TEST_F(ShiftFixture, ArrowKeysNudgeByViewPixels)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint shift;
    };
    // The steps are 10 view pixels with Shift, 5 with Control and 1 without a modifier, which at
    // scale 0.5 read as 20, 10 and 2. Other keys move nothing.
    for (const Case& c : {Case{Qt::Key_Right, Qt::ShiftModifier, {20, 0}}, Case{Qt::Key_Left, Qt::ControlModifier, {-10, 0}},
                          Case{Qt::Key_Down, Qt::NoModifier, {0, 2}}, Case{Qt::Key_Up, Qt::ShiftModifier, {0, -20}},
                          Case{Qt::Key_A, Qt::ShiftModifier, {0, 0}}}) {
        widget.SetOverlayImage(Filled(1000, 500, Qt::blue));
        QTest::keyClick(&widget, c.key, c.modifiers);
        EXPECT_EQ(widget.GetShift(), c.shift) << c.key;
    }
}

TEST_F(ShiftFixture, ARestoredShiftReadsBackUnderEveryTurn)
{
    for (int angle : {0, 90, 180, 270}) {
        widget.SetRotationAndShift(QPoint(12, -3), angle);
        EXPECT_EQ(widget.GetShift(), QPoint(12, -3)) << angle;
    }
    widget.SetRotationAndShift(QPoint(12, -3), 90);
    // Shown turned: the background is now tall, scaled to 0.5 and centred.
    EXPECT_EQ(widget.BackgroundItem()->pixmap().size(), QSize(500, 1000));
    // At 0.5 the turned background is 250 wide, so (500 - 250) / 2 = 125 is left at each side and
    // nothing above.
    EXPECT_EQ(widget.BackgroundItem()->pos(), QPointF(125, 0));
    // In the turned frame the shift is (y, -x).
    EXPECT_EQ(Offset(), QPointF(-3, -12) * 0.5);
}

TEST_F(ShiftFixture, TurnsStartFromTheGivenImages)
{
    // The angle is absolute. If the second call turned the already turned image, the result would
    // be 180 degrees and the size 1000 x 500 again.
    widget.SetRotation(90);
    widget.SetRotation(90);
    EXPECT_EQ(widget.BackgroundItem()->pixmap().size(), QSize(500, 1000));
    EXPECT_EQ(widget.Angle(), 90);
    widget.SetRotation(0);
    EXPECT_EQ(widget.BackgroundItem()->pixmap().size(), QSize(1000, 500));
}

TEST(ShiftWidget, AnglesRoundToQuarterTurns)
{
    // Rounds to the nearest quarter, halves upwards, then brings the result into 0 to 270: 45
    // gives 90, 315 goes up to 360 and so to 0, and -135 is 225, which goes up to 270.
    const std::pair<int, int> cases[] = {{-90, 270}, {270, 270}, {630, 270}, {45, 90},  {44, 0},
                                         {315, 0},   {360, 0},   {-360, 0},  {180, 180}, {-135, 270}};
    for (const auto& [angle, expected] : cases)
        EXPECT_EQ(ShiftWidget::NormalizeAngle(angle), expected) << angle;
}

TEST_F(ShiftFixture, AResizeKeepsTheShift)
{
    widget.SetRotationAndShift(QPoint(40, 10), 180);
    widget.resize(1000, 1000);
    // The resize takes effect through events, so the test waits for the new scale of 1000 / 1000.
    // The image is then 500 high in a view of 1000, which puts it at y 250.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(widget.BackgroundItem()->scale(), 1.0); }, 30000));
    EXPECT_EQ(widget.GetShift(), QPoint(40, 10));
    EXPECT_EQ(widget.BackgroundItem()->pos(), QPointF(0, 250));
}

TEST(ShiftWidget, AShiftRestoredBeforeTheWidgetHasItsSizeSurvives)
{
    ShiftWidget widget;
    widget.SetBackgroundImage(Filled(1000, 500, Qt::red));
    widget.SetOverlayImage(Filled(1000, 500, Qt::blue));
    // Given before the final size, and so the final scale, is known; the shift must not be changed
    // by the later fit.
    widget.SetRotationAndShift(QPoint(30, -20), 270);
    widget.resize(300, 700);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_EQ(widget.GetShift(), QPoint(30, -20));
}

TEST_F(ShiftFixture, OpacityFadesTheGivenOverlayOnceAndKeepsTheShift)
{
    // Moves the overlay first, so that a position lost when the faded pixmap is put in would be
    // noticed.
    QTest::keyClick(&widget, Qt::Key_Right, Qt::ShiftModifier);
    widget.SetOpacity(0.5);
    widget.SetOpacity(0.5);
    // Half of the given alpha, not a quarter.
    EXPECT_NEAR(qAlpha(widget.OverlayItem()->pixmap().toImage().pixel(10, 10)), 128, 1);
    EXPECT_EQ(widget.GetShift(), QPoint(20, 0));
    // Opacity is held between 0 and 0.95, so the overlay never becomes fully opaque.
    widget.SetOpacity(3.0);
    EXPECT_DOUBLE_EQ(widget.Opacity(), 0.95);
    widget.SetOpacity(-1.0);
    EXPECT_DOUBLE_EQ(widget.Opacity(), 0.0);
}

// What the user sees: the red background under a blue overlay at 0.3,
// and, after a shift, the part of the background it leaves uncovered.
TEST_F(ShiftFixture, ScreenshotShowsTheBlendAndTheUncoveredBackground)
{
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&widget, Qt::Key_Right, Qt::ShiftModifier);
    const QImage shot = widget.grab().toImage();
    const QColor blended = shot.pixelColor(250, 250);
    // No opacity is set here, so this also pins the starting value of 0.3: red is about 178 and
    // blue about 76, with 3 allowed for rounding.
    EXPECT_NEAR(blended.red(), 0.7 * 255, 3);
    EXPECT_NEAR(blended.blue(), 0.3 * 255, 3);
    // The overlay moved 50 view pixels right: the left band is plain red.
    EXPECT_EQ(shot.pixelColor(20, 250), QColor(Qt::red));
    // Above and below the images the view stays empty.
    EXPECT_NE(shot.pixelColor(250, 50), QColor(Qt::red));
}

TEST_F(ShiftFixture, ClearEmptiesBothImages)
{
    // Only the pixmaps are emptied; the two items stay, so they can still be asked for afterwards.
    widget.Clear();
    EXPECT_TRUE(widget.BackgroundItem()->pixmap().isNull());
    EXPECT_TRUE(widget.OverlayItem()->pixmap().isNull());
}

} // namespace
