/*
 * Runs the depth filters and the mirroring of RecVideo on tiny videos whose results can be worked
 * out by hand or compared with a second run. The checks common to the four filters go through one
 * table of callables, and the remaining tests look at one operation's samples at a time. Filters
 * rewrite the video in place, so a test copies the frames first or builds two equal videos. The
 * log and the progress reports are shared by the whole process and have to be cleared before the
 * call whose messages are checked.
 */
#include "FiltersTestSupport.h"

#include "tests/Sources/Device/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace filtertest;
using recordertest::Part;
using recordertest::SampleAt;

namespace {

// One filter with its own settings already bound, so that only the first and last frame, both
// inclusive, are left to pass. name is what the refusal message in the log must contain, and label
// is the text its progress report must carry.
struct NamedFilter
{
    const char* name;
    const char* label;
    std::function<bool(RecVideo&, int, int)> run;
};

// The table is built once, on first use. A new entry must really change a frame of VariedVideo
// with its settings, because the one-frame test expects the filtered frame to differ.
const std::vector<NamedFilter>& Filters()
{
    static const std::vector<NamedFilter> filters = {
        {"Bilateral Filter", "Bilateral Filter", [](RecVideo& v, int f, int l) { return v.BilateralFilter(1, f, l); }},
        {"Median Depth Time Filter", "Median Depth Time Filter",
         [](RecVideo& v, int f, int l) { return v.TemporalMedianFilter(3, f, l); }},
        {"Median Depth Spatial Filter", "Median Depth Spatial Filter",
         [](RecVideo& v, int f, int l) { return v.SpatialMedianFilter(1, f, l); }},
        {"Outline Filter", "Outline Filter",
         [](RecVideo& v, int f, int l) { return v.OutlineDepthFilter(1, 1.1f, f, l); }},
    };
    return filters;
}

// Frames of a w x h grid whose samples differ from frame to frame and pixel
// to pixel, with a grey colour part on the same grid.
RecVideo VariedVideo(int timelines, int frames, int w, int h)
{
    // Indexed by timeline, frame and pixel, as DepthVideo takes it. Samples lie in 1000..1499:
    // pixel 2 of frame 1 in timeline 0 is 1000 + (74 + 101) % 500 = 1175. Nothing is random, so
    // two calls with the same arguments give equal videos.
    std::vector<std::vector<std::vector<std::uint16_t>>> samples(static_cast<std::size_t>(timelines));
    for (int t = 0; t < timelines; ++t)
        for (int f = 0; f < frames; ++f) {
            std::vector<std::uint16_t> frame(static_cast<std::size_t>(w * h));
            for (int i = 0; i < w * h; ++i)
                frame[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(1000 + (i * 37 + f * 101 + t * 7) % 500);
            samples[static_cast<std::size_t>(t)].push_back(frame);
        }
    RecVideo video = DepthVideo(samples, w, h);
    for (RecTimeline& timeline : video.mTimeLines)
        for (auto& set : timeline.mFrameSets) {
            // i / 3 is the pixel index, so the three bytes of a pixel are equal: pixel 2 gets 60 +
            // 26 = 86. The bilateral filter needs this part, as it leaves frames without colour
            // alone.
            std::vector<std::uint8_t> grey(static_cast<std::size_t>(w * h * 3));
            for (std::size_t i = 0; i < grey.size(); ++i)
                grey[i] = static_cast<std::uint8_t>(60 + (i / 3 * 13) % 40);
            set->color = Part("C", w, h, RecFrameInfo::Rgb24, grey);
        }
    return video;
}

// Copies the samples out, so the result still holds the old values after a filter has rewritten
// the video.
std::vector<std::vector<std::uint16_t>> AllFrames(const RecVideo& video, int timeline)
{
    std::vector<std::vector<std::uint16_t>> out;
    for (int f = 0; f < video.GetTimeline(timeline).FrameSetCount(); ++f)
        out.push_back(Samples(video, timeline, f));
    return out;
}

} // namespace

TEST(DepthVideoFilters, RangesAreCheckedAndNothingChangesOnRefusal)
{
    velmoratest::ConfigFolder config("");
    auto& log = velmoratest::LogLines::Instance();
    const struct
    {
        // With timelines of 5 and 4 frames, the last valid index is 3. The ranges are a negative
        // start, an end only the longer timeline has, a reversed pair, and a single frame that is
        // missing from the shorter timeline.
        int first, last;
    } bad[] = {{-1, 2}, {0, 4}, {3, 2}, {4, 4}};
    for (const NamedFilter& filter : Filters()) {
        for (const auto& range : bad) {
            // The smallest timeline has 4 frames.
            RecVideo video = VariedVideo(2, 5, 5, 4);
            // Shortens the second timeline only, so a filter that checked just the first would
            // accept 0..4.
            video.GetTimeline(1).mFrameSets.pop_back();
            const auto before = AllFrames(video, 0);
            // Without this, the message left by an earlier range would satisfy the check below.
            log.Clear();
            EXPECT_FALSE(filter.run(video, range.first, range.last)) << filter.name << range.first << range.last;
            EXPECT_TRUE(log.Contains(QStringLiteral("Invalid Parameters for ") + QString::fromUtf8(filter.name)))
                << filter.name;
            EXPECT_EQ(AllFrames(video, 0), before);
        }
        // With no timelines at all, even the range 0..0 is refused, and with a different message.
        RecVideo empty;
        log.Clear();
        EXPECT_FALSE(filter.run(empty, 0, 0));
        EXPECT_TRUE(log.Contains(QStringLiteral("Couldn't find video data"))) << filter.name;
    }
}

TEST(DepthVideoFilters, OneFrameRangeFiltersThatFrameWithNotANumberProgress)
{
    velmoratest::ConfigFolder config("");
    auto& progress = ProgressReports::Instance();
    for (const NamedFilter& filter : Filters()) {
        RecVideo video = VariedVideo(1, 3, 6, 5);
        const auto before = AllFrames(video, 0);
        progress.Clear();
        ASSERT_TRUE(filter.run(video, 1, 1)) << filter.name;
        const auto after = AllFrames(video, 0);
        // The temporal median reads frames 0 and 2 for its window, yet only the frame in the range
        // may be written.
        EXPECT_EQ(after[0], before[0]) << filter.name;
        EXPECT_EQ(after[2], before[2]) << filter.name;
        EXPECT_NE(after[1], before[1]) << filter.name;
        const auto reports = progress.Taken();
        ASSERT_EQ(reports.size(), 1u) << filter.name;
        // NaN is unequal to everything, itself included, so it takes isnan and not a comparison.
        EXPECT_TRUE(std::isnan(reports[0].fraction));
        EXPECT_EQ(reports[0].label, filter.label);
    }
}

TEST(DepthVideoFilters, SplitRangesGiveTheFrameByFrameResultForSpatialFilters)
{
    velmoratest::ConfigFolder config("");
    // 5 frames run as one task per timeline, 6 as two.
    for (int frames : {5, 6}) {
        for (int filter = 0; filter < 2; ++filter) {
            // Two equal videos: one is filtered in a single call, the other by one call per frame.
            // The temporal median is left out because it reads neighbouring frames, which earlier
            // calls would already have rewritten.
            RecVideo whole = VariedVideo(3, frames, 9, 7);
            RecVideo oneByOne = VariedVideo(3, frames, 9, 7);
            const auto run = [filter](RecVideo& video, int first, int last) {
                return filter == 0 ? video.BilateralFilter(2, first, last) : video.SpatialMedianFilter(1, first, last);
            };
            ASSERT_TRUE(run(whole, 0, frames - 1));
            for (int f = 0; f < frames; ++f)
                ASSERT_TRUE(run(oneByOne, f, f));
            for (int t = 0; t < 3; ++t)
                EXPECT_EQ(AllFrames(whole, t), AllFrames(oneByOne, t)) << frames << " frames, filter " << filter;
        }
    }
}

TEST(DepthVideoFilters, TemporalMedianRewritesInPlaceAndSplitHalvesReadTheFramesAsTheyWere)
{
    // Window 2 takes the offsets -1..1. One pixel per frame.
    const auto single = [](std::vector<std::uint16_t> values) {
        std::vector<std::vector<std::uint16_t>> frames;
        for (std::uint16_t v : values)
            frames.push_back({v});
        return frames;
    };
    const struct
    {
        // In the first row frame 2 becomes the middle of 20, 90, 30, which is 30, and frame 3 the
        // middle of 30, 30, 40, again 30. In the second row frame 3 takes the middle of 90, 30,
        // 40, which is 40. That one sample shows which version of frame 2 was read.
        std::vector<std::uint16_t> input;
        std::vector<std::uint16_t> expected;
    } cases[] = {
        // One task: frame 3 sees the filtered frame 2 (30).
        {{10, 20, 90, 30, 40}, {10, 20, 30, 30, 40}},
        // Two tasks split at frame 2: the second half reads frame 2 as
        // recorded (90), the first half frame 3 as recorded (30).
        {{10, 20, 90, 30, 40, 50}, {10, 20, 30, 40, 40, 50}},
    };
    for (const auto& c : cases) {
        // Several timelines run their tasks together; every run gives the
        // same frames.
        for (int run = 0; run < 20; ++run) {
            // Four equal timelines must all give the same result, whatever order their tasks run
            // in.
            RecVideo video = DepthVideo({single(c.input), single(c.input), single(c.input), single(c.input)}, 1, 1);
            ASSERT_TRUE(video.TemporalMedianFilter(2, 0, static_cast<int>(c.input.size()) - 1));
            for (int t = 0; t < 4; ++t)
                for (std::size_t f = 0; f < c.input.size(); ++f)
                    ASSERT_EQ(Samples(video, t, static_cast<int>(f))[0], c.expected[f])
                        << "run " << run << " timeline " << t << " frame " << f;
        }
    }
}

TEST(DepthVideoFilters, TemporalWindowClampsAtTheEndsAndEvenWindowsActOdd)
{
    // Frame 0 with window 5 takes frames 0, 0, 0, 1, 2: 100 wins over 5, 6.
    for (int window : {4, 5}) {
        // The second pixel takes 7, 7, 7, 0, 0 and stays 7. Window 4 must reach two frames to
        // either side, just as 5 does.
        RecVideo video = DepthVideo({{{100, 7}, {5, 0}, {6, 0}, {1, 0}}}, 2, 1);
        ASSERT_TRUE(video.TemporalMedianFilter(window, 0, 0));
        EXPECT_EQ(Samples(video, 0, 0), (std::vector<std::uint16_t>{100, 7})) << window;
    }
    RecVideo four = VariedVideo(2, 12, 4, 3), five = VariedVideo(2, 12, 4, 3);
    ASSERT_TRUE(four.TemporalMedianFilter(4, 0, 11));
    ASSERT_TRUE(five.TemporalMedianFilter(5, 0, 11));
    EXPECT_EQ(AllFrames(four, 1), AllFrames(five, 1));
    // Frames without depth are left out of the window and not filtered.
    RecVideo gap = DepthVideo({{{10}, {50}, {20}}}, 1, 1);
    // The frame set stays in the timeline and only its depth goes. The call must still succeed and
    // must not make up depth for it.
    gap.GetTimeline(0).GetFrameSet(1)->depth.Clear();
    ASSERT_TRUE(gap.TemporalMedianFilter(3, 0, 2));
    EXPECT_EQ(Samples(gap, 0, 0)[0], 10);
    EXPECT_FALSE(gap.GetFrameSet(0, 1)->depth.HasData());
}

TEST(DepthVideoFilters, SpatialMedianKeepsZerosInTheWindowAndClearsTheBorder)
{
    RecVideo video = DepthVideo({{{1, 2, 3, 4, 5, 0, 0, 8, 9, 10, 11, 12}}}, 4, 3);
    ASSERT_TRUE(video.SpatialMedianFilter(1, 0, 0));
    // The two inner pixels see 0, 0, 1, 2, 3, 5, 9, 10, 11 with middle 3, and 0, 0, 2, 3, 4, 8,
    // 10, 11, 12 with middle 4. Leaving the zeros out would turn the first into 5.
    EXPECT_EQ(Samples(video, 0, 0), (std::vector<std::uint16_t>{0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0}));
}

TEST(DepthVideoFilters, BilateralKeepsBlackAndBorderPixelsAndStopsAtColourEdges)
{
    // 6 x 5 depth: a 2000 spike at (2, 2) on 1000; colour grey 100 but
    // black at (1, 1), and bright 250 with depth 3000 in column 5.
    const int w = 6, h = 5;
    std::vector<std::uint16_t> depth(w * h, 1000);
    std::vector<std::uint8_t> colour(w * h * 3, 100);
    depth[2 * w + 2] = 2000;
    for (int c = 0; c < 3; ++c)
        colour[(1 * w + 1) * 3 + c] = 0;
    for (int y = 0; y < h; ++y) {
        // The bright, deep strip is x = 4, the fifth column; x = 5 keeps depth 1000 and grey 100.
        depth[y * w + 4] = 3000;
        for (int c = 0; c < 3; ++c)
            colour[(y * w + 4) * 3 + c] = 250;
    }
    RecVideo video = DepthVideo({{depth}}, w, h);
    video.GetTimeline(0).GetFrameSet(0)->color = Part("C", w, h, RecFrameInfo::Rgb24, colour);
    ASSERT_TRUE(video.BilateralFilter(1, 0, 0));
    const auto out = Samples(video, 0, 0);
    EXPECT_EQ(out[1 * w + 1], 1000); // black, beside the spike
    for (int x = 0; x < w; ++x) {
        // At radius 1 the first and last rows have no full window, so they keep their samples,
        // where the spatial median would clear them.
        EXPECT_EQ(out[x], depth[x]);
        EXPECT_EQ(out[(h - 1) * w + x], depth[(h - 1) * w + x]);
    }
    EXPECT_GT(out[2 * w + 2], 1000); // the spike is smoothed down
    EXPECT_LT(out[2 * w + 2], 2000);
    EXPECT_GT(out[2 * w + 1], 1000); // and spreads to its grey neighbours
    // Across the colour edge nothing mixes: column 3 gets only a little of
    // the spike, and the bright column 4 stays at 3000.
    for (int y = 1; y < h - 1; ++y) {
        EXPECT_LE(out[y * w + 3], 1100);
        // One below 3000 is allowed, since a weighted mean can land just under the whole number
        // and lose its fraction.
        EXPECT_GE(out[y * w + 4], 2999);
    }
    // Without colour on the depth grid the frame is left alone.
    RecVideo noColour = DepthVideo({{depth}}, w, h);
    // Missing colour is a skip and not a failure, so the call still returns true.
    ASSERT_TRUE(noColour.BilateralFilter(1, 0, 0));
    EXPECT_EQ(Samples(noColour, 0, 0), depth);
}

TEST(DepthVideoFilters, OutlineDropsTheRimOfADepthStep)
{
    velmoratest::ConfigFolder config("");
    // Columns 0..7 at 0.1, 8..15 at 0.3 (MAX_DEPTH 10000). With border width
    // 2 a pixel's window covers columns c - 2 .. c + 1: at density 0.8 the
    // columns 7, 8 and 9 see too few neighbours of their own depth.
    const int w = 16, h = 6;
    std::vector<std::uint16_t> depth(w * h);
    for (int i = 0; i < w * h; ++i)
        depth[i] = i % w < 8 ? 1000 : 3000;
    RecVideo video = DepthVideo({{depth}}, w, h);
    // The window is four columns wide. Column 7 covers 5..8 with 3 of 4 at its own depth, 0.75 and
    // so below 0.8; column 8 covers 6..9 with 2 of 4; column 9 covers 7..10 with 3 of 4. Columns 6
    // and 10 see only their own depth and stay, and so must the pixels at the frame's edges.
    ASSERT_TRUE(video.OutlineDepthFilter(2, 0.8f, 0, 0));
    const auto out = Samples(video, 0, 0);
    for (int i = 0; i < w * h; ++i) {
        const int column = i % w;
        EXPECT_EQ(out[i], column >= 7 && column <= 9 ? 0 : depth[i]) << column;
    }
}

TEST(DepthVideoFilters, MirroringSwapsWholePixelsOfTheKnownTypes)
{
    auto& log = velmoratest::LogLines::Instance();
    RecVideo video = DepthVideo({{{1, 2, 3, 4, 5}}, {{1, 2, 3, 4, 5}}}, 5, 1);
    // DepthVideo makes every device a Sensor; this one becomes the Kinect that the last two calls
    // pick out.
    video.mDeviceInfos[1] = RecDeviceInfo("K", RecDeviceInfo::DeviceType::NetKinect);
    const std::vector<std::uint8_t> rgb = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5};
    video.GetFrameSet(0, 0)->color = Part("C", 5, 1, RecFrameInfo::Rgb24, rgb);
    video.GetFrameSet(1, 0)->color = Part("C", 5, 1, RecFrameInfo::Infrared8, {1, 2, 3, 4, 5});

    log.Clear();
    // The arguments are timeline, then frame. Each of these three calls names a frame or a
    // timeline that does not exist, and must neither log nor change anything.
    video.MirrorFrame(0, 1);
    video.MirrorFrame(2, 0);
    video.MirrorFrame(-1, 0);
    EXPECT_FALSE(log.Contains(QStringLiteral("Mirrored frame")));
    EXPECT_EQ(Samples(video, 0, 0), (std::vector<std::uint16_t>{1, 2, 3, 4, 5}));

    video.MirrorFrame(0, 0);
    EXPECT_TRUE(log.Contains(QStringLiteral("Mirrored frame 0 for device 0")));
    EXPECT_EQ(Samples(video, 0, 0), (std::vector<std::uint16_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(video.GetFrameSet(0, 0)->color.bytes,
              (std::vector<std::uint8_t>{5, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1}));

    // Only the Kinect timeline: its depth turns, its 1-byte colour does not.
    video.MirrorKinectFrames();
    // Still reversed from the single call above, so the Kinect pass did not touch this timeline.
    EXPECT_EQ(Samples(video, 0, 0), (std::vector<std::uint16_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(Samples(video, 1, 0), (std::vector<std::uint16_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(video.GetFrameSet(1, 0)->color.bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    // The timeline has one frame, which is also its last, so this second turn restores the
    // recorded order.
    video.MirrorLastKinectFrames();
    EXPECT_EQ(Samples(video, 1, 0), (std::vector<std::uint16_t>{1, 2, 3, 4, 5}));
}
