/*
 * Checks the link between a PlayBar and a player in both directions, with a ScriptedPlayer at the
 * far end. Button clicks and handle drags must appear as commands in the player's log, and player
 * events must move the timeline and the time text. Those events are queued, so a test has to call
 * Deliver between Notify and its checks.
 */
#include "widgets/videoplayer/VideoPlayBarBindings.h"

#include "ScriptedPlayer.h"
#include "widgets/playbar/PlayBar.h"
#include "widgets/playbar/PlayTime.h"
#include "widgets/playbar/Timeline.h"
#include "widgets/slider/AdvancedSlider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexawidgets;
using Calls = std::vector<std::string>;

namespace {

class Bindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The width fixes the pixel scale for DragTo: the slider track then runs from pixel 10 to
        // 790.
        bar.resize(800, 59);
        bar.SetRange(0, int(ScriptedPlayer::FrameCount - 1));
        bindings = std::make_unique<VideoPlayBarBindings>(player, &bar);
        // Drops whatever the construction logged, so each test starts with an empty log.
        player->TakeCalls();
    }

    Timeline* GetTimeline() { return bar.GetTimeline(); }
    AdvancedSlider* Slider() { return GetTimeline()->Slider(); }
    QString Current() { return bar.GetPlayTime()->CurrentTimeText(); }
    QString Total() { return bar.GetPlayTime()->TotalTimeText(); }

    // A press and a release on a timeline handle (0 start, 1 end, 2 value).
    void Press(size_t handle)
    {
        QTest::mousePress(Slider()->GetHandle(handle), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    }
    void Release(size_t handle)
    {
        QTest::mouseRelease(Slider()->GetHandle(handle), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    }
    // Drags a held handle to pixel x of the slider.
    void DragTo(int x)
    {
        // Sent to the slider and not to the handle, so x counts from the slider's left edge. The
        // left button is given as held, which makes this a drag and needs a Press before it.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Slider(), &move);
    }
    // Lets the queued player signals through.
    static void Deliver() { QCoreApplication::processEvents(); }

    std::shared_ptr<ScriptedPlayer> player = std::make_shared<ScriptedPlayer>();
    PlayBar bar;
    // Declared last and so destroyed first, while the bar it points to still exists.
    std::unique_ptr<VideoPlayBarBindings> bindings;
};

TEST_F(Bindings, RegistersWithThePlayerAndShowsTheRangeLength)
{
    EXPECT_EQ(player->ListenerCount(), 1u);
    EXPECT_EQ(Current(), "00:00");
    // 499 frames of 40 ms.
    EXPECT_EQ(Total(), "00:19");
    bindings.reset();
    // The player counts expired entries as well, so 0 means that the listener was really removed
    // and did not just die.
    EXPECT_EQ(player->ListenerCount(), 0u);
}

TEST_F(Bindings, ButtonsDriveThePlayer)
{
    bar.PlayButton()->click();
    bar.PauseButton()->click();
    EXPECT_EQ(player->TakeCalls(), (Calls{"Play", "Pause"}));

    // Called on the player directly, yet logged, hence its place in the list below. The SetValue
    // on the timeline adds no "Seek": a value set by the program is not a drag.
    player->SetStartFrame(100);
    player->SetCurrentFrame(300);
    GetTimeline()->SetValue(300);
    bar.PlayButton()->click();
    bar.StopButton()->click();
    EXPECT_EQ(player->TakeCalls(), (Calls{"SetStartFrame 100", "Play", "Stop"}));
    // The value handle goes to the start frame, the time shows 0.
    EXPECT_EQ(GetTimeline()->Value(), 100);
    EXPECT_EQ(Current(), "00:00");
    EXPECT_FALSE(bar.PlayButton()->isHidden());
}

TEST_F(Bindings, HoldingAHandlePausesOnlyWhatWasPlaying)
{
    player->SetPlaying(true);
    Press(2);
    EXPECT_EQ(player->TakeCalls(), (Calls{"Pause"}));
    Release(2);
    EXPECT_EQ(player->TakeCalls(), (Calls{"Play"}));
    // A second release-like report resumes nothing more.
    Release(2);
    // The first release used up the remembered pause, so there is nothing left to resume.
    EXPECT_TRUE(player->TakeCalls().empty());

    // The Play above left the player running. Once it is stopped, a press has nothing to pause and
    // the release must not start it.
    player->SetPlaying(false);
    Press(2);
    Release(2);
    EXPECT_TRUE(player->TakeCalls().empty());
}

TEST_F(Bindings, DraggingTheValueSeeksAndShowsTheFrameTime)
{
    Press(2);
    // Track from pixel 10 to 790 over 0..499.
    DragTo(10 + 780 / 2);
    Release(2);
    const Calls calls = player->TakeCalls();
    ASSERT_FALSE(calls.empty());
    // Pixel 400 falls between frames 249 and 250, so the expected frame is taken from the timeline
    // instead of being fixed. Only the last command counts, as a drag may seek more than once.
    EXPECT_EQ(calls.back(), "Seek " + std::to_string(GetTimeline()->Value()));
    EXPECT_EQ(Current(), FormatPlayTime(GetTimeline()->Value() * ScriptedPlayer::FrameTime));
}

TEST_F(Bindings, PlayerEventsMoveTheTimelineAndTheTime)
{
    player->SetCurrentFrame(250);
    // The frame passed is null, so the 250 shown below comes from the player's current frame
    // index.
    player->Notify([](vvideo::PlayerListener& l) { l.FrameChangedDuringPlay(nullptr); });
    EXPECT_EQ(GetTimeline()->Value(), 0) << "queued, not direct";
    Deliver();
    EXPECT_EQ(GetTimeline()->Value(), 250);
    EXPECT_EQ(Current(), "00:10");

    player->SetStartFrame(50);
    player->Notify([](vvideo::PlayerListener& l) { l.StartedOver(); });
    Deliver();
    EXPECT_EQ(GetTimeline()->Value(), 50);
    // Frame 50 at 40 ms is 2 s. The time counts from the beginning of the video here, while after
    // Stop it shows 0.
    EXPECT_EQ(Current(), "00:02");

    // Playing is started with a real click so that the play button is hidden and its return can be
    // seen.
    bar.PlayButton()->click();
    ASSERT_TRUE(bar.PlayButton()->isHidden());
    player->SetCurrentFrame(300);
    GetTimeline()->SetValue(300);
    player->Notify([](vvideo::PlayerListener& l) { l.PlaybackHasFinished(); });
    Deliver();
    EXPECT_FALSE(bar.PlayButton()->isHidden());
    EXPECT_TRUE(bar.PauseButton()->isHidden());
    EXPECT_EQ(GetTimeline()->Value(), 50);
    EXPECT_EQ(Current(), "00:02");
}

TEST_F(Bindings, ThePlayerOnlyGetsClampedMarks)
{
    GetTimeline()->SetStartMark(200);
    GetTimeline()->SetEndMark(300);
    player->TakeCalls();

    // The end mark dragged far left of the start mark stops there.
    Press(1);
    DragTo(0);
    Release(1);
    Calls calls = player->TakeCalls();
    ASSERT_GE(calls.size(), 2u);
    // Moving one mark sends both, the start first.
    EXPECT_EQ(calls[calls.size() - 2], "SetStartFrame 200");
    EXPECT_EQ(calls.back(), "SetEndFrame 200");
    EXPECT_EQ(Current(), "00:08");
    // 200 frames of 40 ms are 8 s. The total is the time of the end mark and not the distance
    // between the marks, which would be 0 here.
    EXPECT_EQ(Total(), "00:08");

    Press(0);
    // The opposite case: the start mark is dragged to the far right and stops at the end mark,
    // 200.
    DragTo(799);
    Release(0);
    calls = player->TakeCalls();
    EXPECT_EQ(calls.back(), "SetEndFrame 200");
    EXPECT_EQ(player->GetStartFrame(), 200);
}

TEST_F(Bindings, AFrameQueuedBeforeTheBindingsDieReachesNothing)
{
    player->SetCurrentFrame(250);
    player->Notify([](vvideo::PlayerListener& l) {
        l.FrameChangedDuringPlay(nullptr);
        l.PlaybackHasFinished();
    });
    // Two events are still queued at this point. They must be dropped with their receiver, so the
    // timeline stays at 0 although the player is at 250.
    bindings.reset();
    player->TakeCalls();
    Deliver();
    EXPECT_EQ(GetTimeline()->Value(), 0);
    EXPECT_TRUE(player->TakeCalls().empty());
    // And the player no longer reaches a listener.
    EXPECT_EQ(player->ListenerCount(), 0u);
}

} // namespace
