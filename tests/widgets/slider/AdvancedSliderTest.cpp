/*
 * Drives AdvancedSlider by mouse, keys, wheel and direct calls, and checks handle values, geometry
 * and signals. The fixture sets up a start and an end handle that limit each other and a third,
 * free one, all addressed by the index AddHandle() returned. User input reports changes through
 * SignalValueChangedByUser, while SetHandleValue() applies the same limits without a signal. Key
 * and wheel tests need an active window and a focused handle, which ShowActive() and FocusHandle()
 * provide in that order.
 */
#include "widgets/slider/AdvancedSlider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using vexawidgets::AdvancedSlider;
using vexawidgets::Handle;

namespace {

// A 220-pixel slider with a 10-pixel margin each side: 200 track pixels
// over 0..100, two pixels a value.
class SliderFixture : public ::testing::Test
{
protected:
    // The handles come first because the limits and grooves refer to them by index.
    void SetUp() override
    {
        slider.resize(220, 40);
        slider.SetLeftMargin(10);
        slider.SetRightMargin(10);
        start = slider.AddHandle(QStringLiteral("start"), Handle::LeftOfPosition);
        end = slider.AddHandle(QStringLiteral("end"), Handle::RightOfPosition);
        value = slider.AddHandle(QStringLiteral("value"), Handle::CentredOnPosition);
        // Fixed sizes make the geometry checks countable: a handle 8 wide has 4 pixels on each
        // side of its centre.
        for (size_t i = 0; i < slider.HandleCount(); ++i)
            slider.GetHandle(i)->setFixedSize(8, 20);
        slider.MainGroove()->setFixedHeight(8);
        slider.SetHandleValue(end, 100);
        // The first handle named is the one held back by the second. With a gap of 0 the two marks
        // may share a value but not cross.
        slider.AddLowerLimit(end, start, 0);
        slider.AddUpperLimit(start, end, 0);
        slider.AddGrooveBetween(start, end, QStringLiteral("select"));
        slider.AddGrooveToHandle(value, QStringLiteral("time"));
    }

    // Keyboard focus needs an active window. A failed ASSERT here leaves only this helper, so the
    // callers check the focused widget themselves.
    void ShowActive()
    {
        slider.show();
        QApplication::setActiveWindow(&slider);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&slider));
    }

    void Wheel(QPoint angle)
    {
        // A wheel turn over a handle travels on to the slider; a synthetic
        // one is not propagated by Qt, so it goes to the slider itself.
        const QPointF at(2, 2);
        QWheelEvent event(at, slider.mapToGlobal(at.toPoint()), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&slider, &event);
    }

    AdvancedSlider slider;
    size_t start = 0;
    size_t end = 0;
    size_t value = 0;
};

TEST_F(SliderFixture, StartMarkDraggedPastTheEndMarkStopsThere)
{
    slider.SetHandleValue(end, 60);
    QSignalSpy changes(&slider, &AdvancedSlider::SignalValueChangedByUser);
    Handle* handle = slider.GetHandle(start);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(4, 10));
    // Sent to the slider in its own coordinates: x 190 less the margin of 10 is 180 track pixels,
    // or value 90. The end mark at 60 cuts that down.
    QMouseEvent move(QEvent::MouseMove, QPointF(10 + 2 * 90, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(slider.HandleValue(start), 60);
    // Has to be an ASSERT, because last() needs a non-empty list. The signal carries the value
    // after the limit, not the 90 asked for.
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().at(1).toInt(), 60);

    // The end mark cannot pass the start mark either.
    slider.SetHandleValue(end, 10);
    EXPECT_EQ(slider.HandleValue(end), 60);
}

TEST_F(SliderFixture, GroovePressMovesTheCurrentHandleAndReportsTheGrabOnce)
{
    // A press on the groove moves the current handle, so the test first makes this one current.
    slider.FocusHandle(value);
    QSignalSpy grabs(&slider, &AdvancedSlider::SignalGrabChanged);
    QSignalSpy changes(&slider, &AdvancedSlider::SignalValueChangedByUser);
    // Each spy sees only its own signal; this list records how the two are interleaved.
    std::vector<QString> order;
    QObject::connect(&slider, &AdvancedSlider::SignalGrabChanged, [&](size_t, bool s) {
        order.push_back(s ? QStringLiteral("grab") : QStringLiteral("release"));
    });
    QObject::connect(&slider, &AdvancedSlider::SignalValueChangedByUser,
                     [&](size_t, int) { order.push_back(QStringLiteral("value")); });

    vexawidgets::Groove* groove = slider.MainGroove();
    // The synthetic press does not move a pointer onto the groove, so the entering is sent by
    // hand.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(groove, &enter);
    ASSERT_TRUE(groove->hovered);
    // Pixel 100 of the track is value 50.
    QTest::mousePress(groove, Qt::LeftButton, Qt::NoModifier, QPoint(100, 4));
    EXPECT_EQ(slider.HandleValue(value), 50);
    QTest::mouseRelease(groove, Qt::LeftButton, Qt::NoModifier, QPoint(100, 4));

    // The grab is reported before the value it leads to, and the release at the same pixel adds no
    // second value.
    EXPECT_EQ(order, (std::vector<QString>{"grab", "value", "release"}));
    ASSERT_EQ(grabs.size(), 2);
    EXPECT_EQ(grabs.at(0).at(0).value<size_t>(), value);
    EXPECT_EQ(changes.at(0).at(1).toInt(), 50);
    EXPECT_FALSE(slider.GetHandle(value)->grabbed);
}

TEST_F(SliderFixture, HandlePressAndReleaseReportTheGrabOnceEach)
{
    QSignalSpy grabs(&slider, &AdvancedSlider::SignalGrabChanged);
    Handle* handle = slider.GetHandle(value);
    // A press and release without any movement still counts as a full grab.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(4, 10));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(4, 10));
    ASSERT_EQ(grabs.size(), 2);
    EXPECT_TRUE(grabs.at(0).at(1).toBool());
    EXPECT_FALSE(grabs.at(1).at(1).toBool());
}

TEST_F(SliderFixture, KeysAndWheelMoveTheFocusedHandleByTheirSteps)
{
    ShowActive();
    slider.FocusHandle(value);
    ASSERT_EQ(QApplication::focusWidget(), slider.GetHandle(value));
    struct Case
    {
        int key;
        int expected;
    };
    // Page keys step by 10 and arrows by 1, Home and End go to the ends of the range. Page Up
    // lowers the value while Up raises it.
    for (const Case& c : {Case{Qt::Key_PageUp, 40}, Case{Qt::Key_PageDown, 60}, Case{Qt::Key_Home, 0},
                          Case{Qt::Key_End, 100}, Case{Qt::Key_Left, 49}, Case{Qt::Key_Up, 51}}) {
        // Back to 50 before each key, so that every expected value counts from the same place.
        slider.SetHandleValue(value, 50);
        QTest::keyClick(slider.GetHandle(value), Qt::Key(c.key));
        EXPECT_EQ(slider.HandleValue(value), c.expected) << c.key;
    }

    slider.SetHandleValue(value, 50);
    // One notch is 120: turning up lowers the value by 3, turning down raises it by 3.
    Wheel(QPoint(0, 120));
    EXPECT_EQ(slider.HandleValue(value), 47);
    slider.SetHandleValue(value, 50);
    Wheel(QPoint(0, -120));
    EXPECT_EQ(slider.HandleValue(value), 53);
}

TEST_F(SliderFixture, KeysAndWheelWithoutHandleFocusDoNothing)
{
    QWidget outside;
    outside.setFocusPolicy(Qt::StrongFocus);
    // Lets the slider itself take the focus, so that the keys do arrive but no handle is focused.
    slider.setFocusPolicy(Qt::StrongFocus);
    ShowActive();
    slider.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &slider);
    slider.SetHandleValue(value, 50);
    QSignalSpy changes(&slider, &AdvancedSlider::SignalValueChangedByUser);
    QTest::keyClick(&slider, Qt::Key_PageUp);
    QTest::keyClick(&slider, Qt::Key_Home);
    Wheel(QPoint(0, 120));
    EXPECT_EQ(slider.HandleValue(value), 50);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(SliderFixture, AnchorsPlaceHandlesAroundTheirPosition)
{
    slider.SetHandleValue(start, 0);
    slider.SetHandleValue(value, 50);
    // Anchor 0 sits entirely left of the track start.
    EXPECT_EQ(slider.GetHandle(start)->geometry().right() + 1, 10);
    // Anchor 2 starts at its position, anchor 1 is centred on it.
    EXPECT_EQ(slider.GetHandle(end)->x(), 210);
    // Value 50 lies 100 pixels along the track, at x 110 with the margin; half the handle's width
    // of 8 is taken off to centre it.
    EXPECT_EQ(slider.GetHandle(value)->x(), 110 - 4);
    // The 8-pixel groove is centred in the height of 40, so its y is (40 - 8) / 2 = 16; 220 less
    // both margins leaves 200.
    EXPECT_EQ(slider.MainGroove()->geometry(), QRect(10, 16, 200, 8));
    // The second groove added runs from the track start to the value handle, so at value 50 it is
    // 100 pixels long.
    EXPECT_EQ(slider.GetGroove(1)->geometry().width(), 100);
}

TEST_F(SliderFixture, SetHandleValueClampsSilently)
{
    QSignalSpy changes(&slider, &AdvancedSlider::SignalValueChangedByUser);
    QSignalSpy grabs(&slider, &AdvancedSlider::SignalGrabChanged);
    slider.SetHandleValue(value, 250);
    EXPECT_EQ(slider.HandleValue(value), 100);
    slider.SetHandleValue(value, -5);
    EXPECT_EQ(slider.HandleValue(value), 0);
    // There are only three handles. An unknown index is ignored when setting and reads as 0.
    slider.SetHandleValue(7, 30);
    EXPECT_EQ(slider.HandleValue(7), 0);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(grabs.isEmpty());
}

TEST_F(SliderFixture, LimitsBetweenUnknownOrEqualHandlesAreIgnored)
{
    // A handle cannot limit itself, and index 9 does not exist. Had either limit been kept with
    // its gap of 10, the 5 set below could be refused.
    slider.AddLowerLimit(value, value, 10);
    slider.AddLowerLimit(value, 9, 10);
    slider.SetHandleValue(value, 5);
    EXPECT_EQ(slider.HandleValue(value), 5);
}

} // namespace
