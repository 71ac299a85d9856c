#include "tests/video/engine/FixedVideo.h"
#include "video/engine/VideoFragment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(VideoFragment, AnEndOfMinusOneBecomesTheLastFrame)
{
    auto video = std::make_shared<FixedVideo>(MakeFixedInfo(640, 480, 0, 250));
    const auto whole = vvideo::MakeVideoFragment(video, 0, nullptr, 0, -1);
    EXPECT_EQ(whole->startFrame, 0);
    EXPECT_EQ(whole->endFrame, 249);
    EXPECT_EQ(whole->GetFrameCount(), 250);
    EXPECT_TRUE(whole->IsValid());
    EXPECT_EQ(vvideo::MakeVideoFragment(video, 0, nullptr, 10, 120)->endFrame, 120);
    EXPECT_EQ(vvideo::MakeVideoFragment(video, 0, nullptr, 10, -2)->endFrame, -2);

    // Unknown until the video has its info, and never valid then.
    auto loading = std::make_shared<FixedVideo>();
    EXPECT_EQ(vvideo::MakeVideoFragment(loading, 0, nullptr, 0, -1)->endFrame, -1);
    const auto none = vvideo::MakeVideoFragment(nullptr, 0, nullptr, 0, -1);
    EXPECT_EQ(none->endFrame, -1);
    EXPECT_FALSE(none->IsValid());
}

TEST(VideoFragment, ValidRunsLieInsideALoadedVideo)
{
    auto video = std::make_shared<FixedVideo>(MakeFixedInfo(640, 480, 0, 250));
    auto described = std::make_shared<FixedVideo>();
    struct Case
    {
        vvideo::SharedVideo video;
        int32_t error;
        int64_t start, end;
        bool valid;
    } cases[] = {
        {video, 0, 0, 249, true},
        {video, 0, 249, 249, true},
        {video, 0, 0, -2, false},   // end below 0
        {video, 2, 0, 249, false},  // loading error
        {video, 0, -1, 10, false},  // start below 0
        {video, 0, 20, 10, false},  // end before start
        {video, 0, 0, 250, false},  // one frame too many
        {video, 0, 1, 250, false},  // as long as the video but past its last frame
        {described, 0, 0, 0, false}, // no description yet
        {nullptr, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.start << ", " << c.end << "] error " << c.error);
        EXPECT_EQ(vvideo::MakeVideoFragment(c.video, c.error, nullptr, c.start, c.end)->IsValid(), c.valid);
    }
}

} // namespace
