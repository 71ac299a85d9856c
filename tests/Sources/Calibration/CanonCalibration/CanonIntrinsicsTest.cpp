// The Canon intrinsics from a series of the rig's pictures: the rig's truth
// and OpenCV's own calibration of the same pictures, the acceptance limit,
// and the board pose from interpolated corners.

#include "tests/Sources/Calibration/CanonCalibration/CanonShotFixture.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>

using namespace calibrig;
using namespace canonrig;

namespace velmoratest {
namespace {

// The Charuco test also puts this number into ShotsCount, because that calibration refuses a
// series of any other length. The chessboard test leaves ShotsCount as loaded and still expects
// its eight views to be accepted.
constexpr size_t kViews = 8;

// The values are given row by row and the skew entry is fixed at zero, so fx, fy, cx and cy are
// all that is taken from the record here.
cv::Matx33d CameraMatrix(const CanonIntrinsicsRecord& r)
{
    return cv::Matx33d(r.fx, 0, r.cx, 0, r.fy, r.cy, 0, 0, 1);
}

// The record's coefficients in OpenCV's order.
cv::Mat Distortion(const CanonIntrinsicsRecord& r)
{
    return (cv::Mat_<double>(5, 1) << r.k1, r.k2, r.p1, r.p2, r.k3);
}

// Focal lengths are compared as ratios, so 0.003 allows 0.3 percent: a true 1000 accepts 997 to
// 1003. The principal point may be 3 pixels off. Distortion is compared as a field over the
// picture and not by coefficient, because different coefficient sets can bend the picture in
// nearly the same way.
void ExpectNearTruth(const CameraTruth& truth, const CanonIntrinsicsRecord& r)
{
    EXPECT_NEAR(r.fx / truth.K(0, 0), 1.0, 0.003);
    EXPECT_NEAR(r.fy / truth.K(1, 1), 1.0, 0.003);
    EXPECT_NEAR(r.cx, truth.K(0, 2), 3.0);
    EXPECT_NEAR(r.cy, truth.K(1, 2), 3.0);
    EXPECT_LT(DistortionFieldDifference(truth, CameraMatrix(r), Distortion(r)), 1.0);
}

// The limits are tighter than those against the truth, since both calibrations work from the same
// rendered pictures and share most of their noise. A mistake in the store's own path therefore
// shows here before it shows in ExpectNearTruth.
void ExpectNearOpenCv(const CanonIntrinsicsRecord& r, const cv::Matx33d& K, const cv::Mat& D, const cv::Size& size)
{
    EXPECT_NEAR(r.fx / K(0, 0), 1.0, 0.001);
    EXPECT_NEAR(r.fy / K(1, 1), 1.0, 0.001);
    CameraTruth theirs;
    theirs.size = size;
    theirs.K = K;
    // Indexing with a single number works for both a row and a column, so the shape in which
    // OpenCV returns its five doubles does not matter.
    for (int i = 0; i < 5; ++i)
        theirs.D[i] = D.at<double>(i);
    EXPECT_LT(DistortionFieldDifference(theirs, CameraMatrix(r), Distortion(r)), 0.3);
}

// It adds nothing to the fixture and only gives these tests a suite name of their own.
class CanonIntrinsics : public CanonShotTest
{
};

TEST_F(CanonIntrinsics, CharucoIntrinsicsRecoverTheCameraAsOpenCvDoes)
{
    // The rig's own spread of poses before the Canon.
    const Rig rig = MakeRig(1);
    const BoardTexture board = CharucoTexture();
    // The poses are laid out for the Canon's own view, so they do not use the rig's depth poses.
    // The rig made with one view supplies only the camera here.
    const std::vector<Pose> poses = PoseTable(board, int(kViews), rig.canon);
    store.ShotsCount = int(kViews);
    std::vector<cv::Mat> theirCorners, theirIds;
    const cv::Ptr<cv::aruco::CharucoBoard> charuco = MakeCharucoBoard();
    for (size_t v = 0; v < kViews; ++v) {
        const std::vector<uint8_t> rgb = CanonPictureAt(rig, board, poses[v], 300 + v);
        // The store receives the picture as a JPEG while OpenCV below reads the raw pixels.
        // Compression moves the corners slightly, so the two results can agree only within a
        // tolerance.
        Deliver(rgb, true);
        ASSERT_EQ(store.FindCanonCharucoMarkers(), 0u) << "view " << v << "\n" << LogText();
        // OpenCV's own road on the same picture.
        const cv::Mat image(kCanonHeight, kCanonWidth, CV_8UC3, const_cast<uint8_t*>(rgb.data()));
        std::vector<std::vector<cv::Point2f>> markers;
        std::vector<int> ids;
        cv::aruco::detectMarkers(image, charuco->dictionary, markers, ids);
        cv::Mat corners, cornerIds;
        // No camera matrix is passed, so the corners are interpolated from homographies of the
        // nearby markers and the result does not lean on the truth.
        cv::aruco::interpolateCornersCharuco(markers, ids, image, charuco, corners, cornerIds);
        theirCorners.push_back(corners);
        theirIds.push_back(cornerIds);
    }
    cv::Matx33d K;
    cv::Mat D;
    cv::aruco::calibrateCameraCharuco(theirCorners, theirIds, charuco, rig.canon.size, K, D);

    // The start value is negative, so the check for a positive error proves that the call wrote to
    // it.
    double error = -1.0;
    ASSERT_TRUE(store.CalibrateIntrinsicsCharuco(error));
    EXPECT_GT(error, 0.0);
    EXPECT_LT(error, store.IntrinsicsError);
    EXPECT_TRUE(Logged(QString::asprintf("intrinsic repError by calibrateCameraCharuco %f", error).toLatin1()));
    const CanonIntrinsicsRecord* record = store.FindIntrinsics(canon.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Serial, "CANON-1");
    ExpectNearTruth(rig.canon, *record);
    ExpectNearOpenCv(*record, K, D, rig.canon.size);
    ASSERT_EQ(store.CanonCharucoCorners.size(), kViews);
    ASSERT_EQ(store.CanonCharucoIds.size(), kViews);
    // This has to be a copy, because the loop below overwrites fx in the store's record.
    const CanonIntrinsicsRecord accepted = *record;

    // The limit is a float: the smallest float at or above the error
    // accepts, the one below refuses, reports the error and keeps the record.
    float atOrAbove = float(error);
    if (double(atOrAbove) < error)
        atOrAbove = std::nextafter(atOrAbove, std::numeric_limits<float>::infinity());
    const float below = std::nextafter(atOrAbove, 0.0f);
    struct Case
    {
        float limit;
        bool accepted;
    };
    for (const Case c : {Case{atOrAbove, true}, Case{below, false}}) {
        // The interpolated corners are emptied so that both repeats start alike. The accepted case
        // shows that the calibration does not need them filled beforehand.
        store.CanonCharucoCorners.clear();
        store.CanonCharucoIds.clear();
        store.IntrinsicsError = c.limit;
        // The mark of 1.0 tells the outcomes apart: an accepted run replaces it with the
        // calibrated value, a refused one leaves it standing.
        store.IntrinsicsFor("CANON-1")->fx = 1.0;
        double again = 0.0;
        EXPECT_EQ(store.CalibrateIntrinsicsCharuco(again), c.accepted) << c.limit;
        // Exact equality is meant, since the same pictures must give the same error, and a refused
        // run must report it too.
        EXPECT_EQ(again, error);
        EXPECT_EQ(store.FindIntrinsics(canon.get())->fx, c.accepted ? accepted.fx : 1.0);
    }

    // A series of another length than ShotsCount is refused before any work.
    store.ShotsCount = 5;
    ClearLog();
    double untouched = 7.0;
    EXPECT_FALSE(store.CalibrateIntrinsicsCharuco(untouched));
    EXPECT_EQ(untouched, 7.0);
    EXPECT_TRUE(Logged("Error. Invalid corners array count"));
}

TEST_F(CanonIntrinsics, ChessboardIntrinsicsRecoverTheCameraAsCalibrateCameraDoes)
{
    const Rig rig = MakeRig(1);
    const BoardTexture board = ChessboardTexture();
    const std::vector<Pose> poses = PoseTable(board, int(kViews), rig.canon);
    double untouched = 7.0;
    // No picture has been delivered yet, so this call meets an empty series and must leave the
    // error alone.
    EXPECT_FALSE(store.CalibrateIntrinsicsChessboard(untouched));
    EXPECT_TRUE(Logged("Error. Invalid corners array count"));
    EXPECT_EQ(untouched, 7.0);

    std::vector<std::vector<cv::Point2f>> theirCorners;
    std::vector<std::vector<cv::Point3f>> objects;
    // Points run along the six columns first and then down the four rows, the order in which
    // findChessboardCorners reports a 6 by 4 board. Index 7 is i = 1, j = 1 and gives (1, 1, 0).
    // Squares of size one are enough, because the scale changes only the translations and not the
    // intrinsics.
    std::vector<cv::Point3f> grid;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 6; ++j)
            grid.emplace_back(float(j), float(i), 0.0f);
    for (size_t v = 0; v < kViews; ++v) {
        const std::vector<uint8_t> rgb = CanonPictureAt(rig, board, poses[v], 400 + v);
        Deliver(rgb, false);
        ASSERT_EQ(store.FindCanonChessboardCorners(), 0u) << "view " << v << "\n" << LogText();
        cv::Mat grey;
        cv::cvtColor(cv::Mat(kCanonHeight, kCanonWidth, CV_8UC3, const_cast<uint8_t*>(rgb.data())), grey,
                     cv::COLOR_RGB2GRAY);
        std::vector<cv::Point2f> corners;
        ASSERT_TRUE(cv::findChessboardCorners(grey, cv::Size(6, 4), corners));
        // The window is given as half its size, so 11 searches 23 by 23 pixels. The pair of -1
        // means no dead zone, and refinement ends after 30 rounds or once a corner moves less than
        // 0.1 pixel.
        cv::cornerSubPix(grey, corners, cv::Size(11, 11), cv::Size(-1, -1),
                         cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30, 0.1));
        theirCorners.push_back(corners);
        objects.push_back(grid);
    }
    cv::Matx33d K;
    cv::Mat D;
    std::vector<cv::Mat> rvecs, tvecs;
    cv::calibrateCamera(objects, theirCorners, rig.canon.size, K, D, rvecs, tvecs);

    double error = -1.0;
    ASSERT_TRUE(store.CalibrateIntrinsicsChessboard(error));
    EXPECT_GT(error, 0.0);
    EXPECT_LT(error, 0.5);
    const CanonIntrinsicsRecord* record = store.FindIntrinsics(canon.get());
    ASSERT_NE(record, nullptr);
    ExpectNearTruth(rig.canon, *record);
    ExpectNearOpenCv(*record, K, D, rig.canon.size);
}

TEST_F(CanonIntrinsics, PoseFromInterpolatedCornersNeedsTwoColumnsOfTwo)
{
    struct Case
    {
        std::vector<cv::Point3f> points;
        bool enough;
    };
    // Four corners are not enough by themselves; two different x values must each hold two of
    // them. The first case has four columns of one, the third a column of two and one of one, and
    // the last a column of three and one of one.
    const Case cases[] = {
        {{{0, 0, 0}, {0.0365f, 0, 0}, {0.073f, 0, 0}, {0.1095f, 0, 0}}, false},
        {{{0, 0, 0}, {0, 0.0365f, 0}, {0.0365f, 0, 0}, {0.0365f, 0.0365f, 0}}, true},
        {{{0, 0, 0}, {0, 0.0365f, 0}, {0.0365f, 0, 0}}, false},
        {{{0, 0, 0}, {0, 0.0365f, 0}, {0, 0.073f, 0}, {0.0365f, 0, 0}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AreCornersEnoughForPose(c.points), c.enough);

    // The rig's true corners give back the rig's pose, as solvePnP does.
    const Rig rig = MakeRig(3);
    const BoardTexture board = CharucoTexture();
    const cv::Ptr<cv::aruco::CharucoBoard> charuco = MakeCharucoBoard();
    const Pose pose = rig.CanonPose(2);
    const std::vector<cv::Point2f> corners = TruthProjection(rig.canon, pose, InnerCorners(board));
    // The ids count up in the order of InnerCorners, so each id names the corner at the same
    // index.
    std::vector<int> ids(24);
    for (int k = 0; k < 24; ++k)
        ids[size_t(k)] = k;
    cv::Vec3d rvec, tvec;
    std::vector<cv::Point3f> objects;
    ASSERT_TRUE(CanonCalibration::estimatePoseCustom(corners, ids, charuco, rig.canon.K, rig.canon.D, rvec, tvec,
                                                     objects));
    ASSERT_EQ(objects.size(), 24u);
    EXPECT_LT(RotationAngle(rvec, pose.rvec), 0.1 * CV_PI / 180.0);
    EXPECT_LT(TranslationDistance(tvec, pose.tvec), 0.002);
    cv::Vec3d theirR, theirT;
    cv::solvePnP(InnerCorners(board), corners, rig.canon.K, rig.canon.D, theirR, theirT);
    EXPECT_LT(RotationAngle(rvec, theirR), 0.1 * CV_PI / 180.0);
    EXPECT_LT(TranslationDistance(tvec, theirT), 0.002);

    // Three ids: no pose, outputs untouched.
    cv::Vec3d r3(9, 9, 9), t3(9, 9, 9);
    const std::vector<cv::Point2f> three(corners.begin(), corners.begin() + 3);
    const std::vector<int> threeIds(ids.begin(), ids.begin() + 3);
    EXPECT_FALSE(CanonCalibration::estimatePoseCustom(three, threeIds, charuco, rig.canon.K, rig.canon.D, r3, t3,
                                                      objects));
    EXPECT_EQ(r3, cv::Vec3d(9, 9, 9));
    EXPECT_EQ(t3, cv::Vec3d(9, 9, 9));

    // Unequal counts and foreign ids raise OpenCV's assertion error.
    for (const std::vector<int>& bad : {std::vector<int>(ids.begin(), ids.begin() + 23), [&] {
             std::vector<int> v = ids;
             v[5] = 24;
             return v;
         }()}) {
        // The exception is caught by hand because its code and function name are checked as well;
        // -215 is cv::Error::StsAssert.
        try {
            CanonCalibration::estimatePoseCustom(corners, bad, charuco, rig.canon.K, rig.canon.D, rvec, tvec, objects);
            ADD_FAILURE() << "no error";
        } catch (const cv::Exception& e) {
            EXPECT_EQ(e.code, -215);
            EXPECT_EQ(e.func, "CanonCalibration::estimatePoseCustom");
        }
    }
}

} // namespace
} // namespace velmoratest
