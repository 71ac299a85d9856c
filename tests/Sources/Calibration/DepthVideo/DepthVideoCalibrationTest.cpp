// The depth-video calibration on recordings of two depth sensors: small
// flat frames for the rules of the key pairs, and the rig's renderer for a
// receding wall seen by a second sensor with a known depth bias.

#include "Sources/Calibration/DepthCurve/DepthCalibration.h"

#include "recorder/RecVideo.h"

#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RealSense/Scene/SceneRenderer.h"
#include "tests/Sources/Device/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// DepthFrameSet hands this out as the maximum depth, and the tests divide by it to get normalised
// depth: 1200 mm is 0.12.
constexpr int kMaxDepth = 10000; // millimetres, "MAX_DEPTH"
// Both angles are in radians and come from one focal length of 50 pixels on a 64 x 48 image, whose
// half sizes are 32 and 24. RecedingWallRecording converts them to degrees for the renderer.
const double kHfov = 2.0 * std::atan(32.0 / 50.0);
const double kVfov = 2.0 * std::atan(24.0 / 50.0);

RecFrameSet DepthFrameSet(const std::string& serial, const std::vector<std::uint16_t>& depth, int width, int height)
{
    RecFrameInfo info;
    info.Init(serial, width, height, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    info.SetIntAttribute("MIN_DEPTH", 0);
    info.SetIntAttribute("MAX_DEPTH", kMaxDepth);
    info.SetAttribute("DEPTH_HORIZONTAL_FOV", kHfov);
    info.SetAttribute("DEPTH_VERTICAL_FOV", kVfov);
    RecFrameSet set;
    // Assign is given a size in bytes, hence two for each 16-bit depth value.
    set.depth.Assign(depth.data(), static_cast<int>(depth.size() * 2), info);
    return set;
}

// One timeline of 32 x 24 frames, each at one depth everywhere.
void AddFlatTimeline(RecVideo& video, const std::string& serial, const std::vector<int>& millimetres)
{
    // The device info and the timeline are appended together so that both lists keep the same
    // index for one sensor. Two calls with lists of equal length give frames that pair up, because
    // frame i has the time i * 33 in both.
    video.mDeviceInfos.emplace_back(serial, RecDeviceInfo::DeviceType::Intel);
    video.mTimeLines.emplace_back();
    RecTimeline& timeline = video.mTimeLines.back();
    for (std::size_t i = 0; i < millimetres.size(); ++i)
        timeline.AddCopy(DepthFrameSet(serial, std::vector<std::uint16_t>(32 * 24, std::uint16_t(millimetres[i])), 32, 24),
                         std::int32_t(i * 33));
    timeline.mFramesCount = std::int32_t(millimetres.size());
}

class DepthVideoCalibration : public ::testing::Test
{
protected:
    // The log collector is one shared instance, so without this a line left by an earlier test
    // could satisfy a Contains check.
    void SetUp() override { log.Clear(); }

    velmoratest::ConfigFolder folder{""};
    velmoratest::LogLines& log = velmoratest::LogLines::Instance();
};

TEST_F(DepthVideoCalibration, NeedsTwoSensorsWithDepth)
{
    DepthCalibration calibration;
    EXPECT_FALSE(calibration.Calibrate(nullptr, false));

    RecVideo one;
    AddFlatTimeline(one, "A", {1000, 1100});
    EXPECT_FALSE(calibration.Calibrate(&one, false));
    EXPECT_TRUE(log.Contains(QStringLiteral("ERROR: Video should contain two sensors depth data")));

    log.Clear();
    RecVideo withoutDepth;
    AddFlatTimeline(withoutDepth, "A", {1000, 1100});
    // The second sensor is listed and has a timeline, but its one frame set is empty. The same
    // error as for a single sensor shows that depth data counts, not the number of devices.
    withoutDepth.mDeviceInfos.emplace_back("B", RecDeviceInfo::DeviceType::Intel);
    withoutDepth.mTimeLines.emplace_back();
    withoutDepth.mTimeLines.back().AddEmptyFrameSet(0);
    EXPECT_FALSE(calibration.Calibrate(&withoutDepth, false));
    EXPECT_TRUE(log.Contains(QStringLiteral("ERROR: Video should contain two sensors depth data")));
    EXPECT_EQ(calibration.Spline().KeyCount(), 0);
}

// Each key has the calibrated sensor's normalised depth as its position and master minus
// calibrated as its value. The fourth pair, 1300 and 1200 mm, gives position 0.12 and value 0.13 -
// 0.12 = 0.01; the fifth gives 0.14 and 0.01. The second pair differs by 0.01 too, yet is dropped
// for lying 0.0003 from the first pair's position, so a pair that made no key still counts as the
// last position.
TEST_F(DepthVideoCalibration, KeysOnlyFromClosePairsWithinRangeThatMoveOn)
{
    // Master and calibrated depths of each step, in millimetres.
    RecVideo video;
    AddFlatTimeline(video, "MASTER", {1600, 1103, 3100, 1300, 1500, 900});
    AddFlatTimeline(video, "CALIB", {1000, 1003, 3000, 1200, 1400, 0});
    DepthCalibration calibration;
    // The result is not checked, since this test is about the keys and not about the model fitted
    // to them.
    calibration.Calibrate(&video, false);
    EXPECT_TRUE(log.Contains(QStringLiteral("Find calibration: Master sensor: MASTER, Calib sensor: CALIB")));
    EXPECT_TRUE(log.Contains(QStringLiteral("mMidPointSpline keys: 2")));
    // 0.06 apart: no key, but the next pair, within 0.0005 of 0.1, is
    // skipped; 0.3 is beyond the range; depth 0 is no depth.
    ASSERT_EQ(calibration.Spline().KeyCount(), 2);
    EXPECT_FLOAT_EQ(calibration.Spline().Keys()[0].position, 0.12f);
    EXPECT_NEAR(calibration.Spline().Keys()[0].value, 0.01f, 1e-6);
    EXPECT_FLOAT_EQ(calibration.Spline().Keys()[1].position, 0.14f);
    EXPECT_FLOAT_EQ(calibration.MinDepth(), 0.12f);
    EXPECT_FLOAT_EQ(calibration.MaxDepth(), 0.14f);
    EXPECT_EQ(calibration.Identifier(), "CALIB");

    BiVector<calib::CurveSample> samples;
    ASSERT_TRUE(calibration.SampleSpline(500, samples));
    ASSERT_EQ(samples.Count(), 500);
    EXPECT_FLOAT_EQ(samples[0].x, 0.12f);
    // The step is the key range divided by the sample count, not by the count less one: 0.02 / 500
    // = 0.00004. With even steps the last sample therefore ends one step short of MaxDepth.
    EXPECT_NEAR(samples[1].x - samples[0].x, 0.02 / 500, 1e-7);
}

// Equal depths still give keys, with value zero, but no curve can be fitted to them. The keys stay
// in the spline although Calibrate returns false, so a filled spline does not mean that a model
// exists.
TEST_F(DepthVideoCalibration, SensorsThatAgreeGiveZeroKeysAndNoModel)
{
    RecVideo video;
    AddFlatTimeline(video, "MASTER", {1000, 1100, 1200});
    AddFlatTimeline(video, "CALIB", {1000, 1100, 1200});
    DepthCalibration calibration;
    EXPECT_FALSE(calibration.Calibrate(&video, false));
    ASSERT_EQ(calibration.Spline().KeyCount(), 3);
    for (const CurveKey& key : calibration.Spline().Keys())
        EXPECT_EQ(key.value, 0.0f);
    EXPECT_TRUE(log.Contains(QStringLiteral("ERROR: Couldn find aproximate equition for data")));
    EXPECT_EQ(calibration.Type(), 0) << "a failed fit keeps the old model";

    log.Clear();
    // At 3000 mm the normalised depth is 0.3, beyond the accepted range, so even a perfect match
    // leaves no key. This failure has its own message, distinct from that of a failed fit.
    RecVideo far;
    AddFlatTimeline(far, "MASTER", {3000});
    AddFlatTimeline(far, "CALIB", {3000});
    DepthCalibration none;
    EXPECT_FALSE(none.Calibrate(&far, false));
    EXPECT_TRUE(log.Contains(QStringLiteral("ERROR: Couldn't find points for calibration")));
}

// With the second argument true, all frames shrink to one pair. The master's median is 1200 mm and
// the calibrated sensor's is 1100 mm, which gives one key at 0.11 with value 0.01.
TEST_F(DepthVideoCalibration, MedianOnlyTakesOnePairOfPerPixelMedians)
{
    RecVideo video;
    AddFlatTimeline(video, "MASTER", {1300, 1100, 1200});
    AddFlatTimeline(video, "CALIB", {1200, 1000, 1100});
    DepthCalibration calibration;
    calibration.Calibrate(&video, true);
    ASSERT_EQ(calibration.Spline().KeyCount(), 1);
    EXPECT_FLOAT_EQ(calibration.Spline().Keys()[0].position, 0.11f);
    EXPECT_NEAR(calibration.Spline().Keys()[0].value, 0.01f, 1e-6);
}

// The wall seen by the master sensor, and by a second sensor whose
// normalised depth v falls short of the master's u by A0 e^(A1 v).
constexpr double kA0 = 0.01;
constexpr double kA1 = 4.0;

// Inverts u = v + A0 e^(A1 v), which has no closed form in elementary functions. The left-over
// rises steadily with v, so there is one root, and the divisor stays above 1. For u = 0.15 the
// result is about 0.133: a wall at 1500 mm is read as roughly 1330 mm.
double BiasedDepth(double u)
{
    double v = u;
    for (int i = 0; i < 50; ++i) // Newton on v + A0 e^(A1 v) - u = 0
        v -= (v + kA0 * std::exp(kA1 * v) - u) / (1.0 + kA0 * kA1 * std::exp(kA1 * v));
    return v;
}

RecVideo RecedingWallRecording()
{
    simscene::Scene scene;
    simscene::Primitive wall;
    wall.type = simscene::Primitive::Type::Plane;
    scene.primitives.push_back(wall);
    const simscene::Intrinsics lens = simscene::IntrinsicsFromFov(64, 48, kHfov * 180.0 / M_PI, kVfov * 180.0 / M_PI);

    RecVideo video;
    for (const char* serial : {"RIG-MASTER", "RIG-BIASED"}) {
        video.mDeviceInfos.emplace_back(serial, RecDeviceInfo::DeviceType::Intel);
        video.mTimeLines.emplace_back();
    }
    const int frames = 120;
    for (int j = 0; j < frames; ++j) {
        // The wall moves from 0.6 m to 2.4 m, or 0.06 to 0.24 normalised. Each step is about 15
        // mm, or 0.0015, well above the 0.0005 within which a pair would be skipped.
        scene.primitives[0].center = Eigen::Vector3d(0.0, 0.0, 0.6 + 1.8 * j / (frames - 1));
        simscene::View view;
        view.scene = &scene;
        view.frame = j;
        view.lens = lens;
        simscene::RenderOptions options;
        options.threads = 1;
        const std::vector<std::uint16_t> master = simscene::RenderDepth(view, options);
        std::vector<std::uint16_t> biased(master.size());
        // Zero marks a pixel without depth and has to stay zero. Passed through BiasedDepth it
        // would come out slightly negative and wrap to a large value in the unsigned type.
        for (std::size_t i = 0; i < master.size(); ++i)
            biased[i] = master[i] ? std::uint16_t(std::lround(BiasedDepth(master[i] / double(kMaxDepth)) * kMaxDepth)) : 0;
        video.mTimeLines[0].AddCopy(DepthFrameSet("RIG-MASTER", master, 64, 48), j * 33);
        video.mTimeLines[1].AddCopy(DepthFrameSet("RIG-BIASED", biased, 64, 48), j * 33);
    }
    for (RecTimeline& timeline : video.mTimeLines)
        timeline.mFramesCount = frames;
    return video;
}

TEST_F(DepthVideoCalibration, RecedingWallGivesTheInjectedExponentAndItIsStored)
{
    const RecVideo video = RecedingWallRecording();
    DepthCalibration calibration;
    ASSERT_TRUE(calibration.Calibrate(&video, false));
    EXPECT_EQ(calibration.Type(), 1);
    EXPECT_NEAR(calibration.A0(), kA0, 0.02 * kA0);
    EXPECT_NEAR(calibration.A1(), kA1, 0.02 * kA1);
    EXPECT_EQ(calibration.Identifier(), "RIG-BIASED");
    EXPECT_TRUE(log.Contains(QStringLiteral("Dept Calibration completed: coef: A0=")));
    EXPECT_TRUE(log.Contains(QStringLiteral("Equition type: 1")));
    // Corrected, the second sensor reads what the master reads.
    for (double u : {0.08, 0.15, 0.22}) {
        const double v = BiasedDepth(u);
        EXPECT_NEAR(v + calibration.Evaluate(v), u, 3e-4);
    }

    ASSERT_TRUE(calibration.SaveToDeviceConfig());
    std::ifstream file("devicesConfig.xml");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("RIG-BIASED"), std::string::npos);
    EXPECT_NE(text.find("DEPTH_CALIB_TYPE=\"1\""), std::string::npos);
    ReloadDevicesConfig();
    DepthCalibration reloaded;
    ASSERT_TRUE(reloaded.LoadFromDeviceConfig("RIG-BIASED"));
    EXPECT_EQ(reloaded.Type(), 1);
    // These tolerances need the coefficients stored with double precision; passing 0.01 through a
    // float could already shift it by more than 1e-10.
    EXPECT_NEAR(reloaded.A0(), calibration.A0(), 1e-15);
    EXPECT_NEAR(reloaded.A1(), calibration.A1(), 1e-13);
}

} // namespace
