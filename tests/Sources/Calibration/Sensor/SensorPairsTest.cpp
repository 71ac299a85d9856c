// Two rig sensors aligned from one recording of the board: the shared
// corner search on depth-registered copies, the colour and infrared
// searches of the procedures themselves, the top-sensor corner reversal,
// depth holes, and the rebuild of a stored rotation.

#include "tests/Sources/Calibration/Sensor/PairTestSupport.h"
#include "tests/Sources/Device/DeviceTestSupport.h"

#include "Sources/Calibration/Math/VectorOps.h"
#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>

#include <cstring>
#include <fstream>

using namespace calibrig;
using namespace sensortest;
using namespace pairtest;

namespace {

// A turn of 0.09 rad, about 5.2 degrees, mostly around the y axis, with a shift of about 86 mm.
// The axis is normalised because AngleAxisd requires a unit vector.
simscene::Extrinsic SecondSensorPlacement()
{
    simscene::Extrinsic e;
    e.rotation = Eigen::AngleAxisd(0.09, Eigen::Vector3d(0.2, 1.0, -0.1).normalized()).toRotationMatrix();
    e.translation = Eigen::Vector3d(-0.08, 0.012, 0.03);
    return e;
}

// T maps B's cloud points onto A's: p_A = F E^T F p_B - F E^T e / unit.
void ExpectNearPlacement(const PairMatrix& T, const simscene::Extrinsic& aToB, double unit, double metres,
                         double degrees)
{
    Eigen::Matrix3d R;
    Eigen::Vector3d t;
    SplitPair(T, R, t);
    // The placement leads from A to B while the stored pair leads back, so the rigid inverse is
    // compared: the transposed rotation, and the translation turned by it and negated. Flip() on
    // both sides changes the axes to those of the cloud.
    const Eigen::Matrix3d expectedR = Flip() * aToB.rotation.transpose() * Flip();
    const Eigen::Vector3d expectedT = -Flip() * aToB.rotation.transpose() * aToB.translation;
    EXPECT_LT(AngleBetween(R, expectedR), degrees * kDegree);
    // The pair's translation is in cloud units; multiplying by the unit gives metres, like the
    // placement and the limit.
    EXPECT_LT((t * unit - expectedT).norm(), metres);
}

// The setup is taken by value because its serial is changed for the second sensor. A becomes
// timeline 0 and B timeline 1, an order the tests rely on when they index the recording.
RecVideo TwoSensorRecording(RecordingSetup a, int frames)
{
    RecVideo video;
    const BoardTexture board = Board9x6();
    // One list of poses serves both timelines, so frame i shows the same board position to both
    // sensors. Separate poses would break the pairing of corners.
    const std::vector<Pose> poses = RecordingPoses(a, board, frames);
    AddBoardTimeline(video, a, board, poses);
    a.serial = "RIG-D2";
    AddBoardTimeline(video, a, board, poses, SecondSensorPlacement());
    return video;
}

void SetDepth(RecFrameSet& set, cv::Point pixel, uint16_t value)
{
    const int w = GetResolutionX(set.depth.info);
    // Rows are packed without padding at two bytes a sample: in a 640 wide image, pixel (10, 2)
    // starts at byte (2 * 640 + 10) * 2 = 2580. The pixel must lie inside the image, as nothing
    // here checks it.
    std::memcpy(&set.depth.bytes[(size_t(pixel.y) * size_t(w) + size_t(pixel.x)) * 2], &value, 2);
}

class SensorPairs : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void SetUp() override { LogCapture::Instance().Clear(); }

    velmoratest::ConfigFolder folder{""};
    // These serials must equal those in the recordings: the setup's default for A and the one
    // TwoSensorRecording assigns for B.
    const RecDeviceInfo A{"RIG-D1", RecDeviceInfo::DeviceType::Intel};
    const RecDeviceInfo B{"RIG-D2", RecDeviceInfo::DeviceType::Intel};
    SensorCalibration calibration;
};

} // namespace

TEST_F(SensorPairs, OwnSearchesOfColourAndInfraredFindTheSecondSensor)
{
    struct Case
    {
        const char* name;
        ImagePart image;
        cv::Size size;
        bool writeIrScale;
    };
    const Case cases[] = {
        {"colour", ImagePart::Color, {1280, 720}, true},
        {"infrared", ImagePart::Infrared16, {640, 480}, true},
        // Without "IR_SCALE" the gain is 1: the rig's samples then keep
        // the grey values.
        {"infrared, no gain", ImagePart::Infrared16, {640, 480}, false},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the three run through the same checks.
        SCOPED_TRACE(c.name);
        RecordingSetup setup;
        setup.image = c.image;
        setup.imageSize = c.size;
        setup.writeIrScale = c.writeIrScale;
        if (!c.writeIrScale)
            setup.irScale = 1.0;
        RecVideo video = TwoSensorRecording(setup, 4);
        // A new object for each case, so a transform found by the previous one cannot pass for
        // this one's result.
        DevicePairCalibration pairs;
        const bool done = c.image == ImagePart::Color
                              ? calibration.CalibrateDepthPairByColor(A, B, video, pairs, 9, 6)
                              : calibration.CalibrateDepthPairByIr(A, B, video, pairs, 9, 6);
        ASSERT_TRUE(done);
        EXPECT_TRUE(LogCapture::Instance().Contains("Error: "));
        EXPECT_TRUE(std::ifstream(DevicePairCalibration::FileName()).good());
        // The limits of 5 mm and 0.3 degrees are far below the placement's 86 mm and 5.2 degrees,
        // so an identity left in place would fail.
        ExpectNearPlacement(pairs.GetTransform(B), SecondSensorPlacement(), CloudUnit(setup), 0.005, 0.3);
    }
}

TEST_F(SensorPairs, DepthHolesDropFramesAndPointlessDepthAborts)
{
    RecordingSetup setup;
    RecVideo video = TwoSensorRecording(setup, 2);
    // The depth under one corner of B's every frame is a hole: no frame kept.
    for (int f = 0; f < 2; ++f) {
        // A reference into the recording: the depth is changed in place, and the calibration below
        // reads the changed frames.
        RecFrameSet& set = *video.GetTimeline(1).GetFrameSet(f);
        BiVector<calib::Vec2> corners;
        ASSERT_TRUE(calibration.FindChessboardInFrameSet(&set, 9, 6, false, corners));
        // The corner is found in the colour image, whose pixels do not coincide with the depth
        // image's, so its position is converted before the depth is changed.
        const cv::Point pixel = DepthPixelOfImagePixel(setup, cv::Point2f(corners[20].x, corners[20].y));
        SetDepth(set, pixel, 0);
    }
    DevicePairCalibration pairs;
    // One missing depth among the 54 corners is enough to drop a frame. With both of B's frames
    // dropped, no pair is left to align and nothing is stored.
    EXPECT_FALSE(calibration.CalibrateDepthPairByColor(A, B, video, pairs, 9, 6));
    EXPECT_TRUE(LogCapture::Instance().Contains("No frames with corners"));
    EXPECT_EQ(pairs.DeviceCount(), 0);

    // Depth beyond "MAX_DEPTH" is no hole but gives no point: the second
    // phase ends the whole run.
    LogCapture::Instance().Clear();
    for (int f = 0; f < 2; ++f) {
        RecFrameSet& set = *video.GetTimeline(1).GetFrameSet(f);
        BiVector<calib::Vec2> corners;
        ASSERT_TRUE(calibration.FindChessboardInFrameSet(&set, 9, 6, false, corners));
        // Overwrites the zero written at the same corner above. If the hole stayed, the frames
        // would be dropped in the first phase and the second would not be reached.
        SetDepth(set, DepthPixelOfImagePixel(setup, cv::Point2f(corners[20].x, corners[20].y)), 60000);
    }
    EXPECT_FALSE(calibration.CalibrateDepthPairByColor(A, B, video, pairs, 9, 6));
    EXPECT_TRUE(LogCapture::Instance().Contains("Can't find points"));
    EXPECT_EQ(pairs.DeviceCount(), 0);
    EXPECT_FALSE(std::ifstream(DevicePairCalibration::FileName()).good());
}

TEST_F(SensorPairs, SharedSearchOnRegisteredCopiesAndTheTopSensorReversal)
{
    RecordingSetup setup;
    RecVideo video = TwoSensorRecording(setup, 3);
    // The colour lens in the configuration lets the registered copies be
    // built; without a transform the copy samples the registered image.
    StoreIntrinsics("RIG-D1", ColourCamera());
    StoreIntrinsics("RIG-D2", ColourCamera());
    // Both flags are set before the first run to show that they have no effect by themselves; only
    // "TOP_SENSOR" changes between the two runs.
    SetDeviceConfigInt("RIG-D1", "IR_CALIB_FLIP", 1);
    SetDeviceConfigInt("RIG-D2", "IR_CALIB_FLIP", 1);

    // No top sensor: neither flag is read.
    DevicePairCalibration pairs;
    ASSERT_TRUE(calibration.CalibrateDepthPair(A, B, video, pairs, 9, 6));
    EXPECT_TRUE(LogCapture::Instance().Contains("Frame 0 found all corners"));
    ExpectNearPlacement(pairs.GetTransform(B), SecondSensorPlacement(), CloudUnit(setup), 0.005, 0.3);

    // B on top: A's corners come reversed, a half turn of the board.
    SetDeviceConfigInt("RIG-D2", "TOP_SENSOR", 1);
    DevicePairCalibration flipped;
    // Stored in a second object, so the result without a top sensor remains for the comparison.
    ASSERT_TRUE(calibration.CalibrateDepthPair(A, B, video, flipped, 9, 6));
    Eigen::Matrix3d R, R0;
    Eigen::Vector3d t, t0;
    SplitPair(flipped.GetTransform(B), R, t);
    SplitPair(pairs.GetTransform(B), R0, t0);
    // Reversal pairs corner i with corner 53 - i, which turns the board by 180 degrees in its
    // plane. The results should differ by about that much, so 90 separates the cases with a wide
    // margin.
    EXPECT_GT(AngleBetween(R, R0), 90.0 * kDegree);
}

TEST_F(SensorPairs, RefusalsBeforeTheFrames)
{
    RecVideo video;
    AddTimeline(video, "RIG-D1");
    AddTimeline(video, "RIG-D2");
    // The timelines get 30 and 29 frame sets, differing by just one. The sets are empty because
    // the refusal has to come before any image is needed.
    for (int i = 0; i < 30; ++i)
        video.mTimeLines[0].AddEmptyFrameSet(33 * i);
    for (int i = 0; i < 29; ++i)
        video.mTimeLines[1].AddEmptyFrameSet(33 * i);
    // With both lenses stored, a missing lens cannot be the reason for the refusal.
    StoreIntrinsics("RIG-D1", ColourCamera());
    StoreIntrinsics("RIG-D2", ColourCamera());
    DevicePairCalibration pairs;
    using Procedure = bool (SensorCalibration::*)(const RecDeviceInfo&, const RecDeviceInfo&, RecVideo&,
                                                  DevicePairCalibration&, int, int) const;
    // The four procedures share one signature, so a single loop can hold each of them to the same
    // refusals and messages.
    const Procedure procedures[] = {&SensorCalibration::CalibrateDepthPair,
                                    &SensorCalibration::CalibrateDepthPairByColor,
                                    &SensorCalibration::CalibrateDepthPairByIr, &SensorCalibration::CalibrateColorPair};
    for (Procedure procedure : procedures) {
        LogCapture::Instance().Clear();
        EXPECT_FALSE((calibration.*procedure)(A, B, video, pairs, 9, 6));
        EXPECT_TRUE(LogCapture::Instance().Contains("Different frame counts"));
        // Cleared between the two calls, so each message is tied to the call that should have
        // caused it.
        LogCapture::Instance().Clear();
        EXPECT_FALSE(
            (calibration.*procedure)(A, RecDeviceInfo("NONE", RecDeviceInfo::DeviceType::Intel), video, pairs, 9, 6));
        EXPECT_TRUE(LogCapture::Instance().Contains("Invalid devices"));
    }
    // The same object went through all eight calls, so a transform stored by any of them would
    // show here.
    EXPECT_EQ(pairs.DeviceCount(), 0);
    EXPECT_FALSE(std::ifstream(DevicePairCalibration::FileName()).good());
}

TEST_F(SensorPairs, StoredRotationIsRebuiltFromItsAxisAndAngle)
{
    RecordingSetup setup;
    RecVideo one;
    AddBoardTimeline(one, setup, Board9x6(), RecordingPoses(setup, Board9x6(), 1));
    DevicePairCalibration pairs;
    // A recording with only A's timeline and a single frame is refused, while the one below with
    // both sensors and two frames is accepted.
    EXPECT_FALSE(calibration.CalibrateBaseOrientation(A, one, pairs, 9, 6));

    RecVideo video = TwoSensorRecording(setup, 2);
    // Identity in, identity out.
    ASSERT_TRUE(calibration.CalibrateBaseOrientation(A, video, pairs, 9, 6));
    EXPECT_TRUE(LogCapture::Instance().Contains("Done"));
    // No transform has been set for A yet, so this also shows that the starting value is the
    // identity. In the 4 x 4 layout the diagonal lies at 0, 5, 10 and 15, the multiples of 5.
    const PairMatrix identity = pairs.GetTransform(A);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(identity[size_t(i)], (i % 5 == 0) ? 1.0f : 0.0f, 1e-6f) << i;
    EXPECT_TRUE(std::ifstream(DevicePairCalibration::FileName()).good());

    // A rotation a float past a trace of 3, and an ordinary one, come back
    // finite and as they were, translation kept.
    PairMatrix nearlyIdentity{{1.0000001f, 0, 0, 0.5f, 0, 1.0000001f, 0, -0.25f, 0, 0, 1.0000001f, 2.0f, 0, 0, 0, 1}};
    // The angle of a rotation is acos((trace - 1) / 2). A trace slightly above 3 puts the argument
    // above 1, where acos gives NaN, hence the check for finite values as well as close ones.
    pairs.SetTransform(A, nearlyIdentity);
    ASSERT_TRUE(calibration.CalibrateBaseOrientation(A, video, pairs, 9, 6));
    const PairMatrix rebuilt = pairs.GetTransform(A);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(std::isfinite(rebuilt[size_t(i)]));
        EXPECT_NEAR(rebuilt[size_t(i)], nearlyIdentity[size_t(i)], 1e-5f) << i;
    }
    float turn[16];
    const float axis[3] = {0.3f, -0.8f, 0.5f};
    calib::AxisAngleMatrix(0.7f, axis, turn);
    PairMatrix turned;
    std::copy(turn, turn + 16, turned.begin());
    // Rows are stored one after another, so entries 3, 7 and 11 hold the translation. Here it is
    // (0.1, 0, -0.3), given that the axis-angle matrix leaves entry 7 at zero.
    turned[3] = 0.1f;
    turned[11] = -0.3f;
    LogCapture::Instance().Clear();
    StoreIntrinsics("RIG-D1", ColourCamera());
    StoreIntrinsics("RIG-D2", ColourCamera());
    pairs.SetTransform(B, turned);
    // This procedure is expected to give back the transform already stored for B rather than
    // measure one: the arbitrary turn set above bears no relation to the recorded placement, yet
    // must return within 1e-5.
    ASSERT_TRUE(calibration.CalibrateColorPair(A, B, video, pairs, 9, 6));
    EXPECT_TRUE(LogCapture::Instance().Contains("Calibration done"));
    const PairMatrix back = pairs.GetTransform(B);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(back[size_t(i)], turned[size_t(i)], 1e-5f) << i;
}
