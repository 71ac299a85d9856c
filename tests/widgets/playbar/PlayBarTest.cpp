/*
 * Tests the play bar from the outside in: its buttons and their signals, the time texts, and the
 * timeline with its value and two marks. The timeline tests share a fixture whose signal spies
 * watch the bar's own timeline, which separates changes made by code, which stay silent, from
 * changes made with the mouse, which are reported per handle. Mouse input goes to the slider's
 * handles, while results are read back through the timeline.
 */
#include "widgets/playbar/PlayBar.h"
#include "widgets/playbar/PlayTime.h"
#include "widgets/playbar/Timeline.h"
#include "widgets/slider/AdvancedSlider.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexawidgets;

namespace {

TEST(PlayBar, FreshBarShowsPlayStopAndZeroTimesAt59Pixels)
{
    PlayBar bar;
    bar.resize(600, 100);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // The height stays at 59 although 100 was asked for above.
    EXPECT_EQ(bar.height(), 59);
    EXPECT_TRUE(bar.PlayButton()->isVisible());
    EXPECT_FALSE(bar.PauseButton()->isVisible());
    EXPECT_TRUE(bar.StopButton()->isVisible());
    EXPECT_EQ(bar.GetTimeline()->Value(), 0);
    EXPECT_FALSE(bar.GetTimeline()->MarksShown());
    EXPECT_EQ(bar.GetPlayTime()->CurrentTimeText(), "00:00");
    EXPECT_EQ(bar.GetPlayTime()->TotalTimeText(), "00:00");
}

TEST(PlayBar, IconsAreCompiledIn)
{
    PlayBar bar;
    // Five icons in two shades make ten resource paths, such as :/vexawidgets/Icons/play_gray.svg.
    for (const char* name : {"play", "pause", "stop", "left_mark", "right_mark"})
        for (const char* shade : {"_gray", "_black"})
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/vexawidgets/Icons/%1%2.svg").arg(name, shade))) << name << shade;
}

TEST(PlayBar, PlayAndPauseSwapWithTheirSignalsAndStopLeavesPlay)
{
    PlayBar bar;
    QSignalSpy play(&bar, &PlayBar::SignalPlayClicked);
    QSignalSpy pause(&bar, &PlayBar::SignalPauseClicked);
    QSignalSpy stop(&bar, &PlayBar::SignalStopClicked);

    bar.PlayButton()->click();
    EXPECT_EQ(play.size(), 1);
    // The bar isn't shown in this test, so isVisible would be false for both buttons; isHidden
    // tells which one was explicitly hidden.
    EXPECT_TRUE(bar.PlayButton()->isHidden());
    EXPECT_FALSE(bar.PauseButton()->isHidden());

    bar.PauseButton()->click();
    EXPECT_EQ(pause.size(), 1);
    EXPECT_FALSE(bar.PlayButton()->isHidden());
    EXPECT_TRUE(bar.PauseButton()->isHidden());

    // Stop is tried from both states: the first pass starts playback before stopping, the second
    // stops while the play button is already showing.
    for (bool playing : {true, false}) {
        if (playing)
            bar.PlayButton()->click();
        bar.StopButton()->click();
        EXPECT_FALSE(bar.PlayButton()->isHidden());
        EXPECT_TRUE(bar.PauseButton()->isHidden());
    }
    EXPECT_EQ(stop.size(), 2);

    // The programmatic forms emit nothing.
    bar.TogglePlayPause();
    EXPECT_TRUE(bar.PlayButton()->isHidden());
    bar.ShowPlayButton();
    EXPECT_FALSE(bar.PlayButton()->isHidden());
    // One click at the top and one in the loop make two; the programmatic calls added none.
    EXPECT_EQ(play.size(), 2);
    EXPECT_EQ(pause.size(), 1);
}

TEST(PlayTime, FormatsWholeMinutesAndSeconds)
{
    // Times are in microseconds and are cut down, not rounded: 61500000 is 61.5 s and gives 01:01,
    // and 999999 still gives 00:00. Minutes don't roll over into hours, so 6000 s reads 100:00,
    // and a negative time reads as zero.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00"},          {999999, "00:00"},       {61500000, "01:01"},
        {3599999999, "59:59"}, {6000000000, "100:00"}, {-1, "00:00"},
    };
    for (const auto& [microseconds, text] : cases)
        EXPECT_EQ(FormatPlayTime(microseconds), QString::fromLatin1(text)) << microseconds;

    PlayTime time;
    time.SetCurrentTime(61500000);
    time.SetTotalTime(6000000000);
    EXPECT_EQ(time.CurrentTimeText(), "01:01");
    EXPECT_EQ(time.TotalTimeText(), "100:00");
}

// Gives each test a fresh bar with the range 0 to 499 and a spy on each of six timeline signals.
class TimelineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.resize(800, 59);
        bar.SetRange(0, 499);
        timeline = bar.GetTimeline();
    }

    // The pointers refer to the fixture's own members, so they are valid as long as the fixture is
    // and must not be deleted.
    std::vector<QSignalSpy*> AllSignals()
    {
        return {&value, &grab, &start, &startGrab, &end, &endGrab};
    }

    // Must stay declared before the spies: members are built in declaration order, and the spies'
    // initialisers call into the bar.
    PlayBar bar;
    Timeline* timeline = nullptr;
    QSignalSpy value{bar.GetTimeline(), &Timeline::SignalValueChangedByUser};
    QSignalSpy grab{bar.GetTimeline(), &Timeline::SignalGrabChanged};
    QSignalSpy start{bar.GetTimeline(), &Timeline::SignalStartMarkChangedByUser};
    QSignalSpy startGrab{bar.GetTimeline(), &Timeline::SignalStartMarkGrabChanged};
    QSignalSpy end{bar.GetTimeline(), &Timeline::SignalEndMarkChangedByUser};
    QSignalSpy endGrab{bar.GetTimeline(), &Timeline::SignalEndMarkGrabChanged};
};

TEST_F(TimelineFixture, SetRangePutsTheMarksAtTheNewEnds)
{
    EXPECT_EQ(timeline->StartMark(), 0);
    EXPECT_EQ(timeline->EndMark(), 499);
    timeline->SetValue(50);
    timeline->SetStartMark(timeline->Value());
    EXPECT_EQ(timeline->StartMark(), 50);
    EXPECT_EQ(timeline->EndMark(), 499);

    // A shorter video below the old start mark, and one above the old end.
    bar.SetRange(0, 20);
    EXPECT_EQ(timeline->StartMark(), 0);
    EXPECT_EQ(timeline->EndMark(), 20);
    EXPECT_TRUE(timeline->MarksShown());
    // The new range lies wholly above the old marks 0 and 20, so both have to move.
    bar.SetRange(600, 900);
    EXPECT_EQ(timeline->StartMark(), 600);
    EXPECT_EQ(timeline->EndMark(), 900);
}

TEST_F(TimelineFixture, MarkSettersMoveTheOtherMarkOutOfTheWay)
{
    timeline->SetStartMark(200);
    timeline->SetEndMark(300);
    // An end mark of 100 falls below the start mark at 200. The start mark goes to the range
    // minimum 0, not to 100.
    timeline->SetEndMark(100);
    EXPECT_EQ(timeline->StartMark(), 0);
    EXPECT_EQ(timeline->EndMark(), 100);

    // The mirrored case: 400 lies above the end mark at 100, so the end mark goes to the maximum
    // 499.
    timeline->SetStartMark(400);
    EXPECT_EQ(timeline->StartMark(), 400);
    EXPECT_EQ(timeline->EndMark(), 499);
    EXPECT_TRUE(timeline->MarksShown());

    timeline->ResetMarks();
    EXPECT_EQ(timeline->StartMark(), 0);
    EXPECT_EQ(timeline->EndMark(), 499);
    EXPECT_FALSE(timeline->MarksShown());

    timeline->ShowMarks();
    EXPECT_TRUE(timeline->MarksShown());
    // Groove 0 is the one seen with marks, groove 1 the one without; exactly one of the two shows
    // at a time.
    EXPECT_TRUE(timeline->Slider()->IsGrooveVisible(0));
    EXPECT_FALSE(timeline->Slider()->IsGrooveVisible(1));
    timeline->HideMarks();
    EXPECT_FALSE(timeline->Slider()->IsGrooveVisible(0));
    EXPECT_TRUE(timeline->Slider()->IsGrooveVisible(1));

    // The spies exist before SetUp runs, so this also covers the fixture's own SetRange call.
    for (QSignalSpy* spy : AllSignals())
        EXPECT_TRUE(spy->isEmpty());
}

TEST_F(TimelineFixture, UserMovesAreReportedPerHandle)
{
    timeline->SetStartMark(100);
    timeline->SetEndMark(200);
    AdvancedSlider* slider = timeline->Slider();

    // Dragging the end mark left stops at the start mark.
    Handle* endMark = slider->GetHandle(1);
    QTest::mousePress(endMark, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // Built by hand so that the left button counts as held during the move. The event goes to the
    // slider, and x = 0 lies at its left edge, well past the start mark at 100.
    QMouseEvent move(QEvent::MouseMove, QPointF(0, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(0, 20));
    EXPECT_EQ(timeline->EndMark(), 100);
    // A grab signal comes in pairs, true on the press and false on the release.
    ASSERT_EQ(endGrab.size(), 2);
    EXPECT_TRUE(endGrab.at(0).at(0).toBool());
    EXPECT_FALSE(endGrab.at(1).at(0).toBool());
    ASSERT_FALSE(end.isEmpty());
    EXPECT_EQ(end.last().at(0).toInt(), 100);
    EXPECT_TRUE(value.isEmpty());
    EXPECT_TRUE(start.isEmpty());

    Handle* valueHandle = slider->GetHandle(2);
    QTest::mousePress(valueHandle, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(valueHandle, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // A press and release without a move in between still reports both grab changes.
    EXPECT_EQ(grab.size(), 2);
    EXPECT_TRUE(startGrab.isEmpty());
}

TEST_F(TimelineFixture, StepsAreForwardedToTheSlider)
{
    timeline->SetSingleStep(1);
    timeline->SetWheelStep(10);
    timeline->SetPageStep(30);
    EXPECT_EQ(timeline->Slider()->SingleStep(), 1);
    EXPECT_EQ(timeline->WheelStep(), 10);
    EXPECT_EQ(timeline->PageStep(), 30);
    EXPECT_EQ(timeline->Minimum(), 0);
    EXPECT_EQ(timeline->Maximum(), 499);
}

} // namespace
