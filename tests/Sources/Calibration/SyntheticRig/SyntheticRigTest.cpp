// The rig checked by OpenCV alone: a calibration of its photographs must
// recover the camera it was built with, within the tolerances the
// calibration suites rely on.

#include "tests/support/calibration/CalibrationRig.h"

#include <gtest/gtest.h>
#include <opencv2/aruco.hpp>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>

using namespace calibrig;

namespace {

// Both calibrations render this many views. The seeds run from 100 to 107 for the chessboard and
// from 200 to 207 for ChArUco, so no two photographs share one.
constexpr int kViews = 8;

// Built on the first call and then shared by both calibration tests. The field belongs to a
// default-built CameraTruth, so a test that renders with a changed truth needs a field of its own.
const RayField& SharedRays()
{
    static const RayField field = MakeRayField(CameraTruth());
    return field;
}

// Focal lengths are compared as ratios, so 0.003 is 0.3 percent: a true 1000 may come back as 997
// to 1003. The principal point is compared in pixels instead, as a plain difference.
void ExpectIntrinsicsRecovered(const CameraTruth& truth, const cv::Matx33d& K, const cv::Mat& D, double rms)
{
    EXPECT_NEAR(K(0, 0) / truth.K(0, 0), 1.0, 0.003);
    EXPECT_NEAR(K(1, 1) / truth.K(1, 1), 1.0, 0.003);
    EXPECT_NEAR(K(0, 2), truth.K(0, 2), 3.0);
    EXPECT_NEAR(K(1, 2), truth.K(1, 2), 3.0);
    // The coefficients are not compared one by one, because different sets can bend the image
    // almost alike. What counts is the effect of K and D together.
    EXPECT_LT(DistortionFieldDifference(truth, K, D), 1.0);
    EXPECT_LT(rms, 0.2);
}

} // namespace

TEST(SyntheticRig, BoardTextureFollowsTheCoordinateRule)
{
    // OpenCV finds the inner corners of the drawn chessboard where the rule
    // puts them (pixel centres at integers).
    const BoardTexture board = ChessboardTexture(60, 30);
    std::vector<cv::Point2f> found;
    ASSERT_TRUE(cv::findChessboardCorners(board.image, cv::Size(6, 4), found));
    // The window is given as half its side, so 5 means 11 x 11 pixels. It has to stay clear of the
    // neighbouring corners, or their edges would pull the result.
    cv::cornerSubPix(board.image, found, cv::Size(5, 5), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 50, 1e-4));
    std::vector<cv::Point2f> expected;
    for (const cv::Point3f& p : InnerCorners(board)) {
        const cv::Point2d t = board.TexturePoint(p.x, p.y);
        expected.emplace_back(float(t.x), float(t.y));
    }
    // The detector may start at either end of the 24 corners. If the last one found lies nearer to
    // the first expected corner, the list is turned round so that equal indices mean the same
    // corner.
    if (cv::norm(found.front() - expected.front()) > cv::norm(found.back() - expected.front()))
        std::reverse(found.begin(), found.end());
    EXPECT_LT(RmsDistance(found, expected), 0.1);
}

TEST(SyntheticRig, ChessboardCalibrationRecoversTheCamera)
{
    const CameraTruth truth;
    const BoardTexture board = ChessboardTexture();
    const std::vector<Pose> poses = PoseTable(board, kViews);
    const std::vector<cv::Point3f> objectCorners = InnerCorners(board);
    std::vector<std::vector<cv::Point3f>> objects;
    std::vector<std::vector<cv::Point2f>> images;
    for (int v = 0; v < kViews; ++v) {
        RenderOptions options;
        // A fixed seed for each view number, so every run asks for the same photographs.
        options.seed = 100 + uint64_t(v);
        const cv::Mat photo = Render(truth, SharedRays(), board, poses[size_t(v)], options);
        std::vector<cv::Point2f> found;
        ASSERT_TRUE(cv::findChessboardCorners(photo, cv::Size(6, 4), found)) << "view " << v;
        cv::cornerSubPix(photo, found, cv::Size(7, 7), cv::Size(-1, -1),
                         cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 50, 1e-4));
        const std::vector<cv::Point2f> expected = TruthProjection(truth, poses[size_t(v)], objectCorners);
        // A 6 x 4 board reads the same turned by half a turn.
        if (cv::norm(found.front() - expected.front()) > cv::norm(found.back() - expected.front()))
            std::reverse(found.begin(), found.end());
        EXPECT_LT(RmsDistance(found, expected), 0.1) << "view " << v;
        // The solver pairs object and image corners by index, which is why the found list had to
        // be put in the board's order first.
        objects.push_back(objectCorners);
        images.push_back(found);
    }
    cv::Matx33d K;
    cv::Mat D;
    std::vector<cv::Mat> rvecs, tvecs;
    // Apart from the corner order, the solver gets nothing from the truth but the image size, so
    // agreement in K and D is a real recovery.
    const double rms = cv::calibrateCamera(objects, images, truth.size, K, D, rvecs, tvecs);
    ExpectIntrinsicsRecovered(truth, K, D, rms);
    for (int v = 0; v < kViews; ++v) {
        // The poses can be compared directly only because of the reordering above: a view left in
        // reversed order would come back turned by half a turn.
        EXPECT_LT(RotationAngle(cv::Vec3d(rvecs[size_t(v)]), poses[size_t(v)].rvec), 0.005) << v;
        EXPECT_LT(TranslationDistance(cv::Vec3d(tvecs[size_t(v)]), poses[size_t(v)].tvec), 0.005) << v;
    }
}

TEST(SyntheticRig, CharucoCalibrationRecoversTheCamera)
{
    const CameraTruth truth;
    const BoardTexture board = CharucoTexture();
    // Must describe the same layout as the drawn texture, since marker and corner ids are read
    // through it.
    const cv::Ptr<cv::aruco::CharucoBoard> charuco = MakeCharucoBoard();
    const std::vector<Pose> poses = PoseTable(board, kViews);
    const std::vector<cv::Point3f> objectCorners = InnerCorners(board);
    std::vector<cv::Mat> allCorners, allIds;
    double shiftX = 0.0, shiftY = 0.0;
    int shiftCount = 0;
    for (int v = 0; v < kViews; ++v) {
        RenderOptions options;
        options.seed = 200 + uint64_t(v);
        const cv::Mat photo = Render(truth, SharedRays(), board, poses[size_t(v)], options);
        std::vector<std::vector<cv::Point2f>> markers;
        std::vector<int> markerIds;
        cv::aruco::detectMarkers(photo, charuco->dictionary, markers, markerIds);
        ASSERT_GE(markerIds.size(), 12u) << "view " << v;
        cv::Mat corners, ids;
        // A corner is interpolated from the markers around it, so a view may yield fewer corners
        // than the board has. The ids tell which ones came out.
        const int n = cv::aruco::interpolateCornersCharuco(markers, markerIds, photo, charuco, corners, ids);
        ASSERT_GE(n, 20) << "view " << v;
        const std::vector<cv::Point2f> expected = TruthProjection(truth, poses[size_t(v)], objectCorners);
        for (int k = 0; k < n; ++k) {
            const cv::Point2f c = corners.at<cv::Point2f>(k);
            // Corners are looked up by id, not by place in the list, so gaps do no harm and no
            // half-turn check is needed.
            const cv::Point2f e = expected[size_t(ids.at<int>(k))];
            // The differences keep their sign: errors of +0.5 and -0.5 cancel in the mean, while a
            // constant shift of 0.5 remains.
            shiftX += c.x - e.x;
            shiftY += c.y - e.y;
            ++shiftCount;
        }
        allCorners.push_back(corners);
        allIds.push_back(ids);
    }
    // This OpenCV's interpolation refines ChArUco corners about half a pixel
    // off the true position (a constant shift; later OpenCV versions
    // removed it). It moves the principal point, not the focal length.
    RecordProperty("charuco_shift_x", std::to_string(shiftX / shiftCount));
    RecordProperty("charuco_shift_y", std::to_string(shiftY / shiftCount));
    std::printf("ChArUco corner shift from the truth: %.3f, %.3f px\n", shiftX / shiftCount, shiftY / shiftCount);
    EXPECT_LT(std::fabs(shiftX / shiftCount), 0.75);
    EXPECT_LT(std::fabs(shiftY / shiftCount), 0.75);
    cv::Matx33d K;
    cv::Mat D;
    const double rms = cv::aruco::calibrateCameraCharuco(allCorners, allIds, charuco, truth.size, K, D);
    // A shift of about half a pixel fits inside the 3 pixels allowed for the principal point, so
    // the chessboard's tolerances serve here too.
    ExpectIntrinsicsRecovered(truth, K, D, rms);
}
