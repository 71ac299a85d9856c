#include "RecorderTestSupport.h"

#include "recorder/BackShotPlane.h"
#include "recorder/PointConversion.h"
#include "recorder/RecScene.h"
#include "recorder/RecVideo.h"

#include "tests/Sources/Device/DeviceTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <fstream>

using namespace recordertest;

namespace {

RecTimeline DepthTimeline(const std::vector<std::vector<std::uint16_t>>& frames, int w, int h)
{
    RecTimeline timeline;
    for (const auto& samples : frames) {
        timeline.AddEmptyFrameSet(0);
        timeline.mFrameSets.back()->depth = DepthPart("BG", w, h, samples);
    }
    return timeline;
}

// A background video of one device seeing a flat wall at the given raw
// depth across a 64 x 64 grid.
RecVideo WallVideo(std::uint16_t raw)
{
    RecVideo video;
    video.mDeviceInfos.emplace_back("BG", RecDeviceInfo::DeviceType::Sensor);
    video.mTimeLines.push_back(DepthTimeline({std::vector<std::uint16_t>(64 * 64, raw)}, 64, 64));
    return video;
}

bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

} // namespace

TEST(MedianComposition, LowerMedianPerPixel)
{
    const struct
    {
        std::vector<std::uint16_t> samples;
        std::uint16_t expected;
    } cases[] = {{{100, 300}, 100}, {{100, 0, 300}, 100}, {{0, 0, 300}, 0}, {{65535, 1, 2, 40000}, 2}};
    for (const auto& c : cases) {
        std::vector<std::vector<std::uint16_t>> frames;
        for (std::uint16_t s : c.samples)
            frames.push_back({7, s});
        RecFrameSet out;
        ASSERT_TRUE(DepthTimeline(frames, 2, 1).MakeMedianComposition(&out));
        EXPECT_EQ(SampleAt(out.depth, 0), 7);
        EXPECT_EQ(SampleAt(out.depth, 1), c.expected) << c.samples.size();
    }
    EXPECT_FLOAT_EQ(DepthTimeline({{0, 5}, {0, 5}}, 2, 1).GetInvalidDepthRatio(), 0.5f);
    EXPECT_FALSE(RecTimeline().MakeMedianComposition(nullptr));
}

TEST(MedianComposition, ColourOnlyTimelineAndEmptyVideo)
{
    RecTimeline timeline;
    for (std::uint8_t shade : {10, 20}) {
        timeline.AddEmptyFrameSet(0);
        timeline.mFrameSets.back()->color = Part("C", 1, 1, RecFrameInfo::Rgb24, {shade, shade, shade});
    }
    RecFrameSet out;
    out.depth = DepthPart("OLD", 1, 1, {9});
    ASSERT_TRUE(timeline.MakeMedianComposition(&out));
    EXPECT_EQ(out.color.bytes, (std::vector<std::uint8_t>{20, 20, 20}));
    EXPECT_EQ(SampleAt(out.depth, 0), 9); // depth stays as it was
    EXPECT_FLOAT_EQ(timeline.GetInvalidDepthRatio(), 1.0f);

    RecVideo video;
    video.mTimeLines.resize(2);
    EXPECT_FALSE(video.MakeComposition(false));
    EXPECT_TRUE(video.mComposition.empty());
    EXPECT_FALSE(video.CleanupComposition(2, 0.5f));

    video.mTimeLines[1] = DepthTimeline({{1, 2}}, 2, 1);
    EXPECT_TRUE(video.MakeComposition(true));
    EXPECT_EQ(video.mComposition.size(), 2u);
    EXPECT_TRUE(video.mTimeLines.empty());
}

TEST(MedianComposition, ExportSkipsEntriesWithoutDepth)
{
    velmoratest::TempDir dir;
    RecVideo video;
    video.mComposition.resize(3);
    for (int i : {0, 2}) {
        video.mComposition[i].depth = DepthPart("BG", 1, 1, {5});
        video.mComposition[i].color = Part("BG", 1, 1, RecFrameInfo::Rgb24, {1, 2, 3});
    }
    video.mComposition[1].color = Part("BG", 1, 1, RecFrameInfo::Rgb24, {1, 2, 3});
    const std::string prefix = dir.File("bg");
    video.ExportCompositionToPng(prefix.c_str());
    for (const char* name : {"bg_s0_d.png", "bg_s0_c.png", "bg_s1_d.png", "bg_s1_c.png"})
        EXPECT_TRUE(Exists(dir.File(name))) << name;
    EXPECT_FALSE(Exists(dir.File("bg_s2_d.png")));
}

TEST(MedianComposition, CleanupClearsIsolatedSamples)
{
    velmoratest::ConfigFolder config("");
    std::vector<std::uint16_t> samples(16 * 16, 5000);
    samples[3 * 16 + 3] = 8000; // one sample far from its neighbours
    RecVideo video;
    video.mDeviceInfos.emplace_back("BG", RecDeviceInfo::DeviceType::Sensor);
    video.mTimeLines.push_back(DepthTimeline({samples}, 16, 16));
    ASSERT_TRUE(video.MakeComposition(false));
    ASSERT_TRUE(video.CleanupComposition(2, 0.5f));
    const RecFrameData& depth = video.GetCompositionFrameSet(0).depth;
    EXPECT_EQ(SampleAt(depth, 3 * 16 + 3), 0);
    EXPECT_EQ(SampleAt(depth, 8 * 16 + 8), 5000);
}

TEST(PaintFreeZones, ZonesAndImageTypes)
{
    auto& log = velmoratest::LogLines::Instance();
    cv::Mat zones;
    EXPECT_FALSE(PaintFreeZones(cv::Mat::zeros(100, 100, CV_8UC1), zones, 32, 32, 1));

    ASSERT_TRUE(PaintFreeZones(cv::Mat(100, 100, CV_8UC1, cv::Scalar(100)), zones, 32, 32, 1));
    ASSERT_EQ(zones.rows, 100);
    EXPECT_EQ(cv::countNonZero(zones.rowRange(0, 84)), 0);
    EXPECT_EQ(cv::countNonZero(zones.rowRange(84, 100)), 16 * 100);

    // A bright square: pixels whose window reaches its outline are not free.
    cv::Mat square(100, 100, CV_8UC1, cv::Scalar(50));
    square(cv::Rect(40, 20, 20, 20)).setTo(250);
    ASSERT_TRUE(PaintFreeZones(square, zones, 8, 8, 10));
    EXPECT_EQ(zones.at<std::uint8_t>(5, 5), 0);
    EXPECT_EQ(zones.at<std::uint8_t>(20, 40), 255);
    EXPECT_EQ(zones.at<std::uint8_t>(70, 50), 0);

    log.Clear();
    cv::Mat untouched(3, 3, CV_8UC1, cv::Scalar(7));
    EXPECT_FALSE(PaintFreeZones(cv::Mat(10, 10, CV_8UC3, cv::Scalar(1, 2, 3)), untouched, 4, 4, 1));
    EXPECT_TRUE(log.Contains(QStringLiteral("Only grayscale CV_8U type source images allowed")));
    EXPECT_EQ(untouched.rows, 3);
    EXPECT_EQ(untouched.at<std::uint8_t>(1, 1), 7);
}

TEST(PaintFreeZones, ThresholdToMask)
{
    cv::Mat image = (cv::Mat_<std::uint8_t>(1, 4) << 0, 10, 50, 51);
    ThresholdToMask(image, 50);
    EXPECT_EQ(image.at<std::uint8_t>(0, 0), 0);
    EXPECT_EQ(image.at<std::uint8_t>(0, 1), 255);
    EXPECT_EQ(image.at<std::uint8_t>(0, 2), 255);
    EXPECT_EQ(image.at<std::uint8_t>(0, 3), 0);
}

TEST(FitBackShotPlane, PlaneAcrossTheViewingAxis)
{
    velmoratest::ConfigFolder config("");
    auto& log = velmoratest::LogLines::Instance();
    RecScene scene;
    scene.Frames().resize(1);
    RecVideo video = WallVideo(2000);
    const RecPoint p = DepthPixelToPoint(2000, 0, 0, video.GetTimeline(0).GetFrameSet(0)->depth, 0, 1, true, true);
    ASSERT_FLOAT_EQ(p.z, 0.2f);

    float plane[4];
    ASSERT_TRUE(FitBackShotPlane(scene, video, 0, plane));
    EXPECT_FLOAT_EQ(plane[0], 0);
    EXPECT_FLOAT_EQ(plane[1], 0);
    EXPECT_FLOAT_EQ(plane[2], -1);
    EXPECT_FLOAT_EQ(plane[3], p.z);

    // Rotated a quarter turn about x, and moved: the plane follows the
    // rotated axis (0, -1, 0) only.
    float* m = scene.GetSceneFrame(0).transform;
    const float pose[16] = {1, 0, 0, 5, 0, 0, -1, 7, 0, 1, 0, -3, 0, 0, 0, 1};
    std::copy(pose, pose + 16, m);
    ASSERT_TRUE(FitBackShotPlane(scene, video, 0, plane));
    EXPECT_NEAR(plane[0], 0, 1e-6);
    EXPECT_NEAR(plane[1], 1, 1e-6);
    EXPECT_NEAR(plane[2], 0, 1e-6);
    EXPECT_NEAR(plane[3], -p.y, 1e-6);

    const struct
    {
        RecVideo video;
        int device;
        const char* message;
    } failures[] = {
        {RecVideo(), 0, "Couldn't find background composition"},
        {WallVideo(2000), 1, "Depth data in back shot is not found"},
        {WallVideo(4000), 0, "Flat regions to generate a plane was not found in backshot"},
        {WallVideo(0), 0, "Flat regions to generate a plane was not found in backshot"},
    };
    for (const auto& f : failures) {
        log.Clear();
        RecVideo copy;
        for (const RecTimeline& t : f.video.mTimeLines) {
            copy.mTimeLines.emplace_back();
            for (const auto& set : t.mFrameSets)
                copy.mTimeLines.back().AddCopy(*set, 0);
        }
        plane[3] = 9;
        EXPECT_FALSE(FitBackShotPlane(scene, copy, f.device, plane)) << f.message;
        EXPECT_TRUE(log.Contains(QString::fromUtf8(f.message))) << f.message;
        EXPECT_EQ(plane[3], 0);
    }
}
