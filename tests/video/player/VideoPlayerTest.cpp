#include "PlayerFixtures.h"

#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoReader.h"
#include "video/engine/VideoFragment.h"
#include "video/ffmpeg/VideoLoading.h"
#include "video/player/VideoPlayer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace playertest;
using vvideo::SharedSingleVideoPlayer;

namespace {

// 300 frames at 25 fps (64 x 48) and 100 frames at 50 fps (80 x 64).
class SinglePlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        video = LoadGenerated(25, 300, 64, 48);
        ASSERT_TRUE(video->IsLoaded());
        ASSERT_EQ(video->GetReader()->GetFrameCount(), 300);
        clock = std::make_shared<ManualClock>();
        listener = std::make_shared<RecordingListener>();
        player = vvideo::CreateSingleVideoPlayer(video, clock);
        ASSERT_TRUE(player);
        player->AddListener(listener);
        // A new player shows frame 0 as a seek frame.
        WaitForFirstFrame(*player, *clock, *listener);
        EXPECT_EQ(player->GetCurrentFrameIndex(), 0);
    }
    void TearDown() override { player.reset(); }

    int64_t TimeOf(int64_t frame) const { return video->GetReader()->GetFrameTime(frame); }

    // Seeks while paused and waits for that frame to be shown.
    void SeekAndWait(int64_t frame)
    {
        player->Seek(frame);
        ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, frame));
        listener->Clear();
    }

    // Moves the clock one frame on and waits for that frame to be played;
    // then lets the player look at the present once more, so a frame shown
    // too early would be seen here.
    void StepTo(int64_t frame, int64_t milliseconds = 40)
    {
        // The clock restarts after a seek frame has been notified: let that
        // happen before time moves.
        clock->WaitForIdlePasses();
        const size_t before = listener->Count();
        clock->AdvanceMs(milliseconds);
        ASSERT_TRUE(listener->WaitFor(PlayerEvent::Play, frame, before));
        clock->WaitForIdlePasses();
        EXPECT_EQ(listener->Count(), before + 1) << Trace(listener->Events(), before);
    }

    vvideo::SharedVideo video;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<RecordingListener> listener;
    SharedSingleVideoPlayer player;
};

TEST(SinglePlayerFactory, RefusesAnEmptyOrUnloadedVideo)
{
    EXPECT_FALSE(vvideo::CreateSingleVideoPlayer(nullptr));
    EXPECT_FALSE(vvideo::CreateSingleVideoPlayer(vvideo::CreateVideo()));
}

TEST_F(SinglePlayer, SeeksAreClampedToTheVideo)
{
    EXPECT_EQ(player->Seek(-5), TimeOf(0));
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 0));
    EXPECT_EQ(player->Seek(10000), TimeOf(299));
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 299));
    EXPECT_EQ(player->GetCurrentFrameIndex(), 299);
    EXPECT_EQ(player->GetCurrentTime(), TimeOf(299));
    EXPECT_EQ(player->GetCurrentFrame()->GetIndex(), 299);

    player->SeekToTime(-1000);
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 0, 2));
    const int64_t generation = player->SeekToTime(TimeOf(299) + 5000000);
    EXPECT_GT(generation, 0);
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 299, 3));

    player->SetStartFrame(-3);
    player->SetEndFrame(1000);
    EXPECT_EQ(player->GetStartFrame(), 0);
    EXPECT_EQ(player->GetEndFrame(), 299);
    EXPECT_EQ(player->GetEndTime(), TimeOf(299));
}

// Paused, a seek gives one seek frame and nothing else: the next seek's
// frame follows it directly.
TEST_F(SinglePlayer, APausedSeekShowsExactlyOneSeekFrame)
{
    player->Seek(150);
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 150));
    clock->AdvanceMs(1000);
    clock->WaitForIdlePasses();
    player->Seek(160);
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 160));
    EXPECT_EQ(Trace(listener->Events()), "S150 S160");
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(SinglePlayer, UnloopedRangePlaysOneFramePerStepThenFinishesAtItsStart)
{
    player->SetStartFrame(100);
    player->SetEndFrame(199);
    EXPECT_EQ(player->GetStartTime(), TimeOf(100));
    SeekAndWait(100);
    EXPECT_FALSE(player->Play());
    clock->WaitForIdlePasses();
    for (int64_t frame = 101; frame < 199; ++frame)
        ASSERT_NO_FATAL_FAILURE(StepTo(frame));
    clock->AdvanceMs(40);
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 100));
    EXPECT_FALSE(player->IsPlaying());
    const std::vector<PlayerEvent> events = listener->Events();
    EXPECT_EQ(Trace(events, 98), "P199 F S100");
}

TEST_F(SinglePlayer, LoopedRangeStartsOverAndPlaysOn)
{
    player->SetStartFrame(100);
    player->SetEndFrame(199);
    player->SetLooped(true);
    EXPECT_TRUE(player->IsLooped());
    SeekAndWait(197);
    player->Play();
    clock->WaitForIdlePasses();
    StepTo(198);
    clock->AdvanceMs(40);
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 100));
    EXPECT_TRUE(player->IsPlaying());
    listener->WaitForCount(4);
    StepTo(101);
    EXPECT_EQ(Trace(listener->Events()), "P198 P199 O S100 P101");
}

// The queue's next frame lies before the new start: the player seeks there
// at once and goes on playing from it.
TEST_F(SinglePlayer, StartFrameMovedPastThePositionSeeksOnWhilePlaying)
{
    SeekAndWait(118);
    player->Play();
    clock->WaitForIdlePasses();
    StepTo(119);
    StepTo(120);
    player->SetStartFrame(150);
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 150));
    StepTo(151);
    EXPECT_EQ(Trace(listener->Events()), "P119 P120 S150 P151");
    EXPECT_TRUE(player->IsPlaying());
}

// Time spent paused does not fall due at once on resuming.
TEST_F(SinglePlayer, ResumingAfterAPauseShowsNoBurst)
{
    SeekAndWait(100);
    player->Play();
    clock->WaitForIdlePasses();
    StepTo(101);
    EXPECT_TRUE(player->Pause());
    clock->WaitForIdlePasses();
    clock->AdvanceMs(10000);
    clock->WaitForIdlePasses();
    EXPECT_FALSE(player->Play());
    clock->WaitForIdlePasses(4);
    EXPECT_EQ(Trace(listener->Events()), "P101");
    StepTo(102);
    StepTo(103);
}

TEST_F(SinglePlayer, SwitchVideoAppliesTheFragmentAndPlaysOn)
{
    const vvideo::SharedVideo second = LoadGenerated(50, 100, 80, 64);
    const vvideo::SharedVideoFragment fragment = vvideo::MakeVideoFragment(second, 0, nullptr, 5, 40);
    SeekAndWait(10);
    player->Play();
    clock->WaitForIdlePasses();
    StepTo(11);
    listener->Clear();

    player->SwitchVideo(fragment);
    // The new video's frame 0, then on to the fragment's start.
    ASSERT_TRUE(listener->WaitFor(PlayerEvent::Seek, 5));
    std::vector<PlayerEvent> events = listener->Events();
    ASSERT_EQ(Trace(events), "W S0 S5");
    EXPECT_EQ(events[0].fragment, fragment);
    EXPECT_EQ(events[1].width, 80);
    EXPECT_EQ(events[2].width, 80);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetStartFrame(), 5);
    EXPECT_EQ(player->GetEndFrame(), 40);
    EXPECT_EQ(player->GetEndTime(), second->GetReader()->GetFrameTime(40));
    StepTo(6, 20);
    EXPECT_EQ(listener->Events().back().width, 80);
    // Seeks clamp against the new video now.
    EXPECT_EQ(player->Seek(1000), second->GetReader()->GetFrameTime(99));
}

TEST_F(SinglePlayer, ARefusedSwitchLeavesAPlayerThatPlays)
{
    const vvideo::SharedVideo second = LoadGenerated(50, 100, 80, 64);
    SeekAndWait(10);
    player->Play();
    clock->WaitForIdlePasses();
    player->SwitchVideo(vvideo::MakeVideoFragment(second, 2, nullptr, 0, -1));
    player->SwitchVideo(vvideo::MakeVideoFragment(second, 0, nullptr, 0, 100));
    player->SwitchVideo(nullptr);
    EXPECT_TRUE(player->IsPlaying());
    StepTo(11);
    StepTo(12);
    EXPECT_EQ(listener->Events().back().width, 64);
    EXPECT_EQ(player->GetEndFrame(), 299);

    player->Pause();
    player->SwitchVideo(nullptr);
    EXPECT_FALSE(player->IsPlaying());
}

} // namespace
