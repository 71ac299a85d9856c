/*
 * Exercises the outcomes and the threading of the loader and the opener: unusable streams, tables
 * of the wrong size, the status that is kept, and loads that overlap or are still running at
 * destruction. Where status or timing must be controlled, a factory given to the constructor
 * supplies a scripted opening in place of the real engine, and its hook can block on a gate. The
 * threaded tests wait on an atomic before they open the gate, and join before they read results.
 * Order is judged from a single list of events.
 */
#include "video/processing/loading/VideoLoader.h"

#include "tests/support/Gate.h"
#include "tests/video/processing/loading/LoadingFixtures.h"
#include "tests/video/processing/loading/RecordingLoaderDelegate.h"
#include "video/converter/VideoFrameConverter.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using loadingfixtures::OpenFile;
using loadingfixtures::Path;
using loadingfixtures::ScriptedOpening;
using loadingfixtures::ValidInfo;
using RecordingDelegate = loadingfixtures::RecordingLoaderDelegate;

class VideoLoaderTest : public ::testing::Test
{
protected:
    static revidovuz::VideoLoadingParams ParamsFor(const std::string& path, const std::string& tables = Tables())
    {
        return {OpenFile(path), tables, nullptr};
    }
    static std::string Tables() { return loadingfixtures::TablesFolder(); }
};

TEST_F(VideoLoaderTest, AMissingOrClosedStreamGivesNoVideoAndStatusTwo)
{
    std::shared_ptr<vstreams::IStream> closed = OpenFile(Path("h264.mp4"));
    closed->Close();
    // The closed stream is a valid pointer in an unusable state, the other is null; both have to
    // end in the same result.
    for (const std::shared_ptr<vstreams::IStream>& stream : {closed, std::shared_ptr<vstreams::IStream>()}) {
        RecordingDelegate delegate;
        revidovuz::VideoLoader loader(&delegate);
        const revidovuz::VideoLoadingResult result = loader.Load({stream, Tables(), nullptr});
        EXPECT_FALSE(result.video);
        EXPECT_FALSE(result.converter);
        EXPECT_EQ(result.error, revidovuz::LoadingNotOpened);
        // The failure reaches the delegate as well, and just once.
        ASSERT_EQ(delegate.results.size(), 1u);
        EXPECT_EQ(delegate.results[0].error, revidovuz::LoadingNotOpened);
    }
}

TEST_F(VideoLoaderTest, WithoutATablesFolderTheVideoComesWithoutAConverter)
{
    // The delegate may be null; the outcome is then known from the returned result alone.
    revidovuz::VideoLoader loader(nullptr);
    const revidovuz::VideoLoadingResult result = loader.Load(ParamsFor(Path("h264.mp4"), ""));
    EXPECT_TRUE(result.video);
    EXPECT_FALSE(result.converter);
    EXPECT_EQ(result.error, revidovuz::LoadingOpened);
    // An opened status is not enough: Succeeded is false here because the converter is absent,
    // although the video is there.
    EXPECT_FALSE(result.Succeeded());
}

TEST_F(VideoLoaderTest, OnlyAWholeTableMakesAConverter)
{
    const vvideo::SharedVideoInfo info = ValidInfo();
    EXPECT_FALSE(revidovuz::MakeConverterForTable(info, nullptr));
    // Sizes just under and just over the full one are refused along with the empty one, so a table
    // that was cut short or has bytes to spare never reaches a converter.
    for (size_t size : {size_t(0), size_t(50331648 - 3), size_t(50331648 + 3)}) {
        auto table = std::make_shared<vexaprocess::LUTWrap>(vexaprocess::LUTWrap{std::vector<uint8_t>(size, 7)});
        EXPECT_FALSE(revidovuz::MakeConverterForTable(info, table)) << size;
    }
    auto whole = std::make_shared<vexaprocess::LUTWrap>(vexaprocess::LUTWrap{std::vector<uint8_t>(50331648, 7)});
    const auto kept = whole; // held elsewhere too: the table must stay whole
    const vvideo::SharedVideoFrameConverter converter = revidovuz::MakeConverterForTable(info, whole);
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->GetLutSize(), 50331648u);
    // The bytes must not be moved out of a table that others hold: kept still sees the full size
    // after the converter was made.
    EXPECT_EQ(kept->data.size(), 50331648u);
}

TEST_F(VideoLoaderTest, TheStatusIsTheOneTheEngineReportedLast)
{
    struct Case
    {
        const char* what;
        int status;
        vvideo::SharedVideoInfo info;
        bool video;
        int expected;
    };
    auto invalid = ValidInfo();
    // A duration of 0 is enough to make the info invalid. The status stays at opened while no
    // video is returned, so callers have to test the video and not just the error.
    invalid->durationUs = 0;
    const Case cases[] = {
        {"HEVC without a decoder", revidovuz::LoadingHevcError, ValidInfo(), false, revidovuz::LoadingHevcError},
        {"opened but not valid", revidovuz::LoadingOpened, invalid, false, revidovuz::LoadingOpened},
        {"opened", revidovuz::LoadingOpened, ValidInfo(), true, revidovuz::LoadingOpened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDelegate delegate;
        // The lambda refers to c, which is sound because the loader goes out of scope within the
        // same pass of the loop.
        revidovuz::VideoLoader loader(&delegate, [&c] { return std::make_shared<ScriptedOpening>(c.status, c.info); });
        const revidovuz::VideoLoadingResult result = loader.Load({nullptr, "", nullptr});
        EXPECT_EQ(bool(result.video), c.video);
        EXPECT_FALSE(result.converter);
        EXPECT_EQ(result.error, c.expected);
        ASSERT_EQ(delegate.progress.size(), 1u);
        // Opening takes nine tenths of the bar, so the engine's 0.5 is passed on as 0.5 * 0.9 =
        // 0.45.
        EXPECT_DOUBLE_EQ(delegate.progress[0], 0.45) << "the engine's 0.5 of the opening";
    }
}

TEST_F(VideoLoaderTest, LoadsFromTwoThreadsRunOneAfterTheOther)
{
    velmoratest::Gate firstMayEnd;
    std::atomic<int> made{0};
    std::atomic<bool> secondCalling{false};
    RecordingDelegate delegate;
    // The number is taken when the opening is made: 0 for the first load and 1 for the second. It
    // goes into both the event and the frame count, 10 + n, so each result can be traced back to
    // its opening.
    revidovuz::VideoLoader loader(&delegate, [&] {
        const int n = made++;
        return std::make_shared<ScriptedOpening>(0, ValidInfo(10 + n), [&delegate, &firstMayEnd, n] {
            delegate.Note("open " + std::to_string(n));
            // Just the first opening is held at the gate; the second runs through as soon as it
            // gets its turn.
            if (n == 0)
                firstMayEnd.Pass();
        });
    });
    // Each is written by one thread and read after both joins, so no lock is needed.
    revidovuz::VideoLoadingResult first;
    revidovuz::VideoLoadingResult second;
    std::thread a([&] { first = loader.Load({nullptr, "", nullptr}); });
    // Waits until the first load has made its opening. Starting the second thread earlier could
    // let it take number 0, and the expected frame counts would be swapped.
    while (made == 0)
        std::this_thread::yield();
    std::thread b([&] {
        // Set before the call, because that call is to block until the first load ends. Set
        // afterwards, the flag would stay false while the gate is shut, and the loop below would
        // never end.
        secondCalling = true;
        second = loader.Load({nullptr, "", nullptr});
    });
    while (!secondCalling)
        std::this_thread::yield();
    firstMayEnd.Open();
    a.join();
    b.join();
    // Each opening is followed by its own completion. With overlapping loads, "open 1" could
    // appear before the first "complete".
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"open 0", "complete", "open 1", "complete"}));
    ASSERT_TRUE(first.video && second.video);
    EXPECT_EQ(first.video->GetInfo()->GetFrameCount(), 10);
    EXPECT_EQ(second.video->GetInfo()->GetFrameCount(), 11);
}

TEST_F(VideoLoaderTest, DestructionWaitsForAnAsynchronousLoad)
{
    velmoratest::Gate loadMayEnd;
    std::atomic<bool> opening{false};
    RecordingDelegate delegate;
    // Held by a raw pointer so that another thread can start the destruction at a chosen moment,
    // while the load is still going on.
    auto* loader = new revidovuz::VideoLoader(&delegate, [&] {
        return std::make_shared<ScriptedOpening>(0, ValidInfo(), [&] {
            opening = true;
            loadMayEnd.Pass();
        });
    });
    loader->LoadAsync({nullptr, "", nullptr});
    // The load has to be inside its opening before the loader is deleted, or the destructor might
    // find nothing to wait for.
    while (!opening)
        std::this_thread::yield();
    std::thread destroyer([&] {
        delete loader;
        delegate.Note("destroyed");
    });
    loadMayEnd.Open();
    destroyer.join();
    // The destructor returns after the running load has reported. The other order would mean that
    // the delegate is called on behalf of a loader that is already gone.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"complete", "destroyed"}));
}

TEST(VideoOpener, AnAsynchronousOpenReportsToTheDelegateAndIsWaitedFor)
{
    struct Delegate : revidovuz::IVideoOpenerDelegate
    {
        void OnOpeningProgress(double fraction) override { Note("progress " + std::to_string(fraction)); }
        void OnOpeningStatus(int status) override { Note("status " + std::to_string(status)); }
        void Note(const std::string& event)
        {
            // Reports from the asynchronous open and the note from the destroying thread go into
            // the same list, so each push takes the lock. The test reads the list after the join.
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(event);
        }
        std::mutex mutex;
        std::vector<std::string> events;
    } delegate;
    velmoratest::Gate mayOpen;
    std::atomic<bool> opening{false};
    auto* opener = new revidovuz::VideoOpener(&delegate, [&] {
        return std::make_shared<ScriptedOpening>(revidovuz::LoadingHevcError, ValidInfo(), [&] {
            opening = true;
            mayOpen.Pass();
        });
    });
    opener->OpenAsync(nullptr, nullptr);
    while (!opening)
        std::this_thread::yield();
    std::thread destroyer([&] {
        delete opener;
        delegate.Note("destroyed");
    });
    mayOpen.Open();
    destroyer.join();
    // std::to_string prints six decimals, hence 0.500000. The opener passes the engine's fraction
    // on unscaled, where the loader reports 0.45 for the same step. Status 1 is the
    // LoadingHevcError given to the scripted opening.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"progress 0.500000", "status 1", "destroyed"}));
}

} // namespace
