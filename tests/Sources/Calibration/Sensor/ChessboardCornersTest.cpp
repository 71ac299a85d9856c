// Chessboard corners in recorded frame sets of the rig: corner order, the
// image-to-depth mapping of each image kind, 3D corners against the truth,
// holes in the depth, the per-frame records of a recording and the board
// points inside the outer corners.

#include "tests/Sources/Calibration/Sensor/SensorTestSupport.h"

#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "recorder/RecVideo.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>

#include <cmath>
#include <cstring>

using namespace calibrig;
using namespace sensortest;

namespace {

// The built-in defaults are loaded once for the suite. The log capture is one shared instance, so
// it is cleared before each test to keep messages of an earlier test from satisfying a check.
class ChessboardCorners : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void SetUp() override { LogCapture::Instance().Clear(); }
};

// Overwrites one 16-bit depth sample. Rows are taken as packed without padding, so at a width of
// 640 the pixel (200, 210) starts at byte (210 * 640 + 200) * 2 = 269200. The position is not
// checked; callers must stay inside the image.
void SetDepth(RecFrameSet& set, int column, int row, uint16_t value)
{
    const int w = GetResolutionX(set.depth.info);
    std::memcpy(&set.depth.bytes[(size_t(row) * size_t(w) + size_t(column)) * 2], &value, 2);
}

// Gives the depth pixel under an image corner, with s as the scale and o as the row offset, which
// is subtracted before scaling. With s = 0.5 and o = -120 the corner (400, 300) gives (200, 210).
// The casts cut off fractions instead of rounding.
cv::Point MappedPixel(const calib::Vec2& c, float s, float o)
{
    return cv::Point(int(s * c.x), int((c.y - o) * s));
}

// The corners as OpenCV points.
std::vector<cv::Point2f> AsPoints(const BiVector<calib::Vec2>& corners)
{
    std::vector<cv::Point2f> out;
    for (const calib::Vec2& c : corners)
        out.emplace_back(c.x, c.y);
    return out;
}

// One image kind for the loops below; the name appears in the trace of a failure.
struct Kind
{
    const char* name;
    ImagePart image;
    cv::Size size;
};

} // namespace

TEST_F(ChessboardCorners, NineBySixBoardGivesFiftyFourCornersInBothOrders)
{
    const BoardTexture board = Board9x6();
    RecordingSetup setup;
    const Pose pose = RecordingPoses(setup, board, 3)[1];
    const RecFrameSet set = BoardFrameSet(setup, MakeRayField(RegisteredImageCamera(setup)), board, pose, 3);
    SensorCalibration calibration;

    BiVector<calib::Vec2> corners;
    ASSERT_TRUE(calibration.FindChessboardInFrameSet(&set, 9, 6, false, corners));
    ASSERT_EQ(corners.Count(), 54);
    const std::vector<cv::Point2f> truth =
        TruthProjection(RegisteredImageCamera(setup), pose, InnerCorners(board));
    std::vector<cv::Point2f> found = AsPoints(corners);
    // The search may start at either end of the board. If the last corner found is nearer to the
    // first true corner than the first one is, the copy is turned round; the list in corners keeps
    // its order for the checks below.
    if (cv::norm(found.front() - truth.front()) > cv::norm(found.back() - truth.front()))
        std::reverse(found.begin(), found.end());
    EXPECT_LT(RmsDistance(found, truth), 0.2);

    BiVector<calib::Vec2> reversed;
    ASSERT_TRUE(calibration.FindChessboardInFrameSet(&set, 9, 6, true, reversed));
    ASSERT_EQ(reversed.Count(), 54);
    // The flag turns the whole list round, so corner i becomes corner 53 - i.
    EXPECT_FLOAT_EQ(reversed[0].x, corners[53].x);
    EXPECT_FLOAT_EQ(reversed[0].y, corners[53].y);
    EXPECT_FLOAT_EQ(reversed[53].x, corners[0].x);

    // The list is appended to, not replaced.
    ASSERT_TRUE(calibration.FindChessboardInFrameSet(&set, 9, 6, false, reversed));
    // The 54 corners of the earlier search stay in front, so the new ones start at index 54. A
    // caller that reuses a list has to clear it first.
    EXPECT_EQ(reversed.Count(), 108);
    EXPECT_FLOAT_EQ(reversed[54].x, corners[0].x);

    // No board in the picture, no image part, an unknown pixel type.
    BiVector<calib::Vec2> none;
    RecFrameSet blank = set;
    std::fill(blank.color.bytes.begin(), blank.color.bytes.end(), 200);
    EXPECT_FALSE(calibration.FindChessboardInFrameSet(&blank, 9, 6, false, none));
    RecFrameSet empty;
    EXPECT_FALSE(calibration.FindChessboardInFrameSet(&empty, 9, 6, false, none));
    EXPECT_FALSE(calibration.FindChessboardInFrameSet(nullptr, 9, 6, false, none));
    // The picture still shows the board and only the pixel type changes, so the refusal must come
    // from the type.
    RecFrameSet odd = set;
    odd.color.info.SetPixelType(RecFrameInfo::Infrared8);
    EXPECT_FALSE(calibration.FindChessboardInFrameSet(&odd, 9, 6, false, none));
    // The same list went through all the failed searches, so none of them may leave corners
    // behind.
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(ChessboardCorners, EveryImageKindGivesCornersWithinTwoMillimetresOfTheTruth)
{
    const BoardTexture board = Board9x6();
    const std::vector<cv::Point3f> boardCorners = InnerCorners(board);
    const Kind kinds[] = {
        {"colour", ImagePart::Color, {1280, 720}},
        {"infrared", ImagePart::Infrared16, {640, 480}},
        {"jpeg", ImagePart::Jpeg, {1280, 720}},
    };
    SensorCalibration calibration;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        RecordingSetup setup;
        setup.image = kind.image;
        setup.imageSize = kind.size;
        const std::vector<Pose> poses = RecordingPoses(setup, board, 3);
        // The rays depend on the camera and not on the pose, so one field serves all poses of a
        // kind.
        const RayField rays = MakeRayField(RegisteredImageCamera(setup));
        for (size_t n = 0; n < poses.size(); ++n) {
            const RecFrameSet set = BoardFrameSet(setup, rays, board, poses[n], 10 + n);
            BiVector<calib::Vec2> corners;
            BiVector<calib::Vec3> points;
            // The same frame set is passed twice, as the source of the picture and of the depth.
            ASSERT_TRUE(calibration.FindChessboard3DInFrameSet(&set, &set, 9, 6, false, corners, points))
                << "pose " << n;
            ASSERT_EQ(points.Count(), 54);
            // The board's order may start at either end.
            const Eigen::Vector3d first = CloudPointInCamera(points[0], setup);
            const bool fromLast = (first - BoardPointInCamera(poses[n], boardCorners.back())).norm() <
                                  (first - BoardPointInCamera(poses[n], boardCorners.front())).norm();
            double worst = 0.0;
            for (int k = 0; k < 54; ++k) {
                const cv::Point3f& truth = boardCorners[size_t(fromLast ? 53 - k : k)];
                // The largest error of the 54 corners counts, not the mean, so a single badly
                // mapped corner fails the pose. Distances are in metres.
                worst = std::max(worst, (CloudPointInCamera(points[k], setup) -
                                         BoardPointInCamera(poses[n], truth)).norm());
            }
            EXPECT_LT(worst, 0.002) << "pose " << n;
        }
    }
}

TEST_F(ChessboardCorners, ImageCornerFallsOnTheDepthPixelOfEachKind)
{
    // Colour 1280 x 720 over depth 640 x 480: s = 0.5, o = -120, so (400, 300)
    // lies over (200, 210); an infrared image of those sizes four columns and
    // one row further left and up.
    RecordingSetup setup;
    const BoardTexture board = Board9x6();
    RecFrameSet set = BoardFrameSet(setup, MakeRayField(RegisteredImageCamera(setup)), board,
                                    RecordingPoses(setup, board, 1)[0], 1);
    // With all depth at zero, the one sample set below is the only possible source of a point.
    std::fill(set.depth.bytes.begin(), set.depth.bytes.end(), 0);
    SensorCalibration calibration;
    struct Case
    {
        int pixelType;
        int column, row;
    };
    for (const Case& c : {Case{RecFrameInfo::Rgb24, 200, 210}, Case{RecFrameInfo::Depth16, 196, 209}}) {
        SCOPED_TRACE(c.pixelType);
        RecFrameSet probe = set;
        probe.color.info.SetPixelType(c.pixelType);
        SetDepth(probe, c.column, c.row, 600);
        BiVector<calib::Vec2> corner;
        // A list that already holds corners is used as it is and no board is searched, which is
        // why a single corner will do for a 9 x 6 board.
        corner.PushBack(calib::Vec2{400, 300});
        BiVector<calib::Vec3> points;
        ASSERT_TRUE(calibration.FindChessboard3DInFrameSet(&probe, &probe, 9, 6, false, corner, points));
        ASSERT_EQ(points.Count(), 1);
        const Eigen::Vector3d expected =
            FovPoint(setup.depthLens, c.column, c.row, 600.0 / setup.maxDepth);
        EXPECT_NEAR(points[0].x, expected.x(), 1e-6);
        EXPECT_NEAR(points[0].y, expected.y(), 1e-6);
        EXPECT_NEAR(points[0].z, 0.06, 1e-6);
        // The other kind's pixel holds nothing.
        SetDepth(probe, c.column, c.row, 0);
        // Puts the sample where the other case expects it: (196, 209) for colour and (200, 210)
        // for infrared. A mapping that ignored the pixel type would find it in one of the two
        // cases.
        SetDepth(probe, c.column == 200 ? 196 : 200, c.column == 200 ? 209 : 210, 600);
        // Emptied so that the count below speaks for this call alone.
        points.Clear();
        EXPECT_FALSE(calibration.FindChessboard3DInFrameSet(&probe, &probe, 9, 6, false, corner, points));
        EXPECT_EQ(points.Count(), 0);
    }
}

TEST_F(ChessboardCorners, HoleUnderACornerFailsTheSearchButIsSkippedByTheRecord)
{
    RecordingSetup setup;
    const BoardTexture board = Board9x6();
    const Pose pose = RecordingPoses(setup, board, 3)[2];
    RecVideo video;
    ASSERT_EQ(AddBoardTimeline(video, setup, board, {pose}), 0);
    // A reference into the video, so the depth edits below also change what MakeChessboardFrame
    // reads.
    RecFrameSet& set = *video.GetFrameSet(0, 0);
    SensorCalibration calibration;
    BiVector<calib::Vec2> corners;
    ASSERT_TRUE(calibration.FindChessboardInFrameSet(&set, 9, 6, false, corners));
    const cv::Point pixel = MappedPixel(corners[17], 0.5f, -120.0f);
    // Kept to undo the first hole before the second one is made.
    const RecFrameSet original = set;

    // A sample at the top of the range is no point of the cloud, yet not 0.
    SetDepth(set, pixel.x, pixel.y, uint16_t(setup.maxDepth));
    BiVector<calib::Vec3> points;
    BiVector<calib::Vec2> given = corners;
    // The search stops at the first corner without a point. The hole lies under corner 17, so
    // corners 0 to 16 have already given their 17 points.
    EXPECT_FALSE(calibration.FindChessboard3DInFrameSet(&set, &set, 9, 6, false, given, points));
    EXPECT_EQ(points.Count(), 17); // the points before the hole stay
    EXPECT_EQ(given.Count(), 54);  // the given corners were used, not searched

    ChessboardFrame record;
    ASSERT_TRUE(calibration.MakeChessboardFrame(video.GetDeviceInfo(0), video, 0, 9, 6, record));
    EXPECT_TRUE(record.has3D);
    EXPECT_EQ(record.corners.Count(), 54);
    // One corner was skipped, so points and corners no longer match index by index.
    EXPECT_EQ(record.points.Count(), 53);
    // The record points at the frame set inside the video and holds no copy, so the video must
    // outlive it.
    EXPECT_EQ(record.frameSet, &set);
    EXPECT_EQ(record.deviceIndex, 0);
    EXPECT_FLOAT_EQ(record.depthScale, 0.5f);
    EXPECT_FLOAT_EQ(record.rowOffset, -120.0f);
    // The plane of the board points: the truth's normal, d >= 0.
    cv::Matx33d R;
    cv::Rodrigues(pose.rvec, R);
    // The board's own z axis turned into the camera, which is the normal of the board.
    const cv::Vec3d normal = R * cv::Vec3d(0, 0, 1);
    const Eigen::Vector3d n = FovPointFromCamera(Eigen::Vector3d(normal[0], normal[1], normal[2]));
    const Eigen::Vector3d fitted(record.plane[0], record.plane[1], record.plane[2]);
    // The sign of the fitted normal is left open, so the absolute value is used. The two
    // directions may differ by less than half a degree.
    EXPECT_GT(std::fabs(fitted.dot(n)), std::cos(0.5 * M_PI / 180.0));
    EXPECT_GE(record.plane[3], 0.0f);
    // The plane's distance is scaled by maxDepth / 1000 into metres and compared with the distance
    // from the camera to the board's plane.
    EXPECT_NEAR(record.plane[3] * setup.maxDepth / 1000.0, std::fabs(normal.dot(pose.tvec)), 0.002);

    // A sample of 0 fails the record, which keeps what was filled.
    set = original;
    SetDepth(set, pixel.x, pixel.y, 0);
    ChessboardFrame failed;
    // Here the corners were found before the depth failed, so a false result can come with a
    // partly filled record. Callers must look at the result or has3D, not at the corner count.
    EXPECT_FALSE(calibration.MakeChessboardFrame(video.GetDeviceInfo(0), video, 0, 9, 6, failed));
    EXPECT_FALSE(failed.has3D);
    EXPECT_EQ(failed.corners.Count(), 54);
    EXPECT_EQ(failed.boardWidth, 9);
    EXPECT_EQ(failed.points.Count(), 0);
}

TEST_F(ChessboardCorners, RecordOfAFrameThatIsNotThereIsRefusedWithItsReason)
{
    RecordingSetup setup;
    const BoardTexture board = Board9x6();
    RecVideo video;
    ASSERT_EQ(AddBoardTimeline(video, setup, board, RecordingPoses(setup, board, 1)), 0);
    // Device and timeline lists run in parallel by index, so both grow by one. The new timeline
    // has no frames.
    video.mDeviceInfos.emplace_back("RIG-EMPTY", RecDeviceInfo::DeviceType::Intel);
    video.mTimeLines.emplace_back();
    SensorCalibration calibration;
    struct Case
    {
        RecDeviceInfo device;
        int frame;
        const char* message;
    };
    // In order: a device the video does not have, one with an empty timeline, a frame past the
    // only one, and a negative frame. The devices are held as copies, so a lookup by address would
    // not find the valid ones.
    const Case cases[] = {
        {RecDeviceInfo("RIG-NONE", RecDeviceInfo::DeviceType::Intel), 0, "Invalid device"},
        {video.GetDeviceInfo(1), 0, "No frames in video"},
        {video.GetDeviceInfo(0), 1, "Invalid frame"},
        {video.GetDeviceInfo(0), -1, "Invalid frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        LogCapture::Instance().Clear();
        ChessboardFrame record;
        EXPECT_FALSE(calibration.MakeChessboardFrame(c.device, video, c.frame, 9, 6, record));
        EXPECT_TRUE(LogCapture::Instance().Contains(c.message));
        // Cleared again so that the checker has to log the reason itself.
        LogCapture::Instance().Clear();
        EXPECT_FALSE(calibration.CheckChessboardFrame(c.device, video, c.frame, 9, 6, true));
        EXPECT_TRUE(LogCapture::Instance().Contains(c.message));
    }
}

TEST_F(ChessboardCorners, CheckerTellsBoardAndDepthForEveryImageKind)
{
    const BoardTexture board = Board9x6();
    const Kind kinds[] = {
        {"colour", ImagePart::Color, {1280, 720}},
        {"infrared", ImagePart::Infrared16, {640, 480}},
        {"jpeg", ImagePart::Jpeg, {1280, 720}},
    };
    SensorCalibration calibration;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        RecordingSetup setup;
        setup.image = kind.image;
        setup.imageSize = kind.size;
        // The nearest pose: the quarter-size search of JPEG frames needs a
        // board of some size.
        const Pose pose = RecordingPoses(setup, board, 1)[0];
        RecVideo video;
        ASSERT_EQ(AddBoardTimeline(video, setup, board, {pose}), 0);
        const RecDeviceInfo& device = video.GetDeviceInfo(0);
        EXPECT_TRUE(calibration.CheckChessboardFrame(device, video, 0, 9, 6, true));
        // No depth at all under the board.
        RecFrameSet& set = *video.GetFrameSet(0, 0);
        std::fill(set.depth.bytes.begin(), set.depth.bytes.end(), 0);
        // The last argument asks for depth under the board: without depth the check fails with
        // true and still passes with false.
        EXPECT_FALSE(calibration.CheckChessboardFrame(device, video, 0, 9, 6, true));
        EXPECT_TRUE(calibration.CheckChessboardFrame(device, video, 0, 9, 6, false));
    }
    // A picture kind no search reads passes unsearched.
    RecordingSetup setup;
    RecVideo video;
    ASSERT_EQ(AddBoardTimeline(video, setup, board, RecordingPoses(setup, board, 1)), 0);
    // FindChessboardInFrameSet refuses this same pixel type, so a true result from the checker
    // does not promise that corners can be found.
    video.GetFrameSet(0, 0)->color.info.SetPixelType(RecFrameInfo::Infrared8);
    EXPECT_TRUE(calibration.CheckChessboardFrame(video.GetDeviceInfo(0), video, 0, 9, 6, true));
}

TEST_F(ChessboardCorners, RecordingGivesOneRecordPerFrameThatShowsTheBoard)
{
    RecordingSetup setup;
    const BoardTexture board = Board9x6();
    std::vector<Pose> poses = RecordingPoses(setup, board, 3);
    RecVideo video;
    ASSERT_EQ(AddBoardTimeline(video, setup, board, poses), 0);
    // Frame 1 shows no board, frame 2 no depth under one of its corners.
    RecFrameSet& blank = *video.GetFrameSet(0, 1);
    std::fill(blank.color.bytes.begin(), blank.color.bytes.end(), 128);
    SensorCalibration calibration;
    BiVector<calib::Vec2> corners;
    RecFrameSet& holed = *video.GetFrameSet(0, 2);
    ASSERT_TRUE(calibration.FindChessboardInFrameSet(&holed, 9, 6, false, corners));
    const cv::Point pixel = MappedPixel(corners[40], 0.5f, -120.0f);
    // The sample has to be 0. One at the top of the range would only be skipped, and the frame
    // would still give a record.
    SetDepth(holed, pixel.x, pixel.y, 0);

    BiVector<DeviceChessboardFrames> list;
    // Frames that give no record are left out without failing the call, so of the three only frame
    // 0 remains. frameIndex, not the position in the list, tells which frame a record belongs to.
    ASSERT_TRUE(calibration.CollectChessboardFrames(video, 9, 6, list));
    ASSERT_EQ(list.Count(), 1);
    // The entry points into the video's device list, so that list must neither grow nor go away
    // while the records are in use.
    EXPECT_EQ(list[0].device, &video.mDeviceInfos[0]);
    ASSERT_EQ(list[0].frames.Count(), 1);
    const ChessboardFrame& record = list[0].frames[0];
    EXPECT_EQ(record.frameIndex, 0);
    EXPECT_TRUE(record.has3D);
    EXPECT_EQ(record.corners.Count(), 54);
    EXPECT_EQ(record.points.Count(), 54);
    EXPECT_GE(record.plane[3], 0.0f);
    // The normal is less than 60 degrees from the viewing axis, whichever way it points.
    EXPECT_GT(std::fabs(record.plane[2]), 0.5f);
}

TEST_F(ChessboardCorners, BoardPointsLieInsideTheOuterCornersInOneOrientationOnly)
{
    RecordingSetup setup;
    const BoardTexture board = Board9x6();
    const Pose pose = RecordingPoses(setup, board, 3)[1];
    RecVideo video;
    ASSERT_EQ(AddBoardTimeline(video, setup, board, {pose}), 0);
    SensorCalibration calibration;
    ChessboardFrame record;
    ASSERT_TRUE(calibration.MakeChessboardFrame(video.GetDeviceInfo(0), video, 0, 9, 6, record));

    // The same board with its rows in the opposite order: the outer corners
    // run the other way round on screen.
    ChessboardFrame mirrored = record;
    mirrored.corners.Clear();
    // The rows are taken from last to first while each row keeps its direction, so the first
    // corner of the mirrored list is record.corners[45].
    for (int row = 5; row >= 0; --row)
        for (int column = 0; column < 9; ++column)
            mirrored.corners.PushBack(record.corners[row * 9 + column]);

    BiVector<calib::Vec3> points, mirroredPoints;
    ASSERT_TRUE(calibration.CollectBoardPoints(record, points));
    // The call succeeds for both orientations, even for the one that yields no points, so its
    // result does not tell whether any were found.
    ASSERT_TRUE(calibration.CollectBoardPoints(mirrored, mirroredPoints));
    // Which orientation yields points depends on the end where the search began, so the test takes
    // the one that has some and requires the other to be empty.
    const BiVector<calib::Vec3>& inside = points.Count() > 0 ? points : mirroredPoints;
    EXPECT_EQ(std::min(points.Count(), mirroredPoints.Count()), 0);
    ASSERT_GT(inside.Count(), 1000);
    // Every point lies on the board.
    cv::Matx33d R;
    cv::Rodrigues(pose.rvec, R);
    const cv::Vec3d n = R * cv::Vec3d(0, 0, 1);
    const double d = n.dot(pose.tvec);
    double worst = 0.0;
    for (const calib::Vec3& p : inside) {
        const Eigen::Vector3d q = CloudPointInCamera(p, setup);
        // For a unit normal n, n * q - d is the distance of the point q from the board's plane.
        // The worst one must stay below 1.5 mm.
        worst = std::max(worst, std::fabs(n[0] * q.x() + n[1] * q.y() + n[2] * q.z() - d));
    }
    EXPECT_LT(worst, 0.0015);

    ChessboardFrame flat = record;
    // Only the flag changes and the points are still there, so has3D alone decides the refusal.
    flat.has3D = false;
    BiVector<calib::Vec3> none;
    EXPECT_FALSE(calibration.CollectBoardPoints(flat, none));
    // Without board points the plane stays as passed.
    float plane[4] = {1, 2, 3, 4};
    // The call reports success although nothing was fitted, so a caller must fill the plane
    // beforehand or check has3D.
    EXPECT_TRUE(calibration.FitChessboardPlane(flat, plane));
    EXPECT_EQ(plane[3], 4.0f);
}
