#include "video/processing/loading/VideoLoader.h"

#include "imageprocessing/lut/LUTFile.h"
#include "tests/support/Gate.h"
#include "tests/support/TempDir.h"
#include "tests/video/processing/loading/LoadingFixtures.h"
#include "video/converter/VideoFrameConverter.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using loadingfixtures::OpenFile;
using loadingfixtures::Path;
using loadingfixtures::ScriptedOpening;
using loadingfixtures::ValidInfo;

// Everything a loader tells its delegate, from whichever thread.
class RecordingDelegate : public revidovuz::IVideoLoaderDelegate
{
public:
    void OnVideoLoadingProgress(double fraction) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        progress.push_back(fraction);
    }
    void OnVideoLoadingComplete(const revidovuz::VideoLoadingResult& result) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(result);
        events.push_back("complete");
    }
    void Note(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }

    std::mutex mutex;
    std::vector<double> progress;
    std::vector<revidovuz::VideoLoadingResult> results;
    std::vector<std::string> events;
};

class VideoLoaderTest : public ::testing::Test
{
protected:
    static revidovuz::VideoLoadingParams ParamsFor(const std::string& path, const std::string& tables = Tables())
    {
        return {OpenFile(path), tables, nullptr};
    }
    static std::string Tables() { return loadingfixtures::TablesFolder(); }

    // The bytes of the table file the generator keeps for the video.
    static std::vector<uint8_t> TableFileOf(const vvideo::IVideoInfo& info, const std::string& folder)
    {
        const vvideo::ColorDescription colour = info.GetColorDescription();
        revidovuz::LUTGenerationParams params;
        params.primaries = colour.primaries;
        params.transfer = colour.transfer;
        params.matrix = colour.matrix;
        params.range = colour.range;
        params.folder = folder;
        return vexaprocess::ReadLUTFile(vexaprocess::LUTFileName(params, false));
    }

};

TEST_F(VideoLoaderTest, ClipsLoadWithTheConverterOfTheirTableOrFailWithStatusTwo)
{
    struct Case
    {
        const char* name;
        bool loads;
        int codec;
    };
    const Case cases[] = {
        {"h264.mp4", true, vvideo::CodecKind::H264},  {"clip.mov", true, vvideo::CodecKind::H264},
        {"hevc.mp4", true, vvideo::CodecKind::Hevc},  {"mpeg2.mxf", true, vvideo::CodecKind::Other},
        {"truncated.mp4", false, 0},                  {"text.mp4", false, 0},
    };
    RecordingDelegate delegate;
    revidovuz::VideoLoader loader(&delegate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const revidovuz::VideoLoadingResult result = loader.Load(ParamsFor(Path(c.name)));
        ASSERT_FALSE(delegate.results.empty());
        EXPECT_EQ(delegate.results.back().video, result.video) << "the delegate gets the returned result";
        EXPECT_EQ(delegate.results.back().converter, result.converter);
        if (!c.loads) {
            EXPECT_FALSE(result.video);
            EXPECT_FALSE(result.converter);
            EXPECT_EQ(result.error, revidovuz::LoadingNotOpened);
            continue;
        }
        ASSERT_TRUE(result.video && result.converter);
        EXPECT_EQ(result.error, revidovuz::LoadingOpened);
        EXPECT_TRUE(result.Succeeded());
        const vvideo::SharedVideoInfo info = result.video->GetInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetCodec(), c.codec);
        // The converter decodes with exactly the table the generator keeps.
        const std::vector<uint8_t> table = TableFileOf(*info, Tables());
        ASSERT_EQ(table.size(), 50331648u);
        ASSERT_EQ(result.converter->GetLutSize(), 50331648u);
        EXPECT_EQ(std::memcmp(result.converter->GetLutData(), table.data(), table.size()), 0);
    }
    EXPECT_EQ(delegate.results.size(), std::size(cases));
}

TEST_F(VideoLoaderTest, AMissingOrClosedStreamGivesNoVideoAndStatusTwo)
{
    std::shared_ptr<vstreams::IStream> closed = OpenFile(Path("h264.mp4"));
    closed->Close();
    for (const std::shared_ptr<vstreams::IStream>& stream : {closed, std::shared_ptr<vstreams::IStream>()}) {
        RecordingDelegate delegate;
        revidovuz::VideoLoader loader(&delegate);
        const revidovuz::VideoLoadingResult result = loader.Load({stream, Tables(), nullptr});
        EXPECT_FALSE(result.video);
        EXPECT_FALSE(result.converter);
        EXPECT_EQ(result.error, revidovuz::LoadingNotOpened);
        ASSERT_EQ(delegate.results.size(), 1u);
        EXPECT_EQ(delegate.results[0].error, revidovuz::LoadingNotOpened);
    }
}

TEST_F(VideoLoaderTest, WithoutATablesFolderTheVideoComesWithoutAConverter)
{
    revidovuz::VideoLoader loader(nullptr);
    const revidovuz::VideoLoadingResult result = loader.Load(ParamsFor(Path("h264.mp4"), ""));
    EXPECT_TRUE(result.video);
    EXPECT_FALSE(result.converter);
    EXPECT_EQ(result.error, revidovuz::LoadingOpened);
    EXPECT_FALSE(result.Succeeded());
}

TEST_F(VideoLoaderTest, OnlyAWholeTableMakesAConverter)
{
    const vvideo::SharedVideoInfo info = ValidInfo();
    EXPECT_FALSE(revidovuz::MakeConverterForTable(info, nullptr));
    for (size_t size : {size_t(0), size_t(50331648 - 3), size_t(50331648 + 3)}) {
        auto table = std::make_shared<vexaprocess::LUTWrap>(vexaprocess::LUTWrap{std::vector<uint8_t>(size, 7)});
        EXPECT_FALSE(revidovuz::MakeConverterForTable(info, table)) << size;
    }
    auto whole = std::make_shared<vexaprocess::LUTWrap>(vexaprocess::LUTWrap{std::vector<uint8_t>(50331648, 7)});
    const auto kept = whole; // held elsewhere too: the table must stay whole
    const vvideo::SharedVideoFrameConverter converter = revidovuz::MakeConverterForTable(info, whole);
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->GetLutSize(), 50331648u);
    EXPECT_EQ(kept->data.size(), 50331648u);
}

TEST_F(VideoLoaderTest, ProgressFillsNineTenthsOpeningAndTheRestForTheTable)
{
    for (const bool generated : {true, false}) {
        SCOPED_TRACE(generated ? "table generated" : "table read from its file");
        // A fresh folder has the table generated; the second pass reads it.
        static velmoratest::TempDir fresh;
        RecordingDelegate delegate;
        revidovuz::VideoLoader loader(&delegate);
        const revidovuz::VideoLoadingResult result = loader.Load(ParamsFor(Path("h264.mp4"), fresh.Path()));
        ASSERT_TRUE(result.Succeeded());
        const std::vector<double>& progress = delegate.progress;
        ASSERT_GE(progress.size(), 2u);
        EXPECT_GE(progress.front(), 0.0);
        EXPECT_DOUBLE_EQ(progress.back(), 1.0);
        bool tableStarted = false;
        size_t tableSteps = 0;
        for (size_t i = 0; i < progress.size(); ++i) {
            if (i > 0) {
                EXPECT_GE(progress[i], progress[i - 1]) << i;
            }
            if (progress[i] > 0.9 + 1e-9) {
                tableStarted = true;
                ++tableSteps;
            }
            if (!tableStarted) {
                EXPECT_LE(progress[i], 0.9 + 1e-9) << i;
            }
        }
        EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                                [](double p) { return std::abs(p - 0.9) < 1e-9; }))
            << "opening ends at 0.9";
        if (generated) {
            EXPECT_GT(tableSteps, 100u) << "one step per plane of the table";
        } else {
            EXPECT_EQ(tableSteps, 1u) << "a table read from its file completes the bar at once";
        }
    }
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
    invalid->durationUs = 0;
    const Case cases[] = {
        {"HEVC without a decoder", revidovuz::LoadingHevcError, ValidInfo(), false, revidovuz::LoadingHevcError},
        {"opened but not valid", revidovuz::LoadingOpened, invalid, false, revidovuz::LoadingOpened},
        {"opened", revidovuz::LoadingOpened, ValidInfo(), true, revidovuz::LoadingOpened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDelegate delegate;
        revidovuz::VideoLoader loader(&delegate, [&c] { return std::make_shared<ScriptedOpening>(c.status, c.info); });
        const revidovuz::VideoLoadingResult result = loader.Load({nullptr, "", nullptr});
        EXPECT_EQ(bool(result.video), c.video);
        EXPECT_FALSE(result.converter);
        EXPECT_EQ(result.error, c.expected);
        ASSERT_EQ(delegate.progress.size(), 1u);
        EXPECT_DOUBLE_EQ(delegate.progress[0], 0.45) << "the engine's 0.5 of the opening";
    }
}

TEST_F(VideoLoaderTest, LoadsFromTwoThreadsRunOneAfterTheOther)
{
    velmoratest::Gate firstMayEnd;
    std::atomic<int> made{0};
    std::atomic<bool> secondCalling{false};
    RecordingDelegate delegate;
    revidovuz::VideoLoader loader(&delegate, [&] {
        const int n = made++;
        return std::make_shared<ScriptedOpening>(0, ValidInfo(10 + n), [&delegate, &firstMayEnd, n] {
            delegate.Note("open " + std::to_string(n));
            if (n == 0)
                firstMayEnd.Pass();
        });
    });
    revidovuz::VideoLoadingResult first;
    revidovuz::VideoLoadingResult second;
    std::thread a([&] { first = loader.Load({nullptr, "", nullptr}); });
    while (made == 0)
        std::this_thread::yield();
    std::thread b([&] {
        secondCalling = true;
        second = loader.Load({nullptr, "", nullptr});
    });
    while (!secondCalling)
        std::this_thread::yield();
    firstMayEnd.Open();
    a.join();
    b.join();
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
    auto* loader = new revidovuz::VideoLoader(&delegate, [&] {
        return std::make_shared<ScriptedOpening>(0, ValidInfo(), [&] {
            opening = true;
            loadMayEnd.Pass();
        });
    });
    loader->LoadAsync({nullptr, "", nullptr});
    while (!opening)
        std::this_thread::yield();
    std::thread destroyer([&] {
        delete loader;
        delegate.Note("destroyed");
    });
    loadMayEnd.Open();
    destroyer.join();
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"complete", "destroyed"}));
}

} // namespace
