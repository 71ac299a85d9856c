/*
 * Covers four small widgets: a handle that drags another widget within bounds, a label that
 * signals on press, a slider with a lower and an upper mark, and a line edit that tells scanner
 * bursts from typing. Mouse and key events are sent directly to the widgets. The drag and mark
 * rules run from tables of cases, the slider's painting is judged by counting pixels, and the
 * scanner tests wait on the event loop because the field delivers its keys late.
 */
#include "widgets/inputs/BarCodeLineEdit.h"
#include "widgets/inputs/ClickedLabel.h"
#include "widgets/inputs/DragWidget.h"
#include "widgets/inputs/VexaAdvancedSlider.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The local position is fixed, so only the global one describes a movement. The button is the one
// that changed, none for a move, while buttons are those still held.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(1, 1), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

struct DragCase
{
    QSize target;
    Qt::MouseButton button;
    QPoint expected;
};

class DragWidgetDrag : public ::testing::TestWithParam<DragCase>
{
};

TEST_P(DragWidgetDrag, KeepsTheTargetInsideTheBound)
{
    const DragCase& c = GetParam();
    QWidget bound;
    bound.setGeometry(0, 0, 400, 300);
    QWidget target;
    // The press below lands at (20, 20), 10 pixels inside the target, and the move then goes far
    // past the lower right corner to force the limit.
    target.setGeometry(QRect(QPoint(10, 10), c.target));
    DragWidget handle;
    handle.SetDragTarget(&target);
    handle.SetBoundWidget(&bound);
    handle.SetGlobalBounds(false);

    SendMouse(&handle, QEvent::MouseButtonPress, QPoint(20, 20), c.button, c.button);
    SendMouse(&handle, QEvent::MouseMove, QPoint(5000, 4000), Qt::NoButton, c.button);
    SendMouse(&handle, QEvent::MouseButtonRelease, QPoint(5000, 4000), c.button, Qt::NoButton);
    EXPECT_EQ(target.pos(), c.expected);

    // After the release further moves do nothing.
    SendMouse(&handle, QEvent::MouseMove, QPoint(-500, -500), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(target.pos(), c.expected);
}

// The largest position is the bound's size less the target's: 400 - 100 = 300 and 300 - 50 = 250.
// A target wider than the bound ends at 400 - 500 = -100, with the right edges together. The right
// button does not start a drag, so the target stays at (10, 10).
INSTANTIATE_TEST_SUITE_P(Cases, DragWidgetDrag,
                         ::testing::Values(DragCase{QSize(100, 50), Qt::LeftButton, QPoint(300, 250)},
                                           DragCase{QSize(500, 50), Qt::LeftButton, QPoint(-100, 250)},
                                           DragCase{QSize(100, 50), Qt::RightButton, QPoint(10, 10)}));

TEST(DragWidget, DraggingUpAndLeftStopsAtTheOrigin)
{
    QWidget bound;
    bound.setGeometry(0, 0, 400, 300);
    QWidget target;
    target.setGeometry(50, 60, 100, 50);
    EXPECT_EQ(DragWidget::KeepInside(QPoint(-30, -40), &target, &bound, false), QPoint(0, 0));
    // A position that already fits comes back unchanged: the target would reach to (220, 130)
    // inside 400 x 300.
    EXPECT_EQ(DragWidget::KeepInside(QPoint(120, 80), &target, &bound, false), QPoint(120, 80));
}

TEST(ClickedLabel, EveryPressSignalsOnceAndReleasesNothing)
{
    ClickedLabel label;
    QSignalSpy clicked(&label, &ClickedLabel::clicked);
    QTest::mousePress(&label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseRelease(&label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // The right button counts as well, and the signal belongs to the press, not to a completed
    // click.
    QTest::mousePress(&label, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 2);
}

struct MarkCase
{
    const char* name;
    // The steps run in order on one slider. The number beside 'C' is not used.
    std::vector<std::pair<char, int>> steps; // 'L' lower, 'U' upper, 'C' clear
    int lower;
    int upper;
};

class AdvancedSliderMarks : public ::testing::TestWithParam<MarkCase>
{
};

TEST_P(AdvancedSliderMarks, FollowTheRules)
{
    VexaAdvancedSlider slider;
    slider.setRange(0, 100);
    // Any letter other than 'L' and 'U' clears the marks, so a mistyped step would not be
    // reported.
    for (const auto& [kind, value] : GetParam().steps) {
        if (kind == 'L')
            slider.SetLowerMark(value);
        else if (kind == 'U')
            slider.SetUpperMark(value);
        else
            slider.ClearMarks();
    }
    EXPECT_EQ(slider.GetLowerMark(), GetParam().lower);
    EXPECT_EQ(slider.GetUpperMark(), GetParam().upper);
}

// A mark of -1 means not set. Setting one mark fills in the other from the range: upper 50 gives
// lower 0, lower 30 gives upper 100. A lower mark above the upper one moves the upper to the
// maximum, so 80 after 50 gives 80 and 100. Values outside 0 to 100 are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvancedSliderMarks,
    ::testing::Values(MarkCase{"none", {}, -1, -1}, MarkCase{"upperFirst", {{'U', 50}}, 0, 50},
                      MarkCase{"thenLowerAbove", {{'U', 50}, {'L', 80}}, 80, 100},
                      MarkCase{"lowerFirst", {{'L', 30}}, 30, 100},
                      MarkCase{"outOfRangeKept", {{'L', 30}, {'U', 60}, {'L', 150}, {'U', -5}}, 30, 60},
                      MarkCase{"cleared", {{'L', 30}, {'C', 0}}, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

int CountColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

TEST(VexaAdvancedSlider, PaintsTheRangeOnlyBetweenDifferentMarks)
{
    VexaAdvancedSlider slider;
    slider.setRange(0, 100);
    slider.resize(220, 40);
    slider.setValue(0);
    slider.show();
    const QColor grey(130, 130, 130);
    // The style may paint black pixels of its own, so the later count is compared with this one
    // and not with zero.
    const int blackWithoutMarks = CountColour(slider.grab().toImage(), Qt::black);

    slider.SetUpperMark(60); // lower 0, upper 60
    const QImage ranged = slider.grab().toImage();
    EXPECT_GT(CountColour(ranged, grey), 20);

    slider.ClearMarks();
    // With no upper mark set, the upper one is filled in with the maximum, which is also 100.
    slider.SetLowerMark(100); // both at 100
    ASSERT_EQ(slider.GetUpperMark(), 100);
    // Widening the range does not move the marks: 100 of 200 is half way, clear of the ends of the
    // slider.
    slider.setRange(0, 200); // the equal marks now stand in the middle
    const QImage equal = slider.grab().toImage();
    EXPECT_EQ(CountColour(equal, grey), 0);
    // Two 10 x 10 triangles, about 50 black pixels each.
    EXPECT_GT(CountColour(equal, Qt::black), blackWithoutMarks + 80);
}

TEST(VexaAdvancedSlider, AnEmptyRangeHasOnlyFractionZero)
{
    VexaAdvancedSlider slider;
    slider.setRange(5, 5);
    // A range from 5 to 5 has no width to divide by, so the result is defined as 0. Otherwise the
    // fraction is the share of the range, 50 / 200 = 0.25.
    EXPECT_EQ(slider.Fraction(5), 0.0f);
    slider.setRange(0, 200);
    EXPECT_FLOAT_EQ(slider.Fraction(50), 0.25f);
}

// A burst as a keyboard-wedge scanner types it: every key within the gap.
void TypeBurst(QWidget* widget, const QString& digits, Qt::Key closing)
{
    // The key codes of digits equal their character codes, so the cast holds for digits; lower
    // case letters would not map to their keys.
    for (const QChar c : digits)
        QTest::keyClick(widget, static_cast<Qt::Key>(c.unicode()), Qt::NoModifier);
    QTest::keyClick(widget, closing);
}

TEST(BarCodeLineEdit, AScannedCodeReplacesTheSelectionBeforeItsReturn)
{
    BarCodeLineEdit field(QStringLiteral("old text"));
    field.selectAll();
    QString textAtReturn;
    int returns = 0;
    // The text is recorded inside the signal, since a Return delivered before the digits would
    // leave the same final text and go unnoticed.
    QObject::connect(&field, &QLineEdit::returnPressed, [&] {
        textAtReturn = field.text();
        ++returns;
    });
    TypeBurst(&field, QStringLiteral("12345670"), Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral("old text")); // held back for the burst gap
    // The held keys are released only while events are processed, so the wait is what lets the
    // code arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return returns == 1; }, 30000));
    EXPECT_EQ(textAtReturn, QStringLiteral("12345670"));
    EXPECT_EQ(field.text(), QStringLiteral("12345670"));
}

TEST(BarCodeLineEdit, SlowDigitsArriveKeyByKey)
{
    BarCodeLineEdit field;
    // Waiting for each digit to appear before the next key keeps the keys from forming a burst.
    for (const QString& expected : {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123")}) {
        QTest::keyClick(&field, static_cast<Qt::Key>(expected.back().unicode()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return field.text() == expected; }, 30000));
    }
    // A short fast burst is typing too.
    TypeBurst(&field, QStringLiteral("45"), Qt::Key_Backspace);
    // 4 and 5 follow 123 and Backspace removes the 5, so all three keys arrived, in order, and as
    // plain typing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.text() == QStringLiteral("1234"); }, 30000));
}

} // namespace
