#pragma once

// A synthetic calibration rig with known answers: printed boards, a
// distorted pinhole camera that photographs them at a table of poses, and
// comparisons of estimated against true calibrations. Test-only.

#include <opencv2/aruco/charuco.hpp>
#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

namespace calibrig {

// ---- boards ---------------------------------------------------------------

// A flat board in its own frame: X right, Y down, Z away from the viewer,
// origin at the outer top-left corner of the squares, metres.
struct BoardTexture
{
    cv::Mat image;          // 8-bit grey, white margin around the squares
    int margin = 0;         // M: margin in texture pixels
    int pixelsPerSquare = 0; // S
    double squareLength = 0.0365;
    int squaresX = 7;
    int squaresY = 5;
    // Texture coordinate (pixel centres at integers) of a board point.
    cv::Point2d TexturePoint(double X, double Y) const
    {
        return cv::Point2d(margin - 0.5 + X * pixelsPerSquare / squareLength,
                           margin - 0.5 + Y * pixelsPerSquare / squareLength);
    }
    double Width() const { return squaresX * squareLength; }
    double Height() const { return squaresY * squareLength; }
};

// The ChArUco board 7 x 5, squares 0.0365 m, markers 0.021 m, DICT_4X4_50,
// drawn by OpenCV's CharucoBoard::draw.
cv::Ptr<cv::aruco::CharucoBoard> MakeCharucoBoard();
BoardTexture CharucoTexture(int pixelsPerSquare = 160, int margin = 40);
// A plain chessboard of the same squares (inner corners 6 x 4), drawn by
// the same coordinate rule; the top-left square is black.
BoardTexture ChessboardTexture(int pixelsPerSquare = 160, int margin = 40);
// A plain chessboard of another size: innerCorners (columns, rows) inner
// corners, squares of squareLength metres, the top-left square black.
BoardTexture ChessboardTexture(cv::Size innerCorners, double squareLength, int pixelsPerSquare = 100,
                               int margin = 40);
// Inner-corner positions in the board frame, row by row (ChArUco ids in
// that order; a chessboard's in OpenCV's row-major object order).
std::vector<cv::Point3f> InnerCorners(const BoardTexture& board);

// ---- camera ---------------------------------------------------------------

struct CameraTruth
{
    cv::Size size{1280, 853};
    cv::Matx33d K{1105.0, 0.0, 641.3, 0.0, 1098.0, 428.6, 0.0, 0.0, 1.0};
    // k1, k2, p1, p2, k3
    cv::Vec<double, 5> D{-0.115, 0.085, 0.0007, -0.0004, -0.01};
};

// Board-to-camera pose.
struct Pose
{
    cv::Vec3d rvec;
    cv::Vec3d tvec;
};

// Poses that tilt the board up to +-25 degrees and move it over the whole
// frame, for a board of the given size seen by the truth camera.
std::vector<Pose> PoseTable(const BoardTexture& board, int count);
// The same spread over another camera's view.
std::vector<Pose> PoseTable(const BoardTexture& board, int count, const CameraTruth& camera);

struct RenderOptions
{
    int supersample = 3;
    double blurSigma = 0.7;
    double noiseSigma = 2.0;
    uint64_t seed = 1;
    int background = 96;
};

// Photographs the board: for every supersampled pixel the undistorted ray
// (cv::undistortPoints, 40 iterations, 1e-12) meets the board plane and
// samples the texture (remap); then INTER_AREA down to the camera size,
// a Gaussian blur and seeded Gaussian noise. 8-bit grey.
cv::Mat Render(const CameraTruth& camera, const BoardTexture& board, const Pose& pose,
               const RenderOptions& options = RenderOptions());

// The undistorted rays of every supersampled pixel, row by row: the slow
// part of a render, shared by all photographs of one camera.
struct RayField
{
    int supersample = 3;
    cv::Size size;
    std::vector<cv::Point2f> rays;
};
RayField MakeRayField(const CameraTruth& camera, int supersample = 3);
// The same with the rays computed once (options.supersample is the field's).
cv::Mat Render(const CameraTruth& camera, const RayField& field, const BoardTexture& board, const Pose& pose,
               const RenderOptions& options = RenderOptions());

// The true image positions of board points (cv::projectPoints).
std::vector<cv::Point2f> TruthProjection(const CameraTruth& camera, const Pose& pose,
                                         const std::vector<cv::Point3f>& boardPoints);

// ---- comparisons ----------------------------------------------------------

// Angle in radians of R_a^T R_b (Rodrigues vectors).
double RotationAngle(const cv::Vec3d& a, const cv::Vec3d& b);
double TranslationDistance(const cv::Vec3d& a, const cv::Vec3d& b);
// Largest difference in pixels between the two lenses' distortion fields
// on a 25 x 17 grid over the image: each lens moves a grid pixel to where
// its undistorted ray meets the image through its own pinhole.
double DistortionFieldDifference(const CameraTruth& truth, const cv::Matx33d& K, const cv::Mat& D);
double RmsDistance(const std::vector<cv::Point2f>& a, const std::vector<cv::Point2f>& b);

} // namespace calibrig
