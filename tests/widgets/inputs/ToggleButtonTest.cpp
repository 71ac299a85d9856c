/*
 * Drives a real toggle widget with clicks, hand-made timer ticks and grabbed images, and checks
 * its knob position, signal count and pixels. At 40 by 24 the knob rests at x 12 when off and x 28
 * when on, and the tests lean on those two numbers. The click test waits on the event loop for the
 * slide to finish, while the tick tests call Timercall themselves so that real time plays no part.
 */
#include "widgets/inputs/ToggleButton.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

void SaveShot(const QImage& image, const char* name)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    // EXPECT lets the pixel checks go on when the picture cannot be written.
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QLatin1String(name)));
}

bool IsLight(const QColor& c)
{
    // The bound is strict on all three channels, so the enabled track's grey of 165 does not pass
    // as light but a nearly white disabled track does.
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

TEST(ToggleButton, StartsUncheckedWithItsDefaultSizeAndKnobOnTheLeft)
{
    ToggleButton toggle;
    EXPECT_EQ(toggle.sizeHint(), QSize(40, 24));
    EXPECT_EQ(toggle.minimumSizeHint(), QSize(40, 24));
    EXPECT_FALSE(toggle.isChecked());
    toggle.resize(toggle.sizeHint());
    toggle.show(); // the first resize event reaches it with the show
    EXPECT_EQ(toggle.KnobPosition(), QPoint(12, 12));
}

TEST(ToggleButton, AClickSlidesTheKnobAndSignalsOnce)
{
    ToggleButton toggle;
    toggle.resize(40, 24);
    toggle.show();
    QSignalSpy toggled(&toggle, &ToggleButton::SignalToggled);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(toggled.count(), 1);
    // The wait ends as soon as the condition holds; 30000 ms is just the ceiling for a slow
    // machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggle.KnobPosition().x() == 28; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toggle.IsAnimating(); }, 30000));
    EXPECT_EQ(toggled.count(), 1);

    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggle.KnobPosition().x() == 12; }, 30000));
    EXPECT_EQ(toggled.count(), 2);
}

// Driven tick by tick without an event loop: one pixel a tick, sixteen ticks.
TEST(ToggleButton, TheSlideTakesSixteenOnePixelTicks)
{
    ToggleButton toggle;
    toggle.resize(40, 24);
    // The lower-case setChecked slides the knob; SetChecked, used further down, moves it at once.
    toggle.setChecked(true); // starts the animation, knob still on the left
    EXPECT_EQ(toggle.KnobPosition().x(), 12);
    for (int tick = 1; tick <= 15; ++tick) {
        toggle.Timercall();
        // ASSERT stops at the first wrong tick, as the later positions would be wrong too.
        ASSERT_EQ(toggle.KnobPosition().x(), 12 + tick);
        ASSERT_TRUE(toggle.IsAnimating());
    }
    // After tick 15 the knob is at 27. This one brings it to 28 and must also end the animation,
    // with no extra tick to notice the arrival.
    toggle.Timercall();
    EXPECT_EQ(toggle.KnobPosition().x(), 28);
    EXPECT_FALSE(toggle.IsAnimating());
}

TEST(ToggleButton, SetCheckedJumpsWithoutSignalling)
{
    ToggleButton toggle;
    toggle.resize(40, 24);
    QSignalSpy toggled(&toggle, &ToggleButton::SignalToggled);
    toggle.SetChecked(true);
    EXPECT_EQ(toggle.KnobPosition().x(), 28);
    toggle.Timercall(); // the tick the state change started ends at once
    EXPECT_EQ(toggle.KnobPosition().x(), 28);
    EXPECT_FALSE(toggle.IsAnimating());
    toggle.SetChecked(false);
    EXPECT_EQ(toggle.KnobPosition().x(), 12);
    // The spy was connected before either call, so zero covers switching on as well as off.
    EXPECT_EQ(toggled.count(), 0);
}

TEST(ToggleButton, PaintsEachStateInItsColours)
{
    ToggleButton toggle;
    toggle.resize(40, 24);
    toggle.show();
    const QImage off = toggle.grab().toImage();
    SaveShot(off, "toggle_off.png");
    EXPECT_EQ(off.pixelColor(12, 12), QColor(255, 255, 255)); // white knob
    EXPECT_EQ(off.pixelColor(34, 12), QColor(165, 165, 165)); // track

    // The jump matters here: a sliding knob would be caught somewhere between 12 and 28 by the
    // grab.
    toggle.SetChecked(true);
    const QImage on = toggle.grab().toImage();
    SaveShot(on, "toggle_on.png");
    EXPECT_EQ(on.pixelColor(28, 12), QColor(25, 25, 25));
    EXPECT_EQ(on.pixelColor(5, 12), QColor(165, 165, 165));
    // The shadow ring just outside the knob: the knob colour darkened.
    EXPECT_EQ(on.pixelColor(28, 1).red(), on.pixelColor(28, 1).green());
    // Comparing with the corner pixel keeps the check free of the exact background colour, and the
    // margin of 50 rules out a faint difference.
    EXPECT_LT(on.pixelColor(28, 1).red(), on.pixelColor(1, 1).red() - 50);

    toggle.setEnabled(false);
    const QImage disabled = toggle.grab().toImage();
    SaveShot(disabled, "toggle_disabled_on.png");
    EXPECT_EQ(disabled.pixelColor(28, 12), QColor(25, 25, 25));
    EXPECT_TRUE(IsLight(disabled.pixelColor(5, 12))) << disabled.pixelColor(5, 12).name().toStdString();
    // No shadow: the row above the knob's top is the background.
    EXPECT_EQ(disabled.pixelColor(28, 1), disabled.pixelColor(1, 1));
}

} // namespace
