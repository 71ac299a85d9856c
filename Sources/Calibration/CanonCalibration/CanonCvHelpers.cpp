/*
 * Wraps OpenCV detection, projection and window calls with fixed settings, so calibration steps
 * that need them get the same behaviour. Data runs from marker settings and chessboard search,
 * through corner refinement, to projecting 3D points with a solved pose and reducing the pixel
 * differences to one error figure. The functions keep no state between calls. Exceptions from
 * OpenCV are caught in the window function alone; elsewhere they reach the caller.
 */
#include "Sources/Calibration/CanonCalibration/CanonCvHelpers.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QDir>
#include <QString>

#include <opencv2/calib3d.hpp>
#include <opencv2/highgui.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace canoncv {

void Log(const char* text) { LogHub::LogCString(text, false); }

void Log(const QString& text) { LogHub::Log(text, false); }

cv::Ptr<cv::aruco::DetectorParameters> MakeDetectorParameters(DetectorKind kind)
{
    cv::Ptr<cv::aruco::DetectorParameters> p = cv::aruco::DetectorParameters::create();
    const bool canon = kind == DetectorKind::CanonPicture;
    // The thresholding window grows from min to max by step, one pass per size: 20, 60, 100 for a
    // Canon picture, but 3, 13, 23, 33, 43, 53 for the sensor kinds.
    p->adaptiveThreshWinSizeMin = canon ? 20 : 3;
    p->adaptiveThreshWinSizeMax = canon ? 100 : 53;
    p->adaptiveThreshWinSizeStep = canon ? 40 : 10;
    p->adaptiveThreshConstant = 7.0;
    // The rate is a share of the longer image side and is the one setting that separates the two
    // sensor kinds. On a 1920 pixel wide image, 0.005 admits outlines of about 10 pixels, 0.05
    // only from 96 up.
    p->minMarkerPerimeterRate = kind == DetectorKind::SensorMarkers ? 0.005 : 0.05;
    p->maxMarkerPerimeterRate = 1.0;
    p->polygonalApproxAccuracyRate = canon ? 0.05 : 0.1;
    p->minCornerDistanceRate = 0.05;
    p->minDistanceToBorder = canon ? 20 : 5;
    p->minMarkerDistanceRate = canon ? 0.05 : 0.03;
    p->cornerRefinementMethod = cv::aruco::CORNER_REFINE_NONE;
    p->cornerRefinementWinSize = 5;
    p->cornerRefinementMaxIterations = 30;
    p->cornerRefinementMinAccuracy = canon ? 0.05 : 0.1;
    p->markerBorderBits = 1;
    p->perspectiveRemovePixelPerCell = 10;
    p->perspectiveRemoveIgnoredMarginPerCell = canon ? 0.13 : 0.1;
    p->maxErroneousBitsInBorderRate = canon ? 0.3 : 0.4;
    p->minOtsuStdDev = canon ? 5.0 : 4.0;
    p->errorCorrectionRate = canon ? 0.6 : 1.0;
    return p;
}

bool SearchChessboard(const cv::Mat& image, const cv::Size& pattern, std::vector<cv::Point2f>& corners)
{
    // A side below 2 ends the search here, leaving corners as they were.
    if (pattern.width < 2 || pattern.height < 2)
        return false;
    if (cv::findChessboardCorners(image, pattern, corners,
                                  cv::CALIB_CB_ADAPTIVE_THRESH | cv::CALIB_CB_NORMALIZE_IMAGE
                                      | cv::CALIB_CB_FAST_CHECK))
        return true;
    // Without the adaptive flag OpenCV binarises with one global level, which can succeed where
    // the first pass did not. This call writes to the same vector, so corners from a failed search
    // mean nothing.
    return cv::findChessboardCorners(image, pattern, corners, cv::CALIB_CB_FILTER_QUADS | cv::CALIB_CB_FAST_CHECK);
}

void RefineCorners(const cv::Mat& grey, std::vector<cv::Point2f>& corners)
{
    // OpenCV takes the window as half a side, so Size(11, 11) searches 23 x 23 pixels around a
    // corner. The corners are both the starting guess and the result.
    cv::cornerSubPix(grey, corners, cv::Size(11, 11), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30, 0.1));
}

namespace {

bool HasDisplay()
{
    // The offscreen platform wins even if a display variable is set.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

void ShowWindow(const char* title, const cv::Mat& image)
{
    if (!HasDisplay()) {
        Log(QStringLiteral("OpenCV window \"%1\" skipped: no display").arg(QString::fromLatin1(title)));
        return;
    }
    try {
        cv::imshow(title, image);
        // HighGUI paints during event handling, so without this short wait the window could stay
        // blank.
        cv::waitKey(1);
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV window \"%1\" failed: %2").arg(QString::fromLatin1(title),
                                                                    QString::fromStdString(e.msg)));
    }
}

void ColumnMajor(const cv::Matx33d& R, const cv::Vec3d& t, double m[16])
{
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            m[4 * c + r] = R(r, c);
        m[4 * c + 3] = 0.0;
    }
    // The translation fills the fourth column, m[12] to m[14]; the bottom row (m[3], m[7], m[11],
    // m[15]) is 0, 0, 0, 1.
    for (int r = 0; r < 3; ++r)
        m[12 + r] = t[r];
    m[15] = 1.0;
}

std::vector<cv::Point2f> ProjectSingle(const std::vector<cv::Point3f>& points, const cv::Matx33d& Rd,
                                       const cv::Vec3d& td, const cv::Matx33d& Kd, const cv::Vec<double, 5>& Dd)
{
    // Pose and coefficients are narrowed before any arithmetic, so results can differ in the last
    // digits from the double precision cv::projectPoints.
    const cv::Matx33f R = Rd;
    const cv::Vec3f t = td;
    const float fx = float(Kd(0, 0)), fy = float(Kd(1, 1)), cx = float(Kd(0, 2)), cy = float(Kd(1, 2));
    const float k1 = float(Dd[0]), k2 = float(Dd[1]), p1 = float(Dd[2]), p2 = float(Dd[3]), k3 = float(Dd[4]);
    std::vector<cv::Point2f> out;
    out.reserve(points.size());
    for (const cv::Point3f& X : points) {
        const cv::Vec3f p = R * cv::Vec3f(X.x, X.y, X.z) + t;
        // Dividing by depth comes before distortion, because the coefficients apply to normalised
        // coordinates. With no distortion, fx 1000 and cx 500, a point at x 0.1, depth 1 lands at
        // 600.
        const float x = p[0] / p[2], y = p[1] / p[2];
        const float r2 = x * x + y * y;
        const float radial = 1.0f + k1 * r2 + k2 * r2 * r2 + k3 * r2 * r2 * r2;
        out.emplace_back(fx * (x * radial + 2.0f * p1 * x * y + p2 * (r2 + 2.0f * x * x)) + cx,
                         fy * (y * radial + p1 * (r2 + 2.0f * y * y) + 2.0f * p2 * x * y) + cy);
    }
    return out;
}

double ReprojectionError(const std::vector<cv::Point2f>& measured, const std::vector<cv::Point2f>& projected)
{
    // Zero also stands for nothing to compare, not only for a perfect match.
    if (projected.empty() || measured.size() != projected.size())
        return 0.0;
    // The mean is taken per point, not per coordinate: offsets (3, 4) and (0, 0) give n = 5 and
    // sqrt(25 / 2), about 3.54 pixels.
    const double n = cv::norm(measured, projected, cv::NORM_L2);
    return std::sqrt(n * n / double(projected.size()));
}

bool DiagnosticsFolderReady(const QString& folder)
{
    // mkpath also creates missing parent folders and succeeds if the folder is already there.
    return !folder.isEmpty() && QDir().mkpath(folder);
}

std::string DiagnosticsPath(const QString& folder, const std::string& name)
{
    return QDir(folder).filePath(QString::fromStdString(name)).toStdString();
}

} // namespace canoncv
