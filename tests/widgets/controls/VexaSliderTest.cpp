/*
 * Checks what VexaSlider adds to a plain slider: a double click that resets, a wheel notch one
 * step larger, and a left click that jumps to the spot. Events are built by hand and sent straight
 * to the slider, so they are handled before the helper returns and the value can be read at once.
 */
#include "widgets/controls/VexaSlider.h"

#include "widgets/style/StyleSheets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void DoubleClick(VexaSlider& slider)
{
    // Only the double click is sent, without the press and release of a real one, so no groove
    // click moves the value first.
    const QPoint centre = slider.rect().center();
    QMouseEvent event(QEvent::MouseButtonDblClick, centre, slider.mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &event);
}

// The angle is in eighths of a degree, and 120 is one notch of an ordinary wheel. The inverted
// flag marks natural scrolling.
void Wheel(VexaSlider& slider, QPoint angle, bool inverted = false)
{
    const QPointF centre = slider.rect().center();
    QWheelEvent event(centre, slider.mapToGlobal(centre.toPoint()), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, inverted);
    QApplication::sendEvent(&slider, &event);
}

TEST(VexaSlider, StartsVerticalWithTheSliderLook)
{
    VexaSlider slider;
    EXPECT_EQ(slider.orientation(), Qt::Vertical);
    EXPECT_TRUE(slider.styleSheet().startsWith(SliderStyleSheet()));
}

TEST(VexaSlider, DoubleClickResetsToTheClampedResetValue)
{
    VexaSlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(-100, 100);
    slider.setValue(40);
    DoubleClick(slider);
    EXPECT_EQ(slider.value(), 0);

    slider.setRange(0, 100);
    slider.setValue(70);
    DoubleClick(slider);
    EXPECT_EQ(slider.value(), 0);

    // Clamped into 10..100, and 10 is kept as the reset value.
    slider.setRange(10, 100);
    slider.setValue(70);
    DoubleClick(slider);
    EXPECT_EQ(slider.value(), 10);
    // Widening the range does not bring the old reset value of 0 back.
    slider.setRange(0, 100);
    slider.setValue(70);
    DoubleClick(slider);
    EXPECT_EQ(slider.value(), 10);

    // A new slider is needed: the first one now resets to 10, which fits into 2 to 60 and would
    // hide the clamping to 2.
    VexaSlider narrow;
    narrow.setRange(2, 60);
    narrow.setValue(30);
    DoubleClick(narrow);
    EXPECT_EQ(narrow.value(), 2);
}

TEST(VexaSlider, WheelNotchMovesOneMoreThanTheStandardStep)
{
    // The numbers below rest on this setting: 3 lines * single step 1, plus 1 extra, moves 50 to
    // 54.
    ASSERT_EQ(QApplication::wheelScrollLines(), 3);
    VexaSlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setSingleStep(1);
    slider.setValue(50);
    Wheel(slider, QPoint(0, 120));
    EXPECT_EQ(slider.value(), 54);
    Wheel(slider, QPoint(0, -120));
    EXPECT_EQ(slider.value(), 50);
    // A sideways wheel and natural scrolling: both steps go the same way.
    Wheel(slider, QPoint(-120, 0));
    EXPECT_EQ(slider.value(), 54);
    Wheel(slider, QPoint(0, 120), true);
    EXPECT_EQ(slider.value(), 50);
}

TEST(VexaSlider, WheelEventWithoutMovementChangesNothing)
{
    VexaSlider slider;
    slider.setRange(0, 100);
    slider.setValue(50);
    // Without a direction the extra step must not be added either.
    Wheel(slider, QPoint(0, 0));
    EXPECT_EQ(slider.value(), 50);
}

TEST(VexaSlider, LeftClickOnTheGrooveJumpsThere)
{
    VexaSlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setPageStep(10);
    slider.setValue(10);
    slider.resize(300, 30);
    slider.show();
    EXPECT_EQ(slider.style()->styleHint(QStyle::SH_Slider_AbsoluteSetButtons, nullptr, &slider),
              static_cast<int>(Qt::LeftButton));

    // 225 of 300 pixels is about value 75. The handle's width shifts the exact result, hence the
    // loose bounds; a page step would give only 20.
    const QPoint target(225, 15);
    QMouseEvent press(QEvent::MouseButtonPress, target, slider.mapToGlobal(target), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&slider, &press);
    // The release ends the drag, so the slider is not left pressed.
    QMouseEvent release(QEvent::MouseButtonRelease, target, slider.mapToGlobal(target), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &release);
    // About three quarters along, not one page (10) further.
    EXPECT_GT(slider.value(), 65);
    EXPECT_LT(slider.value(), 85);
}

TEST(VexaSlider, OtherHintsComeFromTheApplicationStyle)
{
    VexaSlider slider;
    for (QStyle::StyleHint hint : {QStyle::SH_Slider_PageSetButtons, QStyle::SH_Slider_SnapToValue}) {
        // Compared with the application style, not with fixed numbers, because these answers
        // differ between platforms.
        EXPECT_EQ(slider.style()->styleHint(hint, nullptr, &slider),
                  QApplication::style()->styleHint(hint, nullptr, &slider));
    }
}

} // namespace
