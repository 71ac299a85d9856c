#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/VideoFragment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Info : vvideo::IVideoInfo
{
    int Width() const override { return 640; }
    int Height() const override { return 480; }
    int Orientation() const override { return 0; }
    int64_t FrameCount() const override { return 300; }
};

struct Video : vvideo::IVideo
{
    vvideo::SharedVideoInfo info;
    vvideo::SharedVideoInfo GetInfo() const override { return info; }
};

TEST(VideoFragment, AnEndOfMinusOneBecomesTheLastFrame)
{
    auto video = std::make_shared<Video>();
    video->info = std::make_shared<Info>();
    EXPECT_EQ(vvideo::VideoFragment(video, 0, nullptr, 10, -1).endFrame, 299);
    EXPECT_EQ(vvideo::VideoFragment(video, 0, nullptr, 10, 120).endFrame, 120);

    // Unknown until the video has its info.
    auto loading = std::make_shared<Video>();
    EXPECT_EQ(vvideo::VideoFragment(loading, 0, nullptr, 0, -1).endFrame, -1);
    EXPECT_EQ(vvideo::VideoFragment(nullptr, 0, nullptr, 0, -1).endFrame, -1);
}

} // namespace
