// Camera extrinsics against a depth space on the rig's recordings: the
// colour camera of one sensor (frame pairs), a second device's camera
// against the first one's depth (measured or given corners), and the
// refusals that must leave the configuration and the pair list alone.

#include "tests/Sources/Calibration/Sensor/PairTestSupport.h"
#include "tests/Sources/Device/DeviceTestSupport.h"

#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"
#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "recorder/RecVideo.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <Eigen/Geometry>

#include <cmath>
#include <fstream>

using namespace calibrig;
using namespace sensortest;
using namespace pairtest;

namespace {

// A frame set holding only a colour picture of the board.
RecFrameSet ColourViewFrameSet(const std::string& serial, const CameraTruth& camera, const RayField& rays,
                               const BoardTexture& board, const Pose& pose, uint64_t seed)
{
    // The seed is passed in so that a caller can give every view a different one and still get the
    // same pictures on each run.
    RenderOptions options;
    options.seed = seed;
    const cv::Mat grey = Render(camera, rays, board, pose, options);
    cv::Mat bgr;
    // The frame info below declares three bytes per pixel, so the grey rendering is widened before
    // its bytes are copied. A 640 x 480 picture would give 640 * 480 * 3 = 921600 bytes. The depth
    // part of the set stays empty.
    cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
    RecFrameInfo info;
    info.Init(serial, bgr.cols, bgr.rows, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
    RecFrameSet set;
    set.color.Assign(bgr.data, int(bgr.total() * bgr.elemSize()), info);
    return set;
}

// GoogleTest builds a new fixture object for each test, so every test gets its own ConfigFolder.
// The log capture is a singleton and would keep the lines of earlier tests; it is cleared in SetUp
// because many checks ask whether a message is present or absent.
class SensorExtrinsics : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void SetUp() override { LogCapture::Instance().Clear(); }

    velmoratest::ConfigFolder folder{""};
    const BoardTexture board = Board9x6();
    RecordingSetup setup;
    // Used twice: to render the colour views and as the truth for the calibrated result, so both
    // must take it from here.
    const simscene::Extrinsic depthToColour = DepthTruth::DefaultExtrinsic();
};

// Even frames: the board with an image registered to the depth; odd frames:
// the colour camera's view of the same pose.
RecVideo ColourPairRecording(const RecordingSetup& setup, const BoardTexture& board,
                             const simscene::Extrinsic& depthToColour, int pairCount)
{
    // Pair i occupies frames 2i and 2i + 1, taken at 66i and 66i + 33; pair 2, for example, is
    // frames 4 and 5 at 132 and 165. Both frames of a pair are rendered from one board pose, the
    // second after moving it into the colour camera, which is what ties the two cameras together.
    RecVideo video;
    RecTimeline& timeline = AddTimeline(video, setup.serial);
    const std::vector<Pose> poses = RecordingPoses(setup, board, pairCount);
    const RayField depthRays = MakeRayField(RegisteredImageCamera(setup));
    const CameraTruth colour = ColourCamera();
    const RayField colourRays = MakeRayField(colour);
    for (int i = 0; i < pairCount; ++i) {
        timeline.AddCopy(BoardFrameSet(setup, depthRays, board, poses[size_t(i)], 11 + i), 66 * i);
        timeline.AddCopy(ColourViewFrameSet(setup.serial, colour, colourRays, board,
                                            PoseInSecondSensor(poses[size_t(i)], depthToColour), 91 + i),
                         66 * i + 33);
    }
    // The frame count is set by hand to match the two sets added per pair: five pairs make ten
    // frames.
    timeline.mFramesCount = 2 * pairCount;
    return video;
}

} // namespace

TEST_F(SensorExtrinsics, ColourCameraPoseIsWrittenAndSurvivesAReload)
{
    // The colour intrinsics have to be stored first, as the calibration looks them up by the
    // device's serial and refuses to run without them.
    StoreIntrinsics(setup.serial, ColourCamera());
    RecVideo video = ColourPairRecording(setup, board, depthToColour, 5);
    SensorCalibration calibration;
    const RecDeviceInfo device(setup.serial, RecDeviceInfo::DeviceType::Intel);
    ASSERT_TRUE(calibration.CalibrateColorExtrinsics(device, video, 9, 6));
    EXPECT_TRUE(LogCapture::Instance().Contains("Calibrate extrinsics parameters for color sensor RIG-D1"));
    EXPECT_TRUE(LogCapture::Instance().Contains("Error "));
    EXPECT_TRUE(LogCapture::Instance().Contains("Calibration done"));

    // Reloading before reading makes the checks see what was saved and not values left in memory.
    ReloadDevicesConfig();
    double v[6];
    const char* keys[6] = {"r0", "r1", "r2", "t0", "t1", "t2"};
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(GetDeviceConfigDouble(setup.serial.c_str(), keys[i], &v[i])) << keys[i];
    // X_colour = R p + t for a cloud point p: the camera truth with the
    // cloud's axes and units.
    cv::Mat R;
    // r0 to r2 form a rotation vector, its direction the axis and its length the angle, so it is
    // expanded into a matrix before comparing.
    cv::Rodrigues(cv::Vec3d(v[0], v[1], v[2]), R);
    // A cloud point is first turned into the depth camera's axes by Flip() and then rotated to the
    // colour camera, so Flip() stands on the right. The translation is already in the colour
    // camera's axes and needs only the change from cloud units to metres.
    EXPECT_LT(AngleBetween(ToEigen(R), depthToColour.rotation * Flip()), 0.2 * kDegree);
    const Eigen::Vector3d t = Eigen::Vector3d(v[3], v[4], v[5]) * CloudUnit(setup);
    EXPECT_LT((t - depthToColour.translation).norm(), 0.003);
}

TEST_F(SensorExtrinsics, ColourRefusalsWriteNothing)
{
    const RecDeviceInfo device(setup.serial, RecDeviceInfo::DeviceType::Intel);
    SensorCalibration calibration;
    RecVideo video = ColourPairRecording(setup, board, depthToColour, 3);

    // An odd frame count is refused without a word.
    StoreIntrinsics(setup.serial, ColourCamera());
    // Three pairs make six frame sets. Without the last one, five remain and the final depth frame
    // has no colour partner.
    video.mTimeLines[0].mFrameSets.pop_back();
    EXPECT_FALSE(calibration.CalibrateColorExtrinsics(device, video, 9, 6));
    EXPECT_FALSE(LogCapture::Instance().Contains("Calibrate extrinsics"));
    // A device the recording lacks, too.
    EXPECT_FALSE(calibration.CalibrateColorExtrinsics(RecDeviceInfo("OTHER", RecDeviceInfo::DeviceType::Intel),
                                                      video, 9, 6));
    EXPECT_FALSE(LogCapture::Instance().Contains("Calibrate extrinsics"));
    // No file may exist after a refusal. The check also relies on StoreIntrinsics not writing one
    // itself.
    EXPECT_FALSE(std::ifstream("devicesConfig.xml").good());
}

TEST_F(SensorExtrinsics, MissingK3RefusesTheCamera)
{
    const RecDeviceInfo device(setup.serial, RecDeviceInfo::DeviceType::Intel);
    // The final argument is the only difference from the way the other tests store this camera, so
    // the refusal can be put down to the incomplete intrinsics. Unlike an odd frame count, this
    // refusal is logged.
    StoreIntrinsics(setup.serial, ColourCamera(), false);
    RecVideo video = ColourPairRecording(setup, board, depthToColour, 2);
    SensorCalibration calibration;
    EXPECT_FALSE(calibration.CalibrateColorExtrinsics(device, video, 9, 6));
    EXPECT_TRUE(LogCapture::Instance().Contains("Can't retrieve intrinsics of device RIG-D1"));
    double r0 = 0.0;
    EXPECT_FALSE(GetDeviceConfigDouble(setup.serial.c_str(), "r0", &r0));
    EXPECT_FALSE(std::ifstream("devicesConfig.xml").good());
}

TEST_F(SensorExtrinsics, NoBoardInAnyPairFails)
{
    const RecDeviceInfo device(setup.serial, RecDeviceInfo::DeviceType::Intel);
    StoreIntrinsics(setup.serial, ColourCamera());
    RecVideo video = ColourPairRecording(setup, board, depthToColour, 2);
    // Only the depth-side search can succeed: the colour views are blank.
    for (int i = 1; i < 4; i += 2) {
        // GetFrameSet points into the recording, so the fill changes the stored frame itself. With
        // two pairs the colour views are frames 1 and 3; a uniform value leaves no edges for the
        // board search.
        RecFrameSet* set = video.mTimeLines[0].GetFrameSet(i);
        std::fill(set->color.bytes.begin(), set->color.bytes.end(), 200);
    }
    SensorCalibration calibration;
    EXPECT_FALSE(calibration.CalibrateColorExtrinsics(device, video, 9, 6));
    // Here the device and its intrinsics are accepted and the run fails later, for want of a
    // usable pair, so a failure message is expected and r0 must still be absent.
    EXPECT_TRUE(LogCapture::Instance().Contains("Calibration failed"));
    double r0 = 0.0;
    EXPECT_FALSE(GetDeviceConfigDouble(setup.serial.c_str(), "r0", &r0));
}

namespace {

// A's depth sensor with 10 frames, B's colour camera (placed by
// `aToB`) with 7; B's first two views are blank when asked.
RecVideo DevicePairRecording(const RecordingSetup& setup, const BoardTexture& board,
                             const simscene::Extrinsic& aToB, const std::string& serialB, bool blankFirstTwo,
                             std::vector<Pose>& poses)
{
    // Both timelines are rendered from the same list of poses, so frame i of A and frame i of B
    // show the board in one position. The poses are handed back because the test with given points
    // computes A's true corners from them.
    RecVideo video;
    poses = RecordingPoses(setup, board, 10);
    AddBoardTimeline(video, setup, board, poses);
    RecTimeline& timeline = AddTimeline(video, serialB);
    const CameraTruth colour = ColourCamera();
    const RayField rays = MakeRayField(colour);
    for (int i = 0; i < 7; ++i) {
        RecFrameSet set = ColourViewFrameSet(serialB, colour, rays, board, PoseInSecondSensor(poses[size_t(i)], aToB),
                                             200 + i);
        // The blank views keep their place in the timeline, so the later frames of B still line up
        // with those of A.
        if (blankFirstTwo && i < 2)
            std::fill(set.color.bytes.begin(), set.color.bytes.end(), 200);
        timeline.AddCopy(set, 33 * i);
    }
    timeline.mFramesCount = 7;
    return video;
}

// The calibrated pair maps B's camera points into A's cloud, the reverse of aToB. From q = E p + e
// follows p = E^T (q - e), which Flip() then turns into cloud axes; this is where the transpose
// and the minus sign come from. Multiplying t by the unit compares the offset in metres, within
// the given limits.
void ExpectPairNearTruth(const DevicePairCalibration& pairs, const RecDeviceInfo& B,
                         const simscene::Extrinsic& aToB, double unit, double metres, double degrees)
{
    Eigen::Matrix3d R;
    Eigen::Vector3d t;
    SplitPair(pairs.GetTransform(B), R, t);
    // p_A = F E^T q_B - F E^T e / unit for B's camera point q_B (cloud units).
    const Eigen::Matrix3d expectedR = Flip() * aToB.rotation.transpose();
    const Eigen::Vector3d expectedT = -Flip() * aToB.rotation.transpose() * aToB.translation;
    EXPECT_LT(AngleBetween(R, expectedR), degrees * kDegree);
    EXPECT_LT((t * unit - expectedT).norm(), metres);
}

} // namespace

TEST_F(SensorExtrinsics, DevicePairUsesTheFramesBothDevicesHold)
{
    simscene::Extrinsic aToB;
    aToB.rotation = Eigen::AngleAxisd(0.08, Eigen::Vector3d(0.1, 1.0, 0.0).normalized()).toRotationMatrix();
    aToB.translation = Eigen::Vector3d(-0.06, 0.01, 0.02);
    std::vector<Pose> poses;
    RecVideo video = DevicePairRecording(setup, board, aToB, "RIG-C2", false, poses);
    StoreIntrinsics("RIG-C2", ColourCamera());
    const RecDeviceInfo A(setup.serial, RecDeviceInfo::DeviceType::Intel);
    const RecDeviceInfo B("RIG-C2", RecDeviceInfo::DeviceType::Intel);
    DevicePairCalibration pairs;
    SensorCalibration calibration;
    // A has ten frames and B seven, so frames 0 to 6 can be paired. The log checks below confirm
    // both ends: frame 6 is reported and frame 7 is not.
    ASSERT_TRUE(calibration.CalibrateDevicePair(A, B, video, pairs, 9, 6, false));
    EXPECT_TRUE(LogCapture::Instance().Contains("Calibrate extrinsics parameters for devices RIG-D1 RIG-C2"));
    EXPECT_TRUE(LogCapture::Instance().Contains("Frame 0 found all corners"));
    EXPECT_TRUE(LogCapture::Instance().Contains("Frame 6 "));
    EXPECT_FALSE(LogCapture::Instance().Contains("Frame 7 "));
    EXPECT_TRUE(std::ifstream(DevicePairCalibration::FileName()).good());
    ExpectPairNearTruth(pairs, B, aToB, CloudUnit(setup), 0.005, 0.3);

    // OpenCV's stereo calibration of the same corners, intrinsics fixed,
    // lands as near: the depth side's pinhole is the registered lens.
    SensorCalibration corners;
    std::vector<std::vector<cv::Point3f>> objects;
    std::vector<std::vector<cv::Point2f>> imagesA, imagesB;
    for (int i = 0; i < 7; ++i) {
        BiVector<calib::Vec2> a, b;
        const RecFrameSet* setA = video.GetTimeline(0).GetFrameSet(i);
        ASSERT_TRUE(corners.FindChessboardInFrameSet(setA, 9, 6, false, a));
        ASSERT_TRUE(corners.FindChessboardInFrameSet(video.GetTimeline(1).GetFrameSet(i), 9, 6, false, b));
        std::vector<cv::Point2f> pa, pb;
        for (int k = 0; k < 54; ++k) {
            pa.emplace_back(a[k].x, a[k].y);
            pb.emplace_back(b[k].x, b[k].y);
        }
        // The same object points serve all views. If a search starts at the other end of the
        // board, the labels amount to a half turn of the board in its plane, which leaves the pose
        // between the cameras unchanged as long as both pictures start at the same end.
        objects.push_back(InnerCorners(board));
        imagesA.push_back(pa);
        imagesB.push_back(pb);
    }
    const CameraTruth registered = RegisteredImageCamera(setup);
    const CameraTruth colour = ColourCamera();
    // stereoCalibrate takes the camera matrices and distortions as in-out arguments, so they are
    // passed as Mats; CALIB_FIX_INTRINSIC keeps their values as given.
    cv::Mat KA(registered.K), DA(registered.D), KB(colour.K), DB(colour.D), Rs, Ts, Es, Fs;
    cv::stereoCalibrate(objects, imagesA, imagesB, KA, DA, KB, DB, registered.size, Rs, Ts, Es, Fs,
                        cv::CALIB_FIX_INTRINSIC);
    // OpenCV returns the transform from the first camera to the second, the same direction as
    // aToB, so it can go through the same comparison. Its translation has the unit of the object
    // points.
    simscene::Extrinsic stereo;
    stereo.rotation = ToEigen(Rs);
    stereo.translation = Eigen::Vector3d(Ts.at<double>(0), Ts.at<double>(1), Ts.at<double>(2));
    ExpectPairNearTruth(pairs, B, stereo, CloudUnit(setup), 0.005, 0.3);
}

TEST_F(SensorExtrinsics, DevicePairFromPointsPairsEachFrameWithItsOwnPoints)
{
    simscene::Extrinsic aToB;
    aToB.rotation = Eigen::AngleAxisd(-0.05, Eigen::Vector3d(1.0, 0.3, 0.0).normalized()).toRotationMatrix();
    aToB.translation = Eigen::Vector3d(0.05, -0.02, 0.01);
    std::vector<Pose> poses;
    RecVideo video = DevicePairRecording(setup, board, aToB, "RIG-C3", true, poses);
    StoreIntrinsics("RIG-C3", ColourCamera());
    const RecDeviceInfo A(setup.serial, RecDeviceInfo::DeviceType::Intel);
    const RecDeviceInfo B("RIG-C3", RecDeviceInfo::DeviceType::Intel);
    SensorCalibration calibration;
    DevicePairCalibration pairs;

    // A's true corners in cloud units for the 7 frames both hold; frames 0
    // and 1 (not seen by B) get points far off, which must stay unused.
    const std::vector<cv::Point3f> boardCorners = InnerCorners(board);
    // Points are laid out frame by frame, 54 per frame, so frame f begins at index 54 f and frame
    // 2 at 108. The shift for frames 0 and 1 makes a wrong pairing visible: using them, or handing
    // frame 2 the points from index 0, would throw the result far off. The count cuts the list
    // short, so 377 lacks just the last corner of frame 6.
    const auto makePoints = [&](int count) {
        BiVector<calib::Vec3> points;
        for (int f = 0; f < 7; ++f) {
            for (const cv::Point3f& c : boardCorners) {
                // Flip() and the division by the cloud unit turn metres in camera axes into cloud
                // coordinates, the space the calibration expects for A.
                Eigen::Vector3d p = Flip() * BoardPointInCamera(poses[size_t(f)], c) / CloudUnit(setup);
                if (f < 2)
                    p += Eigen::Vector3d(3.0, -2.0, 5.0);
                if (points.Count() < count)
                    points.PushBack(calib::Vec3{float(p.x()), float(p.y()), float(p.z())});
            }
        }
        return points;
    };
    // Seven frames of 9 * 6 corners give 378 points. Frames that B cannot see count as well, since
    // the total is checked against all frames both devices hold.
    BiVector<calib::Vec3> points = makePoints(378);
    ASSERT_EQ(points.Count(), 378);
    ASSERT_TRUE(calibration.CalibrateDevicePairFromPoints(A, B, points, video, pairs, 9, 6, false));
    // The call empties the caller's list on success, and the refused call below does the same, so
    // a list cannot be passed in twice.
    EXPECT_EQ(points.Count(), 0);
    EXPECT_TRUE(LogCapture::Instance().Contains("Frame 1 NOT found corners"));
    EXPECT_TRUE(LogCapture::Instance().Contains("Frame 2 found all corners"));
    // The limits are tighter than in the measured case, 2 mm and 0.1 degrees against 5 mm and 0.3,
    // because A's corners are exact here and only B's come from a picture.
    ExpectPairNearTruth(pairs, B, aToB, CloudUnit(setup), 0.002, 0.1);

    // A point count other than columns x rows x frames: refused, released.
    BiVector<calib::Vec3> short_ = makePoints(377);
    // A separate pair list is used because the first one already holds B; on an empty one, a count
    // of zero proves that the refusal added nothing.
    DevicePairCalibration untouched;
    EXPECT_FALSE(calibration.CalibrateDevicePairFromPoints(A, B, short_, video, untouched, 9, 6, false));
    EXPECT_EQ(short_.Count(), 0);
    EXPECT_EQ(untouched.DeviceCount(), 0);
}
