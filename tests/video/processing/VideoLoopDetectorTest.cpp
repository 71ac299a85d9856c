/*
 * Runs the loop detector over short turntable clips and over frames held in memory, and checks the
 * turn it finds, its direction and the list of output frames. A fake cache stands in for the
 * preview cache and notes its reads, so the tests can tell both what was decided and which frames
 * were asked for. Progress arrives twice, through the detector's own callback and through a hub
 * listener that fills a mutex-guarded global list, which the fixture empties before each test.
 * Expected frame lists come from an even spread computed here, compared either directly or after
 * undoing a rotation.
 */
#include "video/processing/VideoLoopDetector.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "tests/video/processing/TurntableFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace turntable_fixture;

// The output frame count the studio asks for one video of a static object
// (the "MinStaticModelFramesCount" default).
constexpr int OutputFrames = 120;

// A preview cache over frames in memory that notes every read.
class FakePreviewCache : public VexaImgProc::IImageCache
{
public:
    explicit FakePreviewCache(std::vector<cv::Mat> frames) : m_frames(std::move(frames)) {}

    bool GetImage(int displayIndex, cv::Mat& out) override
    {
        // Noted before the bounds check, so a request for a frame that does not exist shows up in
        // reads as well.
        reads.push_back(displayIndex);
        if (displayIndex < 0 || displayIndex >= static_cast<int>(m_frames.size()))
            return false;
        // The clone gives the caller its own pixels, so drawing into out cannot change what a
        // later read returns. An in-range entry that is an empty Mat still returns true with an
        // empty picture.
        out = m_frames[static_cast<size_t>(displayIndex)].clone();
        return true;
    }
    bool GetImageByOriginalIndex(int index, cv::Mat& out) override { return GetImage(index, out); }
    // The emptiness test comes first, so an empty cache fails here without noting a read; GetLast
    // does the same.
    bool GetFirst(cv::Mat& out) override { return !m_frames.empty() && GetImage(0, out); }
    bool GetLast(cv::Mat& out) override { return !m_frames.empty() && GetImage(Count() - 1, out); }
    int64_t Count() override { return static_cast<int64_t>(m_frames.size()); }

    // Requested indices in call order. The other getters go through GetImage, so their reads land
    // here too.
    std::vector<int> reads;

private:
    std::vector<cv::Mat> m_frames;
};

// Guards g_hub, which the listener fills and the fixture and HubReports use.
std::mutex g_hubMutex;
std::vector<std::pair<float, std::string>> g_hub;

// A plain function writing to globals, because the listener is registered for the whole suite and
// must not depend on one test's fixture object. Null text is stored as an empty string, since
// building a std::string from null is undefined.
void RecordHub(float fraction, const char* text)
{
    std::lock_guard<std::mutex> lock(g_hubMutex);
    g_hub.emplace_back(fraction, text ? text : "");
}

// Keeps arrival order and repeats, so the result can be compared entry by entry with what a
// progress callback received.
std::vector<float> HubReports(const std::string& label)
{
    std::lock_guard<std::mutex> lock(g_hubMutex);
    std::vector<float> reports;
    for (const auto& report : g_hub)
        if (report.second == label)
            reports.push_back(report.first);
    return reports;
}

class VideoLoopDetectorTest : public ::testing::Test
{
protected:
    // Registered once for the suite, while SetUp clears the records per test; without that
    // clearing, reports of an earlier test would be mixed into the comparison.
    static void SetUpTestSuite() { LogHub::AddProgressListener(&RecordHub); }
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock(g_hubMutex);
        g_hub.clear();
    }
};

// The n frames evenly spread from start to end, as the detector spaces them
// before it turns the list to begin at the seam.
std::vector<int32_t> Spread(const VideoLoopDetector& detector, int n)
{
    // The end frame is inclusive, hence the + 1. For 10 to 19 and n = 4 the spacing is 2.5, and
    // cutting off the fraction gives 10, 12, 15, 17.
    const double spacing = static_cast<double>(detector.end - detector.start + 1) / n;
    std::vector<int32_t> spread;
    for (int k = 0; k < n; ++k)
        spread.push_back(std::min(detector.end, detector.start + static_cast<int>(k * spacing)));
    return spread;
}

// Turns list so that it begins at the smallest expected value, then compares whole vectors,
// lengths included. sorted must not be empty, and its first value must occur once, because the
// search stops at the first match. The 120 frames spread over about 151 meet this, as their
// spacing is above 1.
bool IsRotationOf(const std::vector<int32_t>& list, const std::vector<int32_t>& sorted)
{
    const auto first = std::find(list.begin(), list.end(), sorted.front());
    if (first == list.end())
        return false;
    std::vector<int32_t> turned(list.size());
    std::rotate_copy(list.begin(), first, list.end(), turned.begin());
    return turned == sorted;
}

TEST_F(VideoLoopDetectorTest, FindsTheTurnInAFile)
{
    VideoLoopDetector detector;
    std::vector<float> reports;
    detector.SetProgressCallback([&](float fraction) { reports.push_back(fraction); });
    ASSERT_TRUE(detector.Detect(ClipPath("turn.mp4"), OutputFrames, -1, -1, true));
    // Start and length are checked with a tolerance, so the exact list cannot be written down; it
    // is computed from the start and end the detector reports.
    EXPECT_NEAR(detector.start, 45, 3);
    EXPECT_NEAR(detector.end - detector.start, 150, 2);
    EXPECT_TRUE(detector.forward) << "the front surface moves right, the forward way at rotation 0";
    ASSERT_EQ(detector.frameIndices.size(), static_cast<size_t>(OutputFrames));
    EXPECT_TRUE(IsRotationOf(detector.frameIndices, Spread(detector, OutputFrames)));
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // A search through a file ends on 1.01, whereas one through the cache ends on 1.0, so the last
    // value depends on the source.
    EXPECT_FLOAT_EQ(reports.back(), 1.01f);
    EXPECT_EQ(HubReports("#VideoLoopDetection"), reports);
}

TEST_F(VideoLoopDetectorTest, ARangeGivesTheTurnInAbsoluteFrameNumbers)
{
    VideoLoopDetector detector;
    // Counted from the beginning of the range, the same turn would start near 25 instead of 45.
    ASSERT_TRUE(detector.Detect(ClipPath("turn.mp4"), OutputFrames, 20, 269, true));
    EXPECT_NEAR(detector.start, 45, 3);
    EXPECT_NEAR(detector.end - detector.start, 150, 2);
    EXPECT_GE(*std::min_element(detector.frameIndices.begin(), detector.frameIndices.end()), detector.start);
}

TEST_F(VideoLoopDetectorTest, FindsTheTurnInThePreviewCacheReadingEachFrameOnce)
{
    const std::vector<cv::Mat> frames = DecodeFrames(ClipPath("turn.mp4"));
    auto cache = std::make_shared<FakePreviewCache>(frames);
    VideoLoopDetector detector(cache);
    std::vector<float> reports;
    detector.SetProgressCallback([&](float fraction) { reports.push_back(fraction); });
    // The path is empty because the frames come from the cache given to the constructor.
    ASSERT_TRUE(detector.Detect("", OutputFrames, -1, -1, true));
    EXPECT_NEAR(detector.start, 45, 3);
    EXPECT_NEAR(detector.end - detector.start, 150, 2);
    EXPECT_TRUE(detector.forward);
    EXPECT_TRUE(IsRotationOf(detector.frameIndices, Spread(detector, OutputFrames)));
    ASSERT_FALSE(reports.empty());
    EXPECT_FLOAT_EQ(reports.back(), 1.0f);
    EXPECT_EQ(HubReports("#VideoLoopDetection"), reports);

    std::vector<int> everyFrameOnce(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        everyFrameOnce[i] = static_cast<int>(i);
    // Equality demands ascending order as well as single reads: a second pass or a look back would
    // lengthen or reorder the list.
    EXPECT_EQ(cache->reads, everyFrameOnce);
}

TEST_F(VideoLoopDetectorTest, MirroredTurnIsNotForward)
{
    VideoLoopDetector detector;
    ASSERT_TRUE(detector.Detect(ClipPath("turn_mirror.mp4"), OutputFrames, -1, -1, true));
    EXPECT_FALSE(detector.forward);
    EXPECT_NEAR(detector.end - detector.start, 150, 2);
}

// One call and its expected result: n output frames asked for between first and last, then the
// indices, start and end the detector must report.
struct SpreadCase
{
    int n;
    int first;
    int last;
    std::vector<int32_t> indices;
    int start;
    int end;
};

// The rows cover a plain range, a reversed one that is put in order, -1 for the whole clip, a
// first frame past the end that falls back to 0, and more output frames than input. In the last,
// 28 to 29 with n = 3 has a spacing of 2/3, so 28 appears twice.
TEST_F(VideoLoopDetectorTest, WithoutLoopDetectionTheRangeIsSpreadEvenly)
{
    // Thirty frames; none is read.
    const std::vector<SpreadCase> cases = {
        {4, 10, 19, {10, 12, 15, 17}, 10, 19},
        {4, 19, 10, {10, 12, 15, 17}, 10, 19},
        {4, -1, -1, {0, 7, 15, 22}, 0, 29},
        {4, 45, 19, {0, 5, 10, 15}, 0, 19},
        {3, 28, 29, {28, 28, 29}, 28, 29},
    };
    for (const SpreadCase& c : cases) {
        // The thirty entries share one pixel buffer that is never filled, which is enough because
        // the check on reads below demands that no picture is fetched.
        auto cache = std::make_shared<FakePreviewCache>(std::vector<cv::Mat>(30, cv::Mat(4, 4, CV_8UC3)));
        VideoLoopDetector detector(cache);
        ASSERT_TRUE(detector.Detect("", c.n, c.first, c.last, false)) << c.first << ".." << c.last;
        EXPECT_EQ(detector.frameIndices, c.indices) << c.first << ".." << c.last;
        EXPECT_EQ(detector.start, c.start);
        EXPECT_EQ(detector.end, c.end);
        EXPECT_TRUE(cache->reads.empty());
    }

    VideoLoopDetector fromFile;
    ASSERT_TRUE(fromFile.Detect(ClipPath("still.mp4"), 3, -1, -1, false));
    // Frames 0 to 89 make a spacing of 90 / 3 = 30.
    EXPECT_EQ(fromFile.frameIndices, (std::vector<int32_t>{0, 30, 60}));
    EXPECT_EQ(fromFile.end, 89);
}

TEST_F(VideoLoopDetectorTest, FailuresLeaveMinusOnesAndTheListAsItWas)
{
    VideoLoopDetector detector;
    // A successful run first, so that the list holds 0 and 5; with an empty list, keeping it and
    // clearing it would look the same.
    ASSERT_TRUE(detector.Detect(ClipPath("still.mp4"), 2, 0, 9, false));
    const std::vector<int32_t> before = detector.frameIndices;

    const std::string missing = "turntable_clips/missing.mp4";
    const std::string notAVideo = std::string(VELMORA_TEST_DATA_DIR) + "/../../README.md";
    // Read as a GStreamer pipeline this would be a video.
    const std::string pipeline = "videotestsrc num-buffers=30 ! videoconvert ! appsink";
    for (const std::string& path : {missing, notAVideo, pipeline}) {
        EXPECT_FALSE(detector.Detect(path, 4, -1, -1, true)) << path;
        EXPECT_EQ(detector.start, -1);
        EXPECT_EQ(detector.end, -1);
        EXPECT_EQ(detector.frameIndices, before);
    }
    EXPECT_FALSE(detector.Detect(ClipPath("still.mp4"), 0, -1, -1, false)) << "no output frames";
    EXPECT_EQ(detector.start, -1);

    // A cache that names frames it cannot produce, and an empty one.
    auto unreadable = std::make_shared<FakePreviewCache>(std::vector<cv::Mat>(5));
    // Count() says 5 and each read returns true, but the pictures are empty, so the return value
    // alone does not reveal the failure.
    VideoLoopDetector overUnreadable(unreadable);
    EXPECT_FALSE(overUnreadable.Detect("", 4, -1, -1, true));
    EXPECT_EQ(overUnreadable.start, -1);
    EXPECT_EQ(overUnreadable.end, -1);
    VideoLoopDetector overEmpty(std::make_shared<FakePreviewCache>(std::vector<cv::Mat>()));
    EXPECT_FALSE(overEmpty.Detect("", 4, -1, -1, false));
}

// dx and dy are the window's step over the texture per frame; the picture itself appears to move
// the opposite way. A step of -2 in x therefore moves the picture right, which is forward at
// rotation 0 and backward at 180. At 90 and 270 the vertical step decides.
struct RotationCase
{
    int dx;
    int dy;
    int rotation;
    bool forward;
};

// Forty frames sliding one way: too short for steady turning, so the whole
// range is the turn and its direction alone is tested.
TEST_F(VideoLoopDetectorTest, RotationNamesTheForwardDirection)
{
    const std::vector<RotationCase> cases = {
        {-2, 0, 0, true},  {2, 0, 0, false},  {2, 0, 180, true},  {-2, 0, 180, false},
        {0, 2, 90, true},  {0, -2, 90, false}, {0, -2, 270, true}, {0, 2, 270, false},
    };
    for (const RotationCase& c : cases) {
        VideoLoopDetector detector(std::make_shared<FakePreviewCache>(SlidingTexture(40, c.dx, c.dy)));
        detector.SetRotation(c.rotation);
        ASSERT_TRUE(detector.Detect("", 8, -1, -1, true));
        EXPECT_EQ(detector.forward, c.forward) << "window moving " << c.dx << "," << c.dy << " rotation " << c.rotation;
    }

    // Both starting values are needed: with one alone, a detector that wrote that same value would
    // pass unnoticed.
    for (const bool before : {false, true}) {
        VideoLoopDetector detector(std::make_shared<FakePreviewCache>(SlidingTexture(40, -2, 0)));
        detector.SetRotation(45);
        detector.forward = before;
        ASSERT_TRUE(detector.Detect("", 8, -1, -1, true));
        EXPECT_EQ(detector.forward, before) << "45 degrees changes nothing";
        detector.Reset();
        EXPECT_FALSE(detector.forward);
        EXPECT_EQ(detector.rotation, 0);
        EXPECT_TRUE(detector.frameIndices.empty());
    }
}

TEST_F(VideoLoopDetectorTest, WithoutSeamShiftTheListBeginsWithItsLastEntry)
{
    auto frames = SlidingTexture(40, -2, 0);
    VideoLoopDetector eight(std::make_shared<FakePreviewCache>(frames));
    ASSERT_TRUE(eight.Detect("", 8, -1, -1, true));
    EXPECT_EQ(eight.start, 0);
    std::vector<int32_t> spread = Spread(eight, 8);
    // Turning left by 7 of 8 brings the last entry to the front. With end at 39, the spread 0, 5,
    // ... 35 becomes 35, 0, 5, ... 30.
    std::rotate(spread.begin(), spread.begin() + 7, spread.end());
    EXPECT_EQ(eight.frameIndices, spread);

    VideoLoopDetector two(std::make_shared<FakePreviewCache>(frames));
    ASSERT_TRUE(two.Detect("", 2, -1, -1, true));
    EXPECT_EQ(two.frameIndices, Spread(two, 2)) << "an amount of 1 leaves the list as it is";
}

} // namespace
