// The rig's in-memory recordings: the board is found in every kind of image
// part, each corner's depth pixel (as the sensor calibrations map it) holds
// the true corner through the field-of-view conversion, the recorder's own
// point conversion agrees with the rig, and two sensors see one board as
// their placement says.

#include "tests/support/calibration/RecordingRig.h"

#include "recorder/PointConversion.h"
#include "recorder/RecPointCloud.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace calibrig;

namespace {

const cv::Size kInnerCorners(6, 4);

// The image part as 8-bit grey, read the way the sensor calibrations read
// each pixel type.
cv::Mat GreyOfImagePart(const RecFrameData& part)
{
    int w = 0, h = 0;
    part.info.GetIntAttribute("RESOLUTION_X", &w);
    part.info.GetIntAttribute("RESOLUTION_Y", &h);
    cv::Mat grey;
    switch (part.info.PixelType()) {
    case RecFrameInfo::Rgb24:
        cv::cvtColor(cv::Mat(h, w, CV_8UC3, const_cast<uint8_t*>(part.bytes.data())), grey, cv::COLOR_BGR2GRAY);
        break;
    case RecFrameInfo::Depth16: {
        double scale = 1.0;
        part.info.GetAttribute("IR_SCALE", &scale);
        cv::Mat(h, w, CV_16UC1, const_cast<uint8_t*>(part.bytes.data())).convertTo(grey, CV_8U, scale, 0);
        break;
    }
    case RecFrameInfo::Encoded:
        cv::cvtColor(cv::imdecode(part.bytes, cv::IMREAD_COLOR), grey, cv::COLOR_BGR2GRAY);
        break;
    }
    return grey;
}

// The corners in the order of `expected`: a 6 x 4 board reads the same
// turned by half a turn.
bool FindCorners(const cv::Mat& grey, const std::vector<cv::Point2f>& expected, std::vector<cv::Point2f>& corners)
{
    if (!cv::findChessboardCorners(grey, kInnerCorners, corners, cv::CALIB_CB_ADAPTIVE_THRESH))
        return false;
    cv::cornerSubPix(grey, corners, cv::Size(11, 11), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 1000, 0.001));
    if (cv::norm(corners.front() - expected.front()) > cv::norm(corners.back() - expected.front()))
        std::reverse(corners.begin(), corners.end());
    return true;
}

uint16_t DepthAt(const RecFrameData& depth, cv::Point pixel)
{
    int w = 0, h = 0;
    depth.info.GetIntAttribute("RESOLUTION_X", &w);
    depth.info.GetIntAttribute("RESOLUTION_Y", &h);
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= w || pixel.y >= h)
        return 0;
    uint16_t z = 0;
    std::memcpy(&z, &depth.bytes[(size_t(pixel.y) * size_t(w) + size_t(pixel.x)) * 2], 2);
    return z;
}

// The corner's point in the depth camera, measured as the calibrations do:
// image corner -> depth pixel -> field-of-view conversion, mirrored back.
bool MeasuredCorner(const RecordingSetup& setup, const RecFrameSet& set, cv::Point2f corner, Eigen::Vector3d& out)
{
    const cv::Point pixel = DepthPixelOfImagePixel(setup, corner);
    const uint16_t z = DepthAt(set.depth, pixel);
    if (z == 0)
        return false;
    out = FovPointFromCamera(FovPoint(setup.depthLens, pixel.x, pixel.y, z / 1000.0));
    return true;
}

struct Kind
{
    const char* name;
    ImagePart image;
    cv::Size size;
    double pixelTolerance;
};

} // namespace

TEST(RecordingRig, EveryImageKindShowsTheBoardOverItsTrueDepth)
{
    const BoardTexture board = ChessboardTexture();
    const std::vector<cv::Point3f> boardCorners = InnerCorners(board);
    const Kind kinds[] = {
        {"colour", ImagePart::Color, {1280, 720}, 0.15},
        {"infrared", ImagePart::Infrared16, {640, 480}, 0.15},
        {"jpeg", ImagePart::Jpeg, {1280, 720}, 0.2},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        RecordingSetup setup;
        setup.image = kind.image;
        setup.imageSize = kind.size;
        const std::vector<Pose> poses = RecordingPoses(setup, board, 3);
        RecVideo video;
        ASSERT_EQ(AddBoardTimeline(video, setup, board, poses), 0);
        ASSERT_EQ(video.GetTimeline(0).FrameSetCount(), 3);
        for (int n = 0; n < 3; ++n) {
            const RecFrameSet& set = *video.GetFrameSet(0, n);
            const cv::Mat grey = GreyOfImagePart(set.color);
            ASSERT_EQ(grey.size(), kind.size);
            const std::vector<cv::Point2f> truth = TruthProjection(RegisteredImageCamera(setup), poses[size_t(n)],
                                                                   boardCorners);
            std::vector<cv::Point2f> corners;
            ASSERT_TRUE(FindCorners(grey, truth, corners)) << "frame " << n;
            EXPECT_LT(RmsDistance(corners, truth), kind.pixelTolerance) << "frame " << n;
            double worst = 0.0;
            for (size_t k = 0; k < corners.size(); ++k) {
                Eigen::Vector3d measured;
                ASSERT_TRUE(MeasuredCorner(setup, set, corners[k], measured)) << "corner " << k;
                worst = std::max(worst, (measured - BoardPointInCamera(poses[size_t(n)], boardCorners[k])).norm());
            }
            // Truncation to the depth pixel moves a corner by up to one
            // pixel (about 1 mm at half a metre) plus the millimetre steps.
            EXPECT_LT(worst, 0.0025) << "frame " << n;
        }
    }
}

TEST(RecordingRig, RecorderPointConversionAgreesWithTheRig)
{
    // The recorder turns the rig's depth into points on the board plane, and
    // colours each point from the registered image part, for colour and
    // infrared alike.
    const BoardTexture board = ChessboardTexture();
    for (ImagePart image : {ImagePart::Color, ImagePart::Infrared16}) {
        RecordingSetup setup;
        setup.image = image;
        setup.imageSize = image == ImagePart::Color ? cv::Size(1280, 720) : cv::Size(640, 480);
        const Pose pose = RecordingPoses(setup, board, 2).back();
        const RecFrameSet set = BoardFrameSet(setup, MakeRayField(RegisteredImageCamera(setup)), board, pose, 5);
        RecPointCloud cloud;
        cloud.Init();
        ASSERT_TRUE(DepthFrameToPointCloud(cloud, set, 0.0f, 1.0f, true, true));
        ASSERT_GT(cloud.GetPointCount(), 5000);

        cv::Matx33d R;
        cv::Rodrigues(pose.rvec, R);
        const cv::Vec3d n = R * cv::Vec3d(0, 0, 1);
        const double d = n.dot(pose.tvec);
        double worst = 0.0;
        for (int i = 0; i < cloud.GetPointCount(); i += 13) {
            const RecPoint& p = cloud.GetPoint(i);
            // Normalised depth times "MAX_DEPTH" millimetres, in metres.
            const Eigen::Vector3d q = FovPointFromCamera(Eigen::Vector3d(p.x, p.y, p.z) * setup.maxDepth / 1000.0);
            worst = std::max(worst, std::fabs(n[0] * q.x() + n[1] * q.y() + n[2] * q.z() - d));
        }
        EXPECT_LT(worst, 0.0015);

        // The points' colours, laid out on the depth grid (white where the
        // board has no depth), show the board's corners where the depth lens
        // sees them.
        cv::Mat painted(setup.depthLens.height, setup.depthLens.width, CV_8UC1, cv::Scalar(255));
        for (int i = 0; i < cloud.GetPointCount(); ++i) {
            const RecPoint& p = cloud.GetPoint(i);
            painted.at<uint8_t>(p.row, p.column) = p.r;
        }
        std::vector<cv::Point2f> expected;
        for (const cv::Point3f& c : InnerCorners(board)) {
            Eigen::Vector2d pixel;
            ASSERT_TRUE(simscene::Project(setup.depthLens, BoardPointInCamera(pose, c), pixel));
            expected.emplace_back(float(pixel.x()), float(pixel.y()));
        }
        std::vector<cv::Point2f> found;
        ASSERT_TRUE(FindCorners(painted, expected, found));
        EXPECT_LT(RmsDistance(found, expected), 0.3);
    }
}

TEST(RecordingRig, TwoSensorsSeeOneBoardAsTheirPlacementSays)
{
    const BoardTexture board = ChessboardTexture();
    const std::vector<cv::Point3f> boardCorners = InnerCorners(board);
    RecordingSetup first;
    RecordingSetup second;
    second.serial = "RIG-D2";
    simscene::Extrinsic placement;
    placement.rotation = Eigen::AngleAxisd(0.06, Eigen::Vector3d(0.1, 1.0, -0.2).normalized()).toRotationMatrix();
    placement.translation = Eigen::Vector3d(-0.03, 0.01, 0.015);
    const std::vector<Pose> poses = RecordingPoses(first, board, 4);
    RecVideo video;
    ASSERT_EQ(AddBoardTimeline(video, first, board, poses), 0);
    ASSERT_EQ(AddBoardTimeline(video, second, board, poses, placement), 1);
    EXPECT_EQ(video.FindDeviceIndex("RIG-D2"), 1);
    EXPECT_EQ(video.GetDeviceInfo(1).Kind(), RecDeviceInfo::DeviceType::Intel);
    EXPECT_EQ(video.GetMaxFramesCount(), 4);
    EXPECT_EQ(video.GetTimeline(1).mTimes, (std::vector<int32_t>{0, 33, 66, 99}));
    EXPECT_EQ(video.GetFrameSet(1, 0)->depth.info.Identifier(), "RIG-D2");

    for (int n = 0; n < 4; ++n) {
        const Pose& pose = poses[size_t(n)];
        const std::vector<cv::Point2f> truthA = TruthProjection(RegisteredImageCamera(first), pose, boardCorners);
        const std::vector<cv::Point2f> truthB =
            TruthProjection(RegisteredImageCamera(second), PoseInSecondSensor(pose, placement), boardCorners);
        std::vector<cv::Point2f> a, b;
        ASSERT_TRUE(FindCorners(GreyOfImagePart(video.GetFrameSet(0, n)->color), truthA, a)) << n;
        ASSERT_TRUE(FindCorners(GreyOfImagePart(video.GetFrameSet(1, n)->color), truthB, b)) << n;
        double worst = 0.0;
        for (size_t k = 0; k < a.size(); ++k) {
            Eigen::Vector3d pa, pb;
            ASSERT_TRUE(MeasuredCorner(first, *video.GetFrameSet(0, n), a[k], pa));
            ASSERT_TRUE(MeasuredCorner(second, *video.GetFrameSet(1, n), b[k], pb));
            worst = std::max(worst, (placement.rotation * pa + placement.translation - pb).norm());
        }
        EXPECT_LT(worst, 0.004) << "frame " << n;
    }
}
