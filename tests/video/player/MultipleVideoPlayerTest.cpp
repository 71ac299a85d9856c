#include "PlayerFixtures.h"

#include "video/engine/IVideo.h"
#include "video/engine/IVideoReader.h"
#include "video/engine/VideoFragment.h"
#include "video/player/MultipleVideoPlayer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace playertest;

namespace {

// 100 frames at 25 fps (64 x 48), then 50 frames at 50 fps (80 x 64). Both
// videos' seeks are counted, so a test can tell when the decode thread has
// switched to one.
class TwoVideoTimeline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        first = std::make_shared<SeekCountingVideo>(LoadGenerated(25, 100, 64, 48));
        second = std::make_shared<SeekCountingVideo>(LoadGenerated(50, 50, 80, 64));
        fragments = {vvideo::MakeVideoFragment(first, 0, nullptr, 0, -1),
                     vvideo::MakeVideoFragment(second, 0, nullptr, 0, -1)};
        clock = std::make_shared<ManualClock>();
        listener = std::make_shared<RecordingListener>();
        player = vvideo::CreateMultipleVideoPlayer(fragments, clock);
        ASSERT_TRUE(player);
        player->AddListener(listener);
        WaitForFirstFrame(*player, *clock, *listener);
    }
    void TearDown() override { player.reset(); }

    int64_t SecondTime(int64_t frame) const { return second->GetReader()->GetFrameTime(frame); }

    // As in the single player's tests: one frame's time on, then that frame.
    void StepTo(int64_t frame, int width, int64_t milliseconds)
    {
        clock->WaitForIdlePasses();
        const size_t before = listener->Count();
        clock->AdvanceMs(milliseconds);
        ASSERT_TRUE(listener->WaitFor(PlayerEvent::Play, frame, before));
        const std::vector<PlayerEvent> events = listener->Events();
        EXPECT_EQ(events[before].kind, PlayerEvent::Play) << Trace(events);
        EXPECT_EQ(events[before].index, frame) << Trace(events);
        EXPECT_EQ(events[before].width, width) << Trace(events);
    }

    // The timeline's last frame but one, in the second video.
    void SeekToFrame147()
    {
        player->Seek(147);
        ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 47));
    }

    // From frame 147: plays the last frame before the end index and one tick
    // on, to the end index.
    void PlayOntoTheEndIndex()
    {
        player->Play();
        clock->WaitForIdlePasses();
        StepTo(48, 80, 20);
        clock->AdvanceMs(20);
    }

    // The end index is reached but never reported, and play goes on from the
    // start, once and at the first video.
    void PlaysOnFromTheStartAfterTheEndIndex()
    {
        PlayOntoTheEndIndex();
        ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 0));
        EXPECT_EQ(Trace(listener->Events()), "W S47 P48 W S0");
        EXPECT_EQ(listener->Events().back().width, 64);
        EXPECT_EQ(player->GetCurrentFrameIndex(), 0);
        EXPECT_TRUE(player->IsPlaying());
        StepTo(1, 64, 40);
    }

    // From frame 96: plays frame 97 and leaves the playback thread held at
    // its look whether frame 98 is due, the frame then taken out.
    size_t PlayToFrame97AndHoldTheNext()
    {
        player->Seek(96);
        EXPECT_TRUE(listener->WaitFor(PlayerEvent::Seek, 96));
        player->Play();
        StepTo(97, 64, 40);
        clock->HoldNextNow();
        EXPECT_TRUE(clock->WaitUntilHeld());
        return listener->Count();
    }

    // The seek into the second fragment has won over the frame of the first
    // that was on its way out: the timeline plays on from there.
    void PlaysOnFromFrame120(size_t from)
    {
        ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 20, from));
        const std::vector<PlayerEvent> events = listener->Events();
        EXPECT_EQ(Trace(events, from), "W S20");
        EXPECT_EQ(events.back().width, 80);
        EXPECT_EQ(player->GetCurrentFrameIndex(), 120);
        EXPECT_TRUE(player->IsPlaying());
        StepTo(21, 80, 20);
        EXPECT_EQ(player->GetCurrentFrameIndex(), 121);
    }

    std::shared_ptr<SeekCountingVideo> first;
    std::shared_ptr<SeekCountingVideo> second;
    std::vector<vvideo::SharedVideoFragment> fragments;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<RecordingListener> listener;
    vvideo::SharedMultipleVideoPlayer player;
};

TEST_F(TwoVideoTimeline, BuildsOneFrameAndTimeAxis)
{
    auto timeline = std::dynamic_pointer_cast<vvideo::MultipleVideoPlayer>(player);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->GetTotal(), 150);
    EXPECT_EQ(timeline->FrameStarts(), (std::vector<int64_t>{0, 100, 150}));
    EXPECT_EQ(timeline->TimeStarts(), (std::vector<int64_t>{0, 4000000, 5000000}));
    EXPECT_EQ(player->GetEndFrame(), 149);
    EXPECT_EQ(player->GetEndTime(), 4000000 + SecondTime(49) - SecondTime(0));
}

TEST_F(TwoVideoTimeline, SeeksAcrossFragmentsLandOnTheVideoFrame)
{
    EXPECT_EQ(player->Seek(120), 4000000 + SecondTime(20) - SecondTime(0));
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 20));
    std::vector<PlayerEvent> events = listener->Events();
    ASSERT_EQ(Trace(events), "W S20");
    EXPECT_EQ(events[0].fragment, fragments[1]);
    EXPECT_EQ(events[1].width, 80);
    EXPECT_EQ(player->GetCurrentFrameIndex(), 120);

    listener->Clear();
    EXPECT_EQ(player->Seek(500), 4000000 + SecondTime(49) - SecondTime(0));
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 49));
    EXPECT_EQ(player->GetCurrentFrameIndex(), 149);
    EXPECT_EQ(Trace(listener->Events()), "S49");
}

TEST_F(TwoVideoTimeline, PlayMovesOnToTheNextFragment)
{
    player->Seek(97);
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 97));
    player->Play();
    clock->WaitForIdlePasses();
    StepTo(98, 64, 40);
    StepTo(99, 64, 40);
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 0));
    std::vector<PlayerEvent> events = listener->Events();
    ASSERT_EQ(Trace(events), "S97 P98 P99 W S0");
    EXPECT_EQ(events[3].fragment, fragments[1]);
    EXPECT_EQ(events[4].width, 80);
    EXPECT_TRUE(player->IsPlaying());
    StepTo(1, 80, 20);
    EXPECT_EQ(player->GetCurrentFrameIndex(), 101);
}

TEST_F(TwoVideoTimeline, TheEndIndexSeeksToTheStartAndPlaysOn)
{
    ASSERT_NO_FATAL_FAILURE(SeekToFrame147());
    PlaysOnFromTheStartAfterTheEndIndex();
}

// The decode thread takes up the switch back to the first video while the
// playback thread is still inside the end frame's notification.
TEST_F(TwoVideoTimeline, TheEndIndexStartsOverOnceWhenTheSwitchIsTakenUpAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(SeekToFrame147());
    const int64_t firstSeeks = first->Seeks();
    listener->SetAfterEvent([&](const PlayerEvent& event) {
        if (event.kind == PlayerEvent::Switched && event.fragment == fragments[0])
            first->WaitForSeekAfter(firstSeeks);
    });
    PlaysOnFromTheStartAfterTheEndIndex();
}

// With the start index in the last fragment, the end frame's notification
// seeks within the video being played: the timeline plays on from the start
// index and does not finish.
TEST_F(TwoVideoTimeline, TheEndIndexPlaysOnFromAStartInTheSameFragment)
{
    player->SetStartFrame(120);
    ASSERT_NO_FATAL_FAILURE(SeekToFrame147());
    PlayOntoTheEndIndex();
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 20));
    EXPECT_EQ(Trace(listener->Events()), "W S47 P48 S20");
    EXPECT_EQ(listener->Events().back().width, 80);
    EXPECT_EQ(player->GetCurrentFrameIndex(), 120);
    EXPECT_TRUE(player->IsPlaying());
    StepTo(21, 80, 20);
    EXPECT_EQ(player->GetCurrentFrameIndex(), 121);
}

// A seek across fragments while playing, as the timeline's keys and wheel
// make one. The first fragment's frame taken out just before is not shown:
// counted in the second fragment it fell past the end index and sent the
// timeline back to its start. Once with the switch taken up before the frame
// would go out, once with the switch still waiting for the decode thread.
TEST_F(TwoVideoTimeline, ASeekIntoTheNextFragmentDuringPlayDropsTheFrameOnItsWayAfterTheSwitch)
{
    const size_t from = PlayToFrame97AndHoldTheNext();
    const int64_t secondSeeks = second->Seeks();
    player->Seek(120);
    ASSERT_TRUE(second->WaitForSeekAfter(secondSeeks));
    clock->ReleaseHeld(40);
    PlaysOnFromFrame120(from);
}

TEST_F(TwoVideoTimeline, ASeekIntoTheNextFragmentDuringPlayDropsTheFrameOnItsWayBeforeTheSwitch)
{
    const size_t from = PlayToFrame97AndHoldTheNext();
    first->HoldDecoding();
    ASSERT_TRUE(first->WaitUntilDecodingHeld());
    player->Seek(120);
    clock->ReleaseHeld(40);
    // The frame has gone out, or been dropped, before the switch goes on.
    clock->WaitForIdlePasses();
    first->ReleaseDecoding();
    PlaysOnFromFrame120(from);
}

TEST_F(TwoVideoTimeline, SwitchToAMissingFragmentPausesAtTheStart)
{
    player->Seek(120);
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 20));
    player->Play();
    listener->Clear();
    EXPECT_FALSE(player->SwitchToFragment(2, 0));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetCurrentFrameIndex(), 0);
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 0));
    EXPECT_EQ(Trace(listener->Events()), "W S0");
    EXPECT_EQ(listener->Events().back().width, 64);
}

TEST(MultiplePlayerFactory, RefusesEmptyListsAndInvalidFragments)
{
    const vvideo::SharedVideo video = LoadGenerated(25, 100, 64, 48);
    const auto good = vvideo::MakeVideoFragment(video, 0, nullptr, 0, -1);
    EXPECT_FALSE(vvideo::CreateMultipleVideoPlayer({}));
    EXPECT_FALSE(vvideo::CreateMultipleVideoPlayer({good, nullptr}));
    EXPECT_FALSE(vvideo::CreateMultipleVideoPlayer({good, vvideo::MakeVideoFragment(video, 0, nullptr, 10, 100)}));
    EXPECT_FALSE(vvideo::CreateMultipleVideoPlayer({good, vvideo::MakeVideoFragment(video, 3, nullptr, 0, -1)}));
    EXPECT_TRUE(vvideo::CreateMultipleVideoPlayer({good, good}));
}

} // namespace
