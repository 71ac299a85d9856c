#include "tests/video/engine/FixedVideo.h"
#include "video/engine/VideoFragment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(VideoFragment, AnEndOfMinusOneBecomesTheLastFrame)
{
    auto video = std::make_shared<FixedVideo>(MakeFixedInfo(640, 480, 0, 300));
    EXPECT_EQ(vvideo::VideoFragment(video, 0, nullptr, 10, -1).endFrame, 299);
    EXPECT_EQ(vvideo::VideoFragment(video, 0, nullptr, 10, 120).endFrame, 120);

    // Unknown until the video has its info.
    auto loading = std::make_shared<FixedVideo>();
    EXPECT_EQ(vvideo::VideoFragment(loading, 0, nullptr, 0, -1).endFrame, -1);
    EXPECT_EQ(vvideo::VideoFragment(nullptr, 0, nullptr, 0, -1).endFrame, -1);
}

} // namespace
