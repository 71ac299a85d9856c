/*
 * Checks that a LevelsWidget keeps its channel records, slider handles and spin boxes in step
 * whichever of them changes. The fixture finds child widgets by object name, plays slider drags by
 * emitting the slider's signal and types into spin boxes. The tests then read the result from
 * GetLevels and the child widgets, and use LevelsSpies to see which signals went out. Input points
 * are held two apart and the gamma handle lies between them; output points are free.
 */
#include "widgets/tone/HistogramWidget.h"
#include "widgets/tone/LevelsWidget.h"
#include "widgets/tone/MultiSliderWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace vexawidgets;

namespace {

// Every signal of the editor, counted.
struct LevelsSpies
{
    // Counting starts at construction, so create the spies after any preparation whose signals
    // should not count.
    explicit LevelsSpies(LevelsWidget& w)
        : black(&w, &LevelsWidget::SignalInputBlackPointEvent)
        , white(&w, &LevelsWidget::SignalInputWhitePointEvent)
        , gamma(&w, &LevelsWidget::SignalGammaEvent)
        , outBlack(&w, &LevelsWidget::SignalOutputBlackPointEvent)
        , outWhite(&w, &LevelsWidget::SignalOutputWhitePointEvent)
        , something(&w, &LevelsWidget::SignalSomethingChangeEvent)
        , invalid(&w, &LevelsWidget::SignalUserInputInvalid)
    {
    }
    // Zero here proves that a step was silent on all seven signals at once.
    int Total() const
    {
        return black.count() + white.count() + gamma.count() + outBlack.count() + outWhite.count() +
               something.count() + invalid.count();
    }
    QSignalSpy black, white, gamma, outBlack, outWhite, something, invalid;
};

class LevelsEditor : public ::testing::Test
{
protected:
    // The lookup goes by type and object name, so renaming the child in the widget makes this
    // return null.
    MultiSliderWidget* Input() { return widget.findChild<MultiSliderWidget*>(QStringLiteral("inputSlider")); }
    MultiSliderWidget* Output() { return widget.findChild<MultiSliderWidget*>(QStringLiteral("outputSlider")); }
    template <typename T>
    T* Child(const char* name)
    {
        return widget.findChild<T*>(QLatin1String(name));
    }
    // A handle drag as the slider reports it.
    void DragInput(size_t handle, int pos) { emit Input()->SignalSliderChangeEvent(Moved, handle, pos); }
    // The signal is emitted without moving the slider itself. A handle value read afterwards was
    // therefore written back by the editor.
    void DragOutput(size_t handle, int pos) { emit Output()->SignalSliderChangeEvent(Moved, handle, pos); }
    LevelsChannel Rgb() const { return widget.GetLevels()[0]; }
    // Select all, type, and finish with Enter, as a user would.
    void Type(QAbstractSpinBox* box, const QString& text)
    {
        // Without the selection the keys would be added to the old number. Editing stays open
        // after the last key; a test that needs it finished sends Enter itself.
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    LevelsWidget widget;
};

} // namespace

// Gamma 1 lies midway between the two points, rounded up: (0 + 255) / 2 = 127.5 gives 128, and
// (100 + 255) / 2 = 177.5 gives 178. Gamma falls as the handle moves right, from 9.99 one step
// inside the black point to 0.01 one step inside the white point.
TEST(LevelsGamma, HandlePositionAndGammaMapOntoEachOther)
{
    EXPECT_EQ(GammaToPosition(1.0f, 0, 255), 128);
    EXPECT_EQ(GammaToPosition(1.0f, 100, 255), 178);
    EXPECT_EQ(GammaToPosition(9.99f, 0, 255), 1);
    EXPECT_EQ(GammaToPosition(0.01f, 0, 255), 254);
    EXPECT_EQ(GammaToPosition(2.0f, 0, 255), 64);
    EXPECT_EQ(PositionToGamma(128, 0, 255), 1.0f);
    EXPECT_EQ(PositionToGamma(1, 0, 255), 9.99f);
    EXPECT_EQ(PositionToGamma(254, 0, 255), 0.01f);
    // Positions are whole numbers, so the way back is only close to 2, not equal.
    EXPECT_NEAR(PositionToGamma(64, 0, 255), 2.0f, 0.01f);
}

TEST_F(LevelsEditor, InputPointsStayTwoApart)
{
    // The point being moved gives way and the other stays. With white at 200, black asked for 250
    // stops at 198; with black at 50, white asked for 10 stops at 52.
    DragInput(2, 200);
    DragInput(0, 250);
    EXPECT_EQ(Rgb().inputBlack, 198);
    EXPECT_EQ(Input()->GetSliderValue(0), 198);
    EXPECT_EQ(Child<QSpinBox>("spinInputBlackPoint")->value(), 198);

    DragInput(0, 50);
    DragInput(2, 10);
    EXPECT_EQ(Rgb().inputWhite, 52);
    EXPECT_EQ(Input()->GetSliderValue(2), 52);
    EXPECT_EQ(Child<QSpinBox>("spinInputWhitePoint")->value(), 52);
}

TEST_F(LevelsEditor, TheGammaHandleSetsTheGammaBetweenTheInputPoints)
{
    EXPECT_EQ(Input()->GetSliderValue(1), 128);
    struct Case
    {
        int pos;
        float gamma;
        int handle;
    };
    // Positions 0 and 255 lie on the input points themselves, so the handle is pushed back to 1
    // and 254 and gamma stays at its limits.
    for (const Case& c : {Case{1, 9.99f, 1}, Case{254, 0.01f, 254}, Case{0, 9.99f, 1}, Case{255, 0.01f, 254}}) {
        DragInput(1, c.pos);
        EXPECT_EQ(Rgb().gamma, c.gamma) << c.pos;
        EXPECT_EQ(Input()->GetSliderValue(1), c.handle) << c.pos;
    }
    DragInput(1, 64);
    EXPECT_NEAR(Rgb().gamma, 2.0f, 0.01f);
    EXPECT_NEAR(Child<QDoubleSpinBox>("spinGamma")->value(), 2.01, 1e-9);
}

TEST_F(LevelsEditor, MovingAnInputPointCarriesTheGammaHandle)
{
    LevelsSpies spies(widget);
    DragInput(0, 100);
    // The handle moves to the middle of 100..255 because gamma is the value that is kept; its
    // position is derived from it.
    EXPECT_EQ(Input()->GetSliderValue(1), 178);
    EXPECT_EQ(Rgb().gamma, 1.0f);
    ASSERT_EQ(spies.black.count(), 1);
    // The arguments are the phase, the channel and the new value.
    EXPECT_EQ(spies.black[0][0].value<DragEventType>(), Moved);
    EXPECT_EQ(spies.black[0][1].value<vfilter::ChannelType>(), vfilter::ChannelType::RGB);
    EXPECT_EQ(spies.black[0][2].toInt(), 100);
    EXPECT_EQ(spies.something.count(), 1);
}

TEST_F(LevelsEditor, ATypedBlackPointTooHighIsCorrectedWhenEditingEnds)
{
    auto* black = Child<QSpinBox>("spinInputBlackPoint");
    LevelsSpies spies(widget);
    Type(black, QStringLiteral("254"));
    // With white at 255, 254 would leave a gap of one. It is not taken over while typing, and no
    // complaint is raised before editing ends.
    EXPECT_NE(Rgb().inputBlack, 254);
    EXPECT_EQ(spies.invalid.count(), 0);

    QTest::keyClick(black, Qt::Key_Enter);
    EXPECT_EQ(black->value(), 253);
    EXPECT_EQ(Rgb().inputBlack, 253);
    EXPECT_EQ(Input()->GetSliderValue(0), 253);
    ASSERT_EQ(spies.invalid.count(), 1);
    // The signal carries the permitted range: black may go from 0 to 255 - 2 = 253. For the white
    // point, with black at 0, the range is 2 to 255.
    EXPECT_EQ(spies.invalid[0][0].toInt(), 0);
    EXPECT_EQ(spies.invalid[0][1].toInt(), 253);
    // Typing may already have emitted for shorter numbers, so the last signal is the one to look
    // at.
    EXPECT_EQ(spies.black.last()[0].value<DragEventType>(), Edited);
}

TEST_F(LevelsEditor, ATypedWhitePointTooLowIsCorrectedWhenEditingEnds)
{
    auto* white = Child<QSpinBox>("spinInputWhitePoint");
    LevelsSpies spies(widget);
    Type(white, QStringLiteral("1"));
    QTest::keyClick(white, Qt::Key_Enter);
    EXPECT_EQ(white->value(), 2);
    EXPECT_EQ(Rgb().inputWhite, 2);
    ASSERT_EQ(spies.invalid.count(), 1);
    EXPECT_EQ(spies.invalid[0][0].toInt(), 2);
    EXPECT_EQ(spies.invalid[0][1].toInt(), 255);
}

TEST_F(LevelsEditor, ChannelsKeepTheirOwnRecordsAndSwitchingIsSilent)
{
    auto* channel = Child<QComboBox>("cmbChannel");
    ASSERT_EQ(channel->count(), 4);
    EXPECT_EQ(channel->itemText(2), QStringLiteral("Green"));
    DragInput(0, 40); // under "RGB"

    LevelsChannels levels{};
    levels[2].inputBlack = 20;
    levels[2].inputWhite = 220;
    levels[2].gamma = 1.5f;
    levels[2].outputWhite = 200;
    // SetLevels replaces all channels, so the RGB record with its black point of 40 is copied in
    // to be found again at the end.
    levels[0] = widget.GetLevels()[0];
    LevelsSpies spies(widget);
    widget.SetLevels(levels);
    channel->setCurrentIndex(2);
    EXPECT_EQ(spies.Total(), 0);
    EXPECT_EQ(widget.CurrentChannel(), vfilter::ChannelType::Green);
    EXPECT_EQ(widget.findChild<HistogramWidget*>()->Channel(), 2);
    EXPECT_EQ(Child<QSpinBox>("spinInputBlackPoint")->value(), 20);
    EXPECT_EQ(Child<QSpinBox>("spinOutputWhitePoint")->value(), 200);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("spinGamma")->value(), 1.5);
    EXPECT_EQ(Input()->GetSliderValue(2), 220);

    // Going back must show the RGB values again and leave the green record as it was set.
    channel->setCurrentIndex(0);
    EXPECT_EQ(Child<QSpinBox>("spinInputBlackPoint")->value(), 40);
    EXPECT_EQ(widget.GetLevels()[2].inputBlack, 20);
    EXPECT_EQ(spies.Total(), 0);
}

TEST_F(LevelsEditor, OutputPointsAreNotOrdered)
{
    LevelsSpies spies(widget);
    // Handle 1 is the white point and handle 0 the black one. Ending with black at 255 and white
    // at 0 is accepted as an inverted output.
    DragOutput(1, 0);
    DragOutput(0, 255);
    EXPECT_EQ(Rgb().outputBlack, 255);
    EXPECT_EQ(Rgb().outputWhite, 0);
    EXPECT_EQ(Child<QSpinBox>("spinOutputBlackPoint")->value(), 255);
    EXPECT_EQ(spies.outBlack.count(), 1);
    EXPECT_EQ(spies.outWhite.count(), 1);
    EXPECT_EQ(spies.something.count(), 2);

    // The opposite direction: a spin box change moves the handle and is reported as Edited, not
    // Moved.
    Child<QSpinBox>("spinOutputWhitePoint")->setValue(30);
    EXPECT_EQ(Rgb().outputWhite, 30);
    EXPECT_EQ(Output()->GetSliderValue(1), 30);
    ASSERT_EQ(spies.outWhite.count(), 2);
    EXPECT_EQ(spies.outWhite[1][0].value<DragEventType>(), Edited);
}

TEST_F(LevelsEditor, StylingByIndexIgnoresUnknownElements)
{
    widget.SetWidgetFixedHeight(1, 32);
    // Index 99 here and -1 below match no element; both calls must return without effect.
    widget.SetWidgetFixedWidth(99, 10);
    widget.SetLayoutContentsMargins(1, QMargins(6, 0, 6, 14));
    widget.SetLayoutSpacing(-1, 3);
    EXPECT_EQ(Child<QWidget>("frameChannelSelect")->maximumHeight(), 32);
    EXPECT_EQ(widget.FormLayout(1)->contentsMargins(), QMargins(6, 0, 6, 14));
    // 16 is the last valid widget index, so 17 gives null.
    EXPECT_EQ(widget.FormWidget(16), Child<QSpinBox>("spinOutputWhitePoint"));
    EXPECT_EQ(widget.FormWidget(17), nullptr);
    EXPECT_EQ(Child<QLabel>("lblOutput")->text(), QStringLiteral("Output Levels:"));
}
