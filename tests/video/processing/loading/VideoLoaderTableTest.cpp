/*
 * Loads real clips through the loader and checks the colour table that comes with each result, as
 * well as the progress reported on the way. The fixture works out the table's file name from the
 * colour description of the loaded video, which lets the tests compare the converter's bytes with
 * those on disk. A recording delegate collects results and progress values, and these are compared
 * with what Load returned.
 */
#include "video/processing/loading/VideoLoader.h"

#include "imageprocessing/lut/LUTFile.h"
#include "tests/support/TempDir.h"
#include "tests/video/processing/loading/LoadingFixtures.h"
#include "tests/video/processing/loading/RecordingLoaderDelegate.h"
#include "video/converter/VideoFrameConverter.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

using loadingfixtures::OpenFile;
using loadingfixtures::Path;
using RecordingDelegate = loadingfixtures::RecordingLoaderDelegate;

class VideoLoaderTableTest : public ::testing::Test
{
protected:
    // The folder can be given, so that a test can start from one without any table; otherwise the
    // shared folder of the fixtures is used.
    static revidovuz::VideoLoadingParams ParamsFor(const std::string& path, const std::string& tables = Tables())
    {
        return {OpenFile(path), tables, nullptr};
    }
    static std::string Tables() { return loadingfixtures::TablesFolder(); }

    // The bytes of the table file the generator keeps for the video.
    static std::vector<uint8_t> TableFileOf(const vvideo::IVideoInfo& info, const std::string& folder)
    {
        // The name depends on the four colour properties and the folder, so videos with the same
        // colour description in one folder share a table file. These fields have to agree with the
        // ones the loader used, or another file would be read.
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

TEST_F(VideoLoaderTableTest, ClipsLoadWithTheConverterOfTheirTableOrFailWithStatusTwo)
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
        // Needed before the calls to back(), which have no defined result on an empty vector.
        ASSERT_FALSE(delegate.results.empty());
        EXPECT_EQ(delegate.results.back().video, result.video) << "the delegate gets the returned result";
        EXPECT_EQ(delegate.results.back().converter, result.converter);
        // A clip that fails is still reported to the delegate, so the comparisons above hold for
        // it too; what follows needs a video and would read through null.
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
        // Both sizes are pinned down first, because memcmp reads table.size() bytes from each
        // buffer.
        ASSERT_EQ(table.size(), 50331648u);
        ASSERT_EQ(result.converter->GetLutSize(), 50331648u);
        EXPECT_EQ(std::memcmp(result.converter->GetLutData(), table.data(), table.size()), 0);
    }
    // One result for each load, failures included, and none reported twice.
    EXPECT_EQ(delegate.results.size(), std::size(cases));
}

TEST_F(VideoLoaderTableTest, ProgressFillsNineTenthsOpeningAndTheRestForTheTable)
{
    // The order of the passes matters: the first leaves the table file that the second one reads.
    // The folder is static for that reason, as a plain local would be a new folder in each pass
    // and the table would be generated twice.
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
        // The bar has to end on exactly 1.0 in both passes, whichever way the table was obtained.
        EXPECT_DOUBLE_EQ(progress.back(), 1.0);
        bool tableStarted = false;
        size_t tableSteps = 0;
        for (size_t i = 0; i < progress.size(); ++i) {
            if (i > 0) {
                EXPECT_GE(progress[i], progress[i - 1]) << i;
            }
            // The margin keeps a 0.9 that was rounded slightly upwards on the opening side;
            // without it that value could be counted as a table step.
            if (progress[i] > 0.9 + 1e-9) {
                tableStarted = true;
                ++tableSteps;
            }
            if (!tableStarted) {
                EXPECT_LE(progress[i], 0.9 + 1e-9) << i;
            }
        }
        // Searched with a tolerance, since the value may come from a multiplication and need not
        // equal the literal 0.9 to the last bit.
        EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                                [](double p) { return std::abs(p - 0.9) < 1e-9; }))
            << "opening ends at 0.9";
        // tableSteps counts the values above 0.9. Generating reports many of them on the way to
        // 1.0, while reading the file makes a single jump from 0.9 to 1.0.
        if (generated) {
            EXPECT_GT(tableSteps, 100u) << "one step per plane of the table";
        } else {
            EXPECT_EQ(tableSteps, 1u) << "a table read from its file completes the bar at once";
        }
    }
}

} // namespace
