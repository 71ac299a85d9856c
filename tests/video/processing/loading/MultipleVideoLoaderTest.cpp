/*
 * Runs the multiple loader over real clips and compares what it returns with what it tells its
 * delegate. The recording delegate asks the loader for its state from inside the calls, so both
 * must live until the final call has returned. The asynchronous tests hold a load at a gate in
 * that final call, which fixes the order of events without timed sleeps. The flag reachedFinal is
 * raised before the gate and the results are stored after it, so a test that reads them has to
 * wait for more than the flag.
 */
#include "video/processing/loading/MultipleVideoLoader.h"

#include "tests/support/Gate.h"
#include "tests/video/processing/loading/LoadingFixtures.h"
#include "video/engine/IVideo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using loadingfixtures::OpenFile;
using loadingfixtures::Path;

// What the loader tells its delegate, in order, with the loader's index at
// each single completion; optionally held at the final call.
class RecordingDelegate : public revidovuz::IMultipleVideoLoaderDelegate
{
public:
    explicit RecordingDelegate(revidovuz::MultipleVideoLoader* loader, std::string name = "")
        : m_loader(loader)
        , m_name(std::move(name))
    {
    }

    void OnVideoLoadingProgress(double fraction) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        single.push_back(fraction);
    }
    void OnVideoLoadingComplete(const revidovuz::VideoLoadingResult& result) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Read inside the call because the index moves on: after three streams it ends at 3, one
        // past the last video.
        indices.push_back(m_loader->GetCurrentIndex());
        completed.push_back(result);
        // -1 lies outside the range of a fraction and marks a completion that came before any
        // overall progress.
        overallAtCompletion.push_back(overall.empty() ? -1 : overall.back());
    }
    void OnMultipleVideoLoadingProgress(double fraction) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        overall.push_back(fraction);
    }
    void OnMultipleVideoLoadingComplete(std::vector<revidovuz::VideoLoadingResult> results) override
    {
        // Asked while the final call is still running, so it shows whether delivery counts as
        // loading.
        loadingInside = m_loader->IsLoading();
        if (log)
            log->Add(m_name + " final");
        reachedFinal = true;
        // Waits without holding the mutex, so a test can lock it and read the lists while this
        // load is held.
        if (hold)
            hold->Pass();
        std::lock_guard<std::mutex> lock(mutex);
        finals.push_back(std::move(results));
    }

    // A log shared by several delegates.
    struct Log
    {
        void Add(const std::string& line)
        {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        }
        std::mutex mutex;
        std::vector<std::string> lines;
    };

    std::mutex mutex;
    std::vector<double> single;
    std::vector<double> overall;
    std::vector<double> overallAtCompletion;
    std::vector<int64_t> indices;
    std::vector<revidovuz::VideoLoadingResult> completed;
    std::vector<std::vector<revidovuz::VideoLoadingResult>> finals;
    std::atomic<bool> loadingInside{false};
    std::atomic<bool> reachedFinal{false};
    // Set this and the log before a load starts: the callbacks read both pointers without the
    // lock.
    velmoratest::Gate* hold = nullptr;
    Log* log = nullptr;

private:
    revidovuz::MultipleVideoLoader* m_loader;
    std::string m_name;
};

class MultipleVideoLoaderTest : public ::testing::Test
{
protected:
    static revidovuz::MultipleVideoLoadingParams ParamsFor(const std::vector<std::string>& names,
                                                           std::string tables = loadingfixtures::TablesFolder())
    {
        revidovuz::MultipleVideoLoadingParams params;
        for (const std::string& name : names)
            params.streams.push_back(OpenFile(Path(name)));
        params.lutFolder = std::move(tables);
        return params;
    }

};

TEST_F(MultipleVideoLoaderTest, ThreeStreamsLoadInOrderWithProgressInThreeStretches)
{
    revidovuz::MultipleVideoLoader loader;
    EXPECT_EQ(loader.GetCurrentIndex(), -1);
    EXPECT_FALSE(loader.IsLoading());
    RecordingDelegate delegate(&loader);
    // The text file stands in the middle to show that a failure neither stops the load nor shifts
    // the later results.
    const revidovuz::MultipleVideoLoadingParams params = ParamsFor({"h264.mp4", "text.mp4", "fps50.mp4"});
    const std::vector<revidovuz::VideoLoadingResult> results = loader.Load(params, &delegate);

    EXPECT_EQ(delegate.indices, (std::vector<int64_t>{0, 1, 2}));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].Succeeded());
    EXPECT_FALSE(results[1].video) << "a file that is no video stays in its place";
    EXPECT_EQ(results[1].error, revidovuz::LoadingNotOpened);
    EXPECT_TRUE(results[2].Succeeded());
    EXPECT_EQ(results[2].video->GetInfo()->GetFrameRateNum(), 50);
    ASSERT_EQ(delegate.finals.size(), 1u);
    ASSERT_EQ(delegate.finals[0].size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Comparing pointers shows that the returned list, the final call and the single
        // completions hand over the same video object, or none for the text file.
        EXPECT_EQ(delegate.finals[0][i].video, results[i].video) << i;
        EXPECT_EQ(delegate.completed[i].video, results[i].video) << i;
    }

    // Overall progress never falls and ends each video's stretch where the
    // next one begins: video 0 at 1/3, the unreadable one before 2/3 and
    // the last at 1.
    ASSERT_FALSE(delegate.overall.empty());
    ASSERT_EQ(delegate.overall.size(), delegate.single.size());
    for (size_t i = 1; i < delegate.overall.size(); ++i)
        EXPECT_GE(delegate.overall[i], delegate.overall[i - 1]) << i;
    EXPECT_GE(delegate.overall.front(), 0.0);
    // The first of three videos is done: (0 + 1) / 3.
    EXPECT_DOUBLE_EQ(delegate.overallAtCompletion[0], 1.0 / 3);
    // The text file does not reach a fraction of 1, so overall progress stays below 2/3 when it
    // completes.
    EXPECT_GE(delegate.overallAtCompletion[1], 1.0 / 3);
    EXPECT_LT(delegate.overallAtCompletion[1], 2.0 / 3);
    EXPECT_DOUBLE_EQ(delegate.overall.back(), 1.0);
    EXPECT_DOUBLE_EQ(delegate.single.back(), 1.0);
    EXPECT_EQ(loader.GetCurrentIndex(), 3);
}

TEST_F(MultipleVideoLoaderTest, WithoutATablesFolderOrStreamsNothingIsLoaded)
{
    // The first pass has two good clips but an empty tables folder, the second a tables folder but
    // no streams. Either way the final call still comes, once and with an empty list, so an owner
    // waiting for it is not left hanging.
    for (const bool noStreams : {false, true}) {
        revidovuz::MultipleVideoLoader loader;
        RecordingDelegate delegate(&loader);
        const revidovuz::MultipleVideoLoadingParams params =
            noStreams ? ParamsFor({}) : ParamsFor({"h264.mp4", "fps50.mp4"}, "");
        EXPECT_TRUE(loader.Load(params, &delegate).empty());
        EXPECT_TRUE(delegate.completed.empty());
        EXPECT_TRUE(delegate.single.empty());
        ASSERT_EQ(delegate.finals.size(), 1u);
        EXPECT_TRUE(delegate.finals[0].empty());
    }
}

TEST_F(MultipleVideoLoaderTest, ALoadCountsUntilItsResultsAreDelivered)
{
    revidovuz::MultipleVideoLoader loader;
    RecordingDelegate delegate(&loader);
    loader.Load(ParamsFor({"h264.mp4"}), &delegate);
    // True inside the final call and false after Load returns: the load ends only when its
    // delegate has returned.
    EXPECT_TRUE(delegate.loadingInside);
    EXPECT_FALSE(loader.IsLoading());
}

TEST_F(MultipleVideoLoaderTest, TwoAsynchronousLoadsRunOneAfterTheOther)
{
    revidovuz::MultipleVideoLoader loader;
    RecordingDelegate::Log log;
    velmoratest::Gate firstMayEnd;
    RecordingDelegate first(&loader, "first");
    RecordingDelegate second(&loader, "second");
    first.log = second.log = &log;
    // Only the first load is held; the second runs through once its turn comes.
    first.hold = &firstMayEnd;
    loader.LoadAsync(ParamsFor({"h264.mp4"}), &first);
    loader.LoadAsync(ParamsFor({"fps50.mp4", "h264.mp4"}), &second);
    EXPECT_TRUE(loader.IsLoading());
    while (!first.reachedFinal)
        std::this_thread::yield();
    // The second body waits for the first to deliver: it has heard nothing.
    {
        std::lock_guard<std::mutex> lock(second.mutex);
        EXPECT_TRUE(second.single.empty());
        EXPECT_TRUE(second.completed.empty());
    }
    firstMayEnd.Open();
    // The flag is raised before the second results are stored, so the loop also waits for
    // IsLoading to turn false before the lists are read unlocked.
    while (!second.reachedFinal || loader.IsLoading())
        std::this_thread::yield();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first final", "second final"}));
    EXPECT_EQ(first.indices, (std::vector<int64_t>{0}));
    EXPECT_EQ(second.indices, (std::vector<int64_t>{0, 1}));
    ASSERT_EQ(second.finals.size(), 1u);
    ASSERT_EQ(second.finals[0].size(), 2u);
    EXPECT_EQ(second.finals[0][0].video->GetInfo()->GetFrameRateNum(), 50);
}

TEST_F(MultipleVideoLoaderTest, DestructionWaitsForAnAsynchronousLoad)
{
    // On the heap, so that another thread can run the destructor while this one controls the gate.
    auto* loader = new revidovuz::MultipleVideoLoader;
    RecordingDelegate::Log log;
    velmoratest::Gate mayEnd;
    RecordingDelegate delegate(loader, "load");
    delegate.log = &log;
    delegate.hold = &mayEnd;
    loader->LoadAsync(ParamsFor({"h264.mp4"}), &delegate);
    std::thread destroyer([&] {
        delete loader;
        log.Add("destroyed");
    });
    while (!delegate.reachedFinal)
        std::this_thread::yield();
    mayEnd.Open();
    destroyer.join();
    // A destructor that did not wait could log its line while the clip is still loading, ahead of
    // the final call.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"load final", "destroyed"}));
}

} // namespace
