#include "screens/videosloader/VideosLoaderInteractor.h"

#include "tests/video/processing/loading/LoadingFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct CountingDelegate : IVideosLoaderInteractorDelegate
{
    void OnVideosLoadingProgress(double) override {}
    void OnVideosLoadingComplete(int summary) override
    {
        last = summary;
        ++completions;
    }
    std::atomic<int> completions{0};
    std::atomic<int> last{-1};
};

// Leaving the screen while its videos load destroys the interactor: the load
// under way is stopped and ended first, so its last reports reach neither a
// freed loader nor the delegate, which hears at most of a load that ended
// before the stop.
TEST(VideosLoaderInteractor, DestroyedWhileAVideoLoadsStopsItCleanly)
{
    CountingDelegate delegate;
    {
        VideosLoaderInteractor interactor(&delegate);
        interactor.LoadVideos(nullptr, {loadingfixtures::Path("h264.mp4")}, loadingfixtures::TablesFolder());
        EXPECT_TRUE(interactor.IsLoading());
    }
    EXPECT_LE(delegate.completions, 1);
}

TEST(VideosLoaderInteractor, ALoadedVideoIsSummarisedAndKept)
{
    CountingDelegate delegate;
    VideosLoaderInteractor interactor(&delegate);
    interactor.LoadVideos(nullptr, {loadingfixtures::Path("h264.mp4")}, loadingfixtures::TablesFolder());
    const auto ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (delegate.completions == 0 && std::chrono::steady_clock::now() < ceiling)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(delegate.last, revidovuz::LoadingOpened);
    ASSERT_EQ(interactor.GetResults().size(), 1u);
    EXPECT_TRUE(interactor.GetResults()[0].Succeeded());
}

} // namespace
