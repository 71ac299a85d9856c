// The chessboard of one depth sensor on rig frame sets and single pictures:
// corner order and flips, invalid corners, the fields of view of a focal
// length, the board measurement and plane.

#include "tests/Sources/Calibration/Sensor/SensorTestSupport.h"

#include "Sources/Calibration/Sensor/RecChessboard.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>

using namespace calibrig;
using namespace sensortest;

namespace {

// The CALIB_FLIP flag lives in the DevicesConfigCache singleton, which outlives a single test.
// TearDown clears it even when an ASSERT leaves a test early; otherwise later searches on RIG-D1
// would return turned points.
class SensorChessboard : public ::testing::Test
{
protected:
    // Loaded once for the suite, before the first fixture is built. The picture test takes its
    // expected cell width from Settings::Chessboard(), so it depends on this.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void TearDown() override { DevicesConfigCache::Instance().SetBool("RIG-D1", "CALIB_FLIP", false); }

    RecordingSetup setup;
    BoardTexture board = Board9x6();
};

// Overwrites one 16-bit depth pixel in place. Rows are taken as tightly packed, so in a 640 wide
// image column 10 of row 2 starts at byte (2 * 640 + 10) * 2 = 2580. Nothing checks the bounds:
// column and row must lie inside the depth image.
void SetDepth(RecFrameSet& set, int column, int row, uint16_t value)
{
    const int w = GetResolutionX(set.depth.info);
    std::memcpy(&set.depth.bytes[(size_t(row) * size_t(w) + size_t(column)) * 2], &value, 2);
}

// The image corners the board search finds, in its order.
std::vector<cv::Point2f> SearchedCorners(const RecFrameSet& set, int columns, int rows)
{
    // The Mat built for the conversion wraps the frame's bytes without copying them. Its
    // constructor takes a non-const pointer, hence the const_cast; cvtColor only reads from it.
    cv::Mat grey;
    cv::cvtColor(cv::Mat(GetResolutionY(set.color.info), GetResolutionX(set.color.info), CV_8UC3,
                         const_cast<uint8_t*>(set.color.bytes.data())),
                 grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::Point2f> corners;
    // The return value is dropped, so a failed search shows up as a wrong corner count, and the
    // caller has to check the size before indexing. No sub-pixel refinement follows, which is one
    // reason the caller compares with a tolerance of a whole pixel.
    cv::findChessboardCorners(grey, cv::Size(columns, rows), corners, 1);
    return corners;
}

Eigen::Vector3d ToCamera(const RecPoint& p, const RecordingSetup& setup)
{
    return CloudPointInCamera(calib::Vec3{p.x, p.y, p.z}, setup);
}

// A board nearly facing the camera, half a metre away.
Pose FacingPose(const BoardTexture& board)
{
    // The rotation vector is about 0.08 rad long, a tilt of some 4.6 degrees. Moving the origin by
    // half the board's width and height brings its middle close to the optical axis, so the whole
    // board stays in view.
    Pose pose;
    pose.rvec = cv::Vec3d(0.06, -0.05, 0.02);
    pose.tvec = cv::Vec3d(-board.Width() / 2, -board.Height() / 2, 0.5);
    return pose;
}

} // namespace

TEST_F(SensorChessboard, FrameSetGivesEveryCornerInSearchOrderOverItsTrueDepth)
{
    // The second of three poses is used, and the same pose later supplies the true corner
    // positions, the normal and the plane distance.
    const Pose pose = RecordingPoses(setup, board, 3)[1];
    const RecFrameSet set = BoardFrameSet(setup, MakeRayField(RegisteredImageCamera(setup)), board, pose, 2);
    RecChessboard chessboard;
    ASSERT_TRUE(chessboard.FindCorners(set, 9, 6, true, false));
    ASSERT_EQ(chessboard.Points().size(), 54u);
    ASSERT_EQ(chessboard.ColourPixels().size(), 54u);
    const std::vector<cv::Point2f> searched = SearchedCorners(set, 9, 6);
    ASSERT_EQ(searched.size(), 54u);
    // Compared index by index, so a result with the right corners in another order fails as well.
    for (size_t k = 0; k < 54; ++k) {
        EXPECT_NEAR(chessboard.ColourPixels()[k].first, searched[k].x, 1.0) << k;
        EXPECT_NEAR(chessboard.ColourPixels()[k].second, searched[k].y, 1.0) << k;
    }
    EXPECT_EQ(chessboard.ImageWidth(), 640);
    EXPECT_NEAR(chessboard.HorizontalFov(), HorizontalFov(setup.depthLens), 1e-6);

    // Positions within 2 mm of the truth; the measured board, 8 squares wide
    // and 5 high.
    const std::vector<cv::Point3f> truth = InnerCorners(board);
    // The search may start at either end of the board. Whichever end of the true corner list lies
    // nearer to point 0 decides the direction: when it is the last one, point 0 is compared with
    // truth[53] and point 53 with truth[0].
    const Eigen::Vector3d first = ToCamera(chessboard.Points()[0], setup);
    const bool fromLast = (first - BoardPointInCamera(pose, truth.back())).norm() <
                          (first - BoardPointInCamera(pose, truth.front())).norm();
    // Keeping the largest error puts the 2 mm bound on the worst corner rather than on an average
    // that could hide one bad corner.
    double worst = 0.0;
    for (size_t k = 0; k < 54; ++k) {
        EXPECT_TRUE(chessboard.IsCornerValid(int(k)));
        worst = std::max(worst, (ToCamera(chessboard.Points()[k], setup) -
                                 BoardPointInCamera(pose, truth[fromLast ? 53 - k : k])).norm());
    }
    EXPECT_LT(worst, 0.002);
    // The measured size is in cloud units. Multiplying by maxDepth gives millimetres and dividing
    // by 1000 gives metres, the unit of squareLength. Nine corners in a row span eight squares,
    // and six rows span five.
    EXPECT_NEAR(chessboard.BoardWidth() * setup.maxDepth / 1000.0, 8 * board.squareLength, 0.002);
    EXPECT_NEAR(chessboard.BoardHeight() * setup.maxDepth / 1000.0, 5 * board.squareLength, 0.002);

    float d = 0.0f, n[3] = {0, 0, 0};
    ASSERT_TRUE(chessboard.ComputePlane(d, n));
    cv::Matx33d R;
    cv::Rodrigues(pose.rvec, R);
    // The board lies in its own plane z = 0, so its normal in camera axes is the rotated z axis.
    // It has to be turned into the cloud's axes before it can be compared with n.
    const cv::Vec3d normal = R * cv::Vec3d(0, 0, 1);
    const Eigen::Vector3d expected = FovPointFromCamera(Eigen::Vector3d(normal[0], normal[1], normal[2]));
    // A plane's normal may point to either side, so the sign is dropped. The dot product equals
    // the cosine of the angle only for unit vectors, so this also relies on n having length one.
    EXPECT_GT(std::fabs(expected.dot(Eigen::Vector3d(n[0], n[1], n[2]))), std::cos(0.5 * M_PI / 180.0));
    // tvec is a point of the board plane, so its projection on the unit normal is the plane's
    // distance from the camera in metres. d is in cloud units and is scaled like the board size.
    EXPECT_NEAR(std::fabs(d) * setup.maxDepth / 1000.0, std::fabs(normal.dot(pose.tvec)), 0.002);

    float a[3], b[3], c[3], e[3];
    ASSERT_TRUE(chessboard.GetOuterCorners(a, b, c, e));
    // The third corner is the last point of the grid, index 5 * 9 + 8 = 53, and the fourth is the
    // first point of the last row, index 5 * 9 = 45. The four therefore run around the board
    // instead of row by row.
    EXPECT_FLOAT_EQ(c[0], chessboard.Points()[53].x);
    EXPECT_FLOAT_EQ(e[0], chessboard.Points()[45].x);
}

// A flip reverses the order of the points while the colour pixels keep the search order. After a
// flip, Points()[k] belongs to ColourPixels()[53 - k], so code that pairs the two lists by index
// must allow for it.
TEST_F(SensorChessboard, FlipTurnsThePointsButNotTheColourPixels)
{
    const RecFrameSet set = BoardFrameSet(setup, MakeRayField(RegisteredImageCamera(setup)), board,
                                          RecordingPoses(setup, board, 1)[0], 4);
    RecChessboard plain;
    ASSERT_TRUE(plain.FindCorners(set, 9, 6, false, false));
    // The two ways of asking for a flip are tried one at a time: the first round passes the
    // argument with the setting off, the second turns the setting on and passes false.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "flip argument" : "CALIB_FLIP");
        if (way == 1)
            DevicesConfigCache::Instance().SetBool("RIG-D1", "CALIB_FLIP", true);
        RecChessboard flipped;
        ASSERT_TRUE(flipped.FindCorners(set, 9, 6, false, way == 0));
        ASSERT_EQ(flipped.Points().size(), 54u);
        EXPECT_EQ(flipped.Points()[0].column, plain.Points()[53].column);
        EXPECT_EQ(flipped.Points()[0].row, plain.Points()[53].row);
        EXPECT_FLOAT_EQ(flipped.Points()[53].z, plain.Points()[0].z);
        EXPECT_EQ(flipped.ColourPixels(), plain.ColourPixels());
    }
    // A new search after clearing the setting gives the plain order again, so the flag is looked
    // up when searching and not remembered from an earlier run.
    DevicesConfigCache::Instance().SetBool("RIG-D1", "CALIB_FLIP", false);
    RecChessboard again;
    ASSERT_TRUE(again.FindCorners(set, 9, 6, false, false));
    EXPECT_EQ(again.Points()[0].column, plain.Points()[0].column);
}

TEST_F(SensorChessboard, CornerWithoutDepthIsInvalidAndIncompleteRowsFailTheMeasurement)
{
    RecFrameSet set = BoardFrameSet(setup, MakeRayField(RegisteredImageCamera(setup)), board,
                                    RecordingPoses(setup, board, 1)[0], 6);
    RecChessboard plain;
    ASSERT_TRUE(plain.FindCorners(set, 9, 6, false, false));
    RecFrameSet holed = set;
    // Index 10 of a nine-wide board is column 1 of row 1, the position asked for through
    // GetCorner(1, 1) below.
    SetDepth(holed, plain.Points()[10].column, plain.Points()[10].row, 0);
    RecChessboard one;
    // One hole does not fail the search: the corner keeps its place in the list with depth 0, so
    // the indices of the others do not shift.
    ASSERT_TRUE(one.FindCorners(holed, 9, 6, false, false));
    EXPECT_EQ(one.Points()[10].depth, 0.0f);
    EXPECT_FALSE(one.IsCornerValid(10));
    RecPoint corner;
    // GetCorner takes column and row counted from zero, so (2, 1) is index 1 * 9 + 2 = 11. The
    // last position of this board is (8, 5), which puts (9, 6) outside the grid.
    EXPECT_FALSE(one.GetCorner(1, 1, corner));
    EXPECT_TRUE(one.GetCorner(2, 1, corner));
    EXPECT_EQ(corner.column, plain.Points()[11].column);
    EXPECT_FALSE(one.GetCorner(9, 6, corner));

    // Every row without its first corner: no row to measure.
    for (int row = 0; row < 6; ++row)
        SetDepth(holed, plain.Points()[size_t(row * 9)].column, plain.Points()[size_t(row * 9)].row, 0);
    // Indices 0, 9, 18, 27, 36 and 45 have now lost their depth, besides index 10 from above. The
    // other 47 corners were not touched, yet the measurement fails because it needs complete rows.
    RecChessboard rowless;
    EXPECT_FALSE(rowless.FindCorners(holed, 9, 6, false, false));
    EXPECT_EQ(rowless.Points().size(), 54u); // what was found stays
    EXPECT_FALSE(rowless.Measure());

    // Without "MAX_DEPTH" nothing is placed.
    RecFrameSet unscaled = set;
    // A freshly initialised info has the size and format but none of the recorded attributes, so
    // swapping it in drops "MAX_DEPTH" while the depth bytes stay the same.
    RecFrameInfo info;
    info.Init(set.depth.info.Identifier(), 640, 480, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    unscaled.depth.info = info;
    RecChessboard unplaced;
    EXPECT_FALSE(unplaced.FindCorners(unscaled, 9, 6, false, false));
    RecFrameSet noDepth = set;
    noDepth.depth.Clear();
    EXPECT_FALSE(unplaced.FindCorners(noDepth, 9, 6, false, false));
}

// The angles follow from the picture size and the focal length attribute alone: half the width
// over f is 320 / 500 = 0.64, half the height 240 / 500 = 0.48. The board only has to be found;
// its measured size is not checked here.
TEST_F(SensorChessboard, FocalLengthGivesTheFieldsOfView)
{
    // f = 500 px on 640 x 480: 2 atan(0.64) and 2 atan(0.48).
    RecordingSetup small;
    small.imageSize = cv::Size(640, 480);
    RecFrameSet set = BoardFrameSet(small, MakeRayField(RegisteredImageCamera(small)), board, FacingPose(board), 8);
    set.color.info.SetAttribute("PROP_FOCAL_LENGTH_PX", 500.0);
    RecChessboard chessboard;
    ASSERT_TRUE(chessboard.FindCornersInImage(set.color, 9, 6));
    EXPECT_NEAR(chessboard.HorizontalFov(), 1.1386, 1e-4);
    EXPECT_NEAR(chessboard.VerticalFov(), 0.8951, 1e-4);
    // Every point shows the picture's corner pixel with the marker colour.
    ASSERT_EQ(chessboard.Points().size(), 54u);
    ASSERT_EQ(chessboard.ImageCorners().size(), 54u);
    // The cast cuts off the fraction instead of rounding, so a corner at x = 123.9 is shown at
    // column 123.
    EXPECT_EQ(chessboard.Points()[53].column, int(chessboard.ImageCorners()[53].x));
    EXPECT_EQ(chessboard.Points()[0].g, 0xFF);
    EXPECT_EQ(chessboard.Points()[0].r, 0x00);

    // Without the focal length there is nothing to place.
    RecFrameSet unknown = set;
    // The pixels still show the board, so the refusal comes from the info that lacks the attribute
    // and not from a failed search.
    RecFrameInfo info;
    info.Init("RIG-D1", 640, 480, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
    unknown.color.info = info;
    RecChessboard unplaced;
    EXPECT_FALSE(unplaced.FindCornersInImage(unknown.color, 9, 6));
}

TEST_F(SensorChessboard, PictureWithItsFocalLengthMeasuresTheSettingsBoard)
{
    // The registered 640 x 480 picture's true focal length; the board's cell
    // is the chessboard setting's, so the measured width is 8 of them.
    RecordingSetup small;
    small.imageSize = cv::Size(640, 480);
    const CameraTruth camera = RegisteredImageCamera(small);
    RecFrameSet set = BoardFrameSet(small, MakeRayField(camera), board, FacingPose(board), 9);
    set.color.info.SetAttribute("PROP_FOCAL_LENGTH_PX", camera.K(0, 0));
    RecChessboard chessboard;
    ASSERT_TRUE(chessboard.FindCornersInImage(set.color, 9, 6));
    // A single picture has no depth to give it a scale, so the size comes from the configured
    // cell. The results are in the unit of that setting and need no conversion through maxDepth.
    const double cell = Settings::Chessboard().CellWidth;
    EXPECT_NEAR(chessboard.BoardWidth(), 8 * cell, 0.01 * 8 * cell);
    EXPECT_NEAR(chessboard.CellWidth(), cell, 0.01 * cell);
    EXPECT_NEAR(chessboard.BoardHeight(), 5 * cell, 0.01 * 5 * cell);

    // A second search appends its corners.
    ASSERT_TRUE(chessboard.FindCornersInImage(set.color, 9, 6));
    // Points accumulate over searches, 54 + 54 = 108, while ImageCorners holds the latest search
    // only. After a second search the two lists no longer match index by index.
    EXPECT_EQ(chessboard.Points().size(), 108u);
    EXPECT_EQ(chessboard.ImageCorners().size(), 54u);

    // A JPEG picture of the same board decodes and measures alike.
    std::vector<uint8_t> jpeg;
    cv::imencode(".jpg", cv::Mat(480, 640, CV_8UC3, set.color.bytes.data()), jpeg);
    RecFrameData part;
    // The copied info keeps the resolution and the focal length; only the pixel type changes, to
    // say that the bytes must be decoded first. The size passed to Assign is the compressed
    // length, not width * height * 3.
    RecFrameInfo info = set.color.info;
    info.SetPixelType(RecFrameInfo::Encoded);
    part.Assign(jpeg.data(), int(jpeg.size()), info);
    RecChessboard fromJpeg;
    ASSERT_TRUE(fromJpeg.FindCornersInImage(part, 9, 6));
    EXPECT_NEAR(fromJpeg.BoardWidth(), 8 * cell, 0.01 * 8 * cell);
    // A JPEG of another size than its frame info says is refused.
    info.SetIntAttribute("RESOLUTION_X", 600);
    part.Assign(jpeg.data(), int(jpeg.size()), info);
    RecChessboard mismatched;
    EXPECT_FALSE(mismatched.FindCornersInImage(part, 9, 6));
}

TEST_F(SensorChessboard, CommonCornersCompareTheSameGridPositionOfEachBoard)
{
    const RayField rays = MakeRayField(RegisteredImageCamera(setup));
    const RecFrameSet nine = BoardFrameSet(setup, rays, board, RecordingPoses(setup, board, 1)[0], 11);
    // The smaller board has 7 x 5 inner corners, so the same grid position has a different index
    // on the two boards from the second row on: (0, 1) is index 9 on one and 7 on the other.
    const BoardTexture smaller = ChessboardTexture(cv::Size(7, 5), 0.025, 100, 40);
    const RecFrameSet seven = BoardFrameSet(setup, rays, smaller, RecordingPoses(setup, smaller, 1)[0], 12);
    RecChessboard a, b;
    ASSERT_TRUE(a.FindCorners(nine, 9, 6, false, false));
    ASSERT_TRUE(b.FindCorners(seven, 7, 5, false, false));
    RecPoint mine, theirs;
    ASSERT_TRUE(a.FindFirstCommonCorner(b, mine, theirs));
    EXPECT_EQ(mine.column, a.Points()[0].column);
    EXPECT_EQ(theirs.column, b.Points()[0].column);
    // An index is row * columns + column, computed with each board's own width. The last shared
    // corner is therefore the last point of the smaller board, but not of the larger one, which
    // ends at 53.
    ASSERT_TRUE(a.FindLastCommonCorner(b, mine, theirs));
    // The last shared position is (6, 4): index 42 of the 9-wide board and
    // 34 of the 7-wide one.
    EXPECT_EQ(mine.column, a.Points()[42].column);
    EXPECT_EQ(theirs.column, b.Points()[34].column);
    // A chessboard that was never searched has no points; both calls must answer with false
    // instead of reading from an empty list.
    RecChessboard empty;
    EXPECT_FALSE(a.FindFirstCommonCorner(empty, mine, theirs));
    float dummy = 0, n[3];
    EXPECT_FALSE(empty.ComputePlane(dummy, n));
}
