#pragma once

// Steps the Canon calibration's detections and computations share: log
// lines, the detector settings, the chessboard search and the two OpenCV
// windows. Internal to this folder.

#include <opencv2/aruco.hpp>
#include <opencv2/core.hpp>

#include <string>
#include <vector>

class QString;

namespace canoncv {

// An ordinary log line (not shown to the user).
void Log(const char* text);
void Log(const QString& text);

enum class DetectorKind
{
    CanonPicture,
    SensorMarkers, // markers alone, small ones too
    SensorCorners, // markers for the 3D corners
};
cv::Ptr<cv::aruco::DetectorParameters> MakeDetectorParameters(DetectorKind kind);

// findChessboardCorners with adaptive threshold, normalised image and the
// fast check, then once more with quad filtering and the fast check.
bool SearchChessboard(const cv::Mat& image, const cv::Size& pattern, std::vector<cv::Point2f>& corners);
// cornerSubPix on the grey image: window 11 x 11, no zero zone, 30
// iterations or 0.1.
void RefineCorners(const cv::Mat& grey, std::vector<cv::Point2f>& corners);

// Shows the image in the named window when there is a display; offscreen
// or without one it is skipped with one log line. Window errors are logged,
// never passed on.
void ShowWindow(const char* title, const cv::Mat& image);

// The rigid transform (R, t) of solvePnP turned into 16 values column by
// column (m[4c + r]).
void ColumnMajor(const cv::Matx33d& R, const cv::Vec3d& t, double m[16]);

// cv::projectPoints' model evaluated in single precision for the pose
// (R, t), K and the OpenCV-ordered D (k1, k2, p1, p2, k3).
std::vector<cv::Point2f> ProjectSingle(const std::vector<cv::Point3f>& points, const cv::Matx33d& R,
                                       const cv::Vec3d& t, const cv::Matx33d& K, const cv::Vec<double, 5>& D);
// sqrt(n^2 / N): n the L2 norm of all coordinate differences, N the number
// of projected points.
double ReprojectionError(const std::vector<cv::Point2f>& measured, const std::vector<cv::Point2f>& projected);

// The folder for developer diagnostics exists or could be made; false for
// an empty name.
bool DiagnosticsFolderReady(const QString& folder);
std::string DiagnosticsPath(const QString& folder, const std::string& name);

} // namespace canoncv
