// The Canon camera's intrinsics from the corners of a shot series, and the
// board pose from interpolated ChArUco corners.

#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Calibration/CanonCalibration/CanonCvHelpers.h"

#include "Sources/Device/IRecColorDevice.h"

#include <QString>

#include <opencv2/aruco/charuco.hpp>
#include <opencv2/calib3d.hpp>

#include <cfloat>
#include <cmath>
#include <map>

using canoncv::Log;

namespace {

// With an epsilon this small, the 30 iterations are in practice what ends the solvers.
const cv::TermCriteria kCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30, DBL_EPSILON);

// OpenCV orders the coefficients k1, k2, p1, p2, k3, so the third radial term sits at index 4,
// behind the two tangential ones. K and D must hold doubles, as the accesses do not convert, and D
// needs at least four contiguous elements. Terms past the fifth are not stored.
void StoreIntrinsics(CanonIntrinsicsRecord& record, const std::string& serial, const cv::Mat& K, const cv::Mat& D)
{
    record.Serial = serial;
    record.cx = K.at<double>(0, 2);
    record.cy = K.at<double>(1, 2);
    record.fx = K.at<double>(0, 0);
    record.fy = K.at<double>(1, 1);
    const double* d = D.ptr<double>();
    record.k1 = d[0];
    record.k2 = d[1];
    record.k3 = D.total() > 4 ? d[4] : 0.0;
    record.p1 = d[2];
    record.p2 = d[3];
}

} // namespace

// Corners on a single line leave the board's pose ambiguous, so two board columns with at least
// two corners each are required. Corners at x = 0, 0, 1, 1 pass; x = 0, 0, 0, 1 fail because the
// second column has one, and so does a single row, however long.
bool AreCornersEnoughForPose(const std::vector<cv::Point3f>& points)
{
    if (points.size() < 4)
        return false;
    // The x values are compared exactly, which works because they are board coordinates and not
    // measured ones.
    std::map<double, int> perColumn;
    for (const cv::Point3f& p : points)
        ++perColumn[double(p.x)];
    int columns = 0;
    for (const auto& column : perColumn)
        if (column.second >= 2)
            ++columns;
    return columns >= 2;
}

// Without a Canon device the result is false and serial keeps its old value.
bool CanonCalibration::CanonSerial(std::string& serial) const
{
    if (!m_canonDevice)
        return false;
    serial = static_cast<const IRecDevice*>(m_canonDevice)->GetDeviceInfo()->Identifier();
    return true;
}

bool CanonCalibration::SensorSerial(std::string& serial) const
{
    if (!m_sensorDevice)
        return false;
    serial = static_cast<const IRecDevice*>(m_sensorDevice)->GetDeviceInfo()->Identifier();
    return true;
}

// A record found through the device wins; the lookup by serial is the fallback. The result can be
// null, so callers check it before storing.
CanonIntrinsicsRecord* CanonCalibration::CanonIntrinsicsRecordForRun(const std::string& serial)
{
    if (CanonIntrinsicsRecord* record = FindIntrinsics(m_canonDevice))
        return record;
    return IntrinsicsFor(serial);
}

// Solves for K and D from all chessboard views, then measures the fit itself by projecting the
// grid back. error is set as soon as that measure exists, even when the fit is then refused; the
// record is written only on success.
bool CanonCalibration::CalibrateIntrinsicsChessboard(double& error)
{
    if (CanonChessboardCorners.empty()) {
        Log("Error. Invalid corners array count");
        return false;
    }
    std::string serial;
    if (!CanonSerial(serial))
        return false;
    Log(QString::asprintf("Calibrate intrinsics parameters for device %s", serial.c_str()));
    // Pure outputs: with flags 0 the solver makes its own first guess, so the identity and the
    // zeros do not influence the result.
    cv::Mat K = cv::Mat::eye(3, 3, CV_64F), D = cv::Mat::zeros(8, 1, CV_64F);
    std::vector<cv::Point3f> grid;
    // The points run row by row, in the order the found corners must have too, since they are
    // paired by index. The unit is one square: this scales the translations but leaves K and D
    // unchanged.
    for (int i = 0; i < ChessboardHeight; ++i)
        for (int j = 0; j < ChessboardWidth; ++j)
            grid.emplace_back(float(j), float(i), 0.0f);
    const std::vector<std::vector<cv::Point3f>> objects(CanonChessboardCorners.size(), grid);
    try {
        std::vector<cv::Mat> rvecs, tvecs;
        const double rms = cv::calibrateCamera(objects, CanonChessboardCorners, cv::Size(m_pictureWidth, m_pictureHeight),
                                               K, D, rvecs, tvecs, 0, kCriteria);
        Log(QString::asprintf("rms %f", rms));
        double squares = 0.0;
        size_t count = 0;
        for (size_t v = 0; v < CanonChessboardCorners.size(); ++v) {
            std::vector<cv::Point2f> projected;
            cv::projectPoints(grid, rvecs[v], tvecs[v], K, D, projected);
            // The L2 norm is the root of the summed squared distances of one view, so squaring it
            // lets the views be added up. Two views of 50 corners with norms 3 and 4 give sqrt(25
            // / 100) = 0.5 pixels.
            const double e = cv::norm(CanonChessboardCorners[v], projected, cv::NORM_L2);
            squares += e * e;
            count += projected.size();
        }
        const double total = std::sqrt(squares / double(count));
        Log(QString::asprintf("Total error %f", total));
        error = total;
        if (total > 15.0)
            return false;
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV error in the intrinsics: %1").arg(QString::fromStdString(e.msg)));
        return false;
    }
    // Looked up only after the fit was accepted, so a failed run leaves the stored intrinsics as
    // they were.
    CanonIntrinsicsRecord* record = CanonIntrinsicsRecordForRun(serial);
    if (!record)
        return false;
    StoreIntrinsics(*record, serial, K, D);
    return true;
}

// Calibrates in two passes: the markers alone give a first K and D, these help to interpolate the
// chessboard corners between the markers, and the final values come from those corners.
bool CanonCalibration::CalibrateIntrinsicsCharuco(double& error)
{
    // The loops below index the three lists with the same shot number, so their sizes must agree.
    if (CanonMarkerCorners.empty() || int64_t(CanonMarkerCorners.size()) != ShotsCount
        || CanonMarkerIds.size() != CanonMarkerCorners.size() || CanonImages.size() != CanonMarkerCorners.size()) {
        Log("Error. Invalid corners array count");
        return false;
    }
    std::string serial;
    if (!CanonSerial(serial))
        return false;
    if (!m_charucoBoard)
        MakeCharucoBoard();
    cv::Mat K = cv::Mat::eye(3, 3, CV_64F), D = cv::Mat::zeros(8, 1, CV_64F);
    std::vector<std::vector<cv::Point2f>> allMarkers;
    std::vector<int> allIds, perShot;
    // The marker solver wants one flat list plus the number of markers per shot: shots with 12 and
    // 9 markers become 21 entries and the counts 12 and 9.
    for (size_t s = 0; s < CanonMarkerCorners.size(); ++s) {
        allMarkers.insert(allMarkers.end(), CanonMarkerCorners[s].begin(), CanonMarkerCorners[s].end());
        allIds.insert(allIds.end(), CanonMarkerIds[s].begin(), CanonMarkerIds[s].end());
        perShot.push_back(int(CanonMarkerCorners[s].size()));
    }
    // The first picture's size stands for all shots.
    const cv::Size size(CanonImages.front().cols, CanonImages.front().rows);
    double repError = 0.0;
    try {
        cv::aruco::calibrateCameraAruco(allMarkers, allIds, perShot, m_board, size, K, D, cv::noArray(),
                                        cv::noArray(), 0, kCriteria);
        CanonCharucoCorners.reserve(CanonCharucoCorners.size() + CanonMarkerCorners.size());
        CanonCharucoIds.reserve(CanonCharucoIds.size() + CanonMarkerCorners.size());
        for (size_t s = 0; s < CanonMarkerCorners.size(); ++s) {
            std::vector<cv::Point2f> corners;
            std::vector<int> ids;
            // Given K and D, OpenCV places the corners through an estimated board pose. The final
            // 2 keeps a corner only when both markers next to it were detected.
            cv::aruco::interpolateCornersCharuco(CanonMarkerCorners[s], CanonMarkerIds[s], CanonImages[s],
                                                 m_charucoBoard, corners, ids, K, D, 2);
            CanonCharucoCorners.push_back(corners);
            CanonCharucoIds.push_back(ids);
        }
        std::vector<cv::Mat> rvecs, tvecs;
        // Overwrites K and D; with flags 0 the first pass does not seed this one.
        repError = cv::aruco::calibrateCameraCharuco(CanonCharucoCorners, CanonCharucoIds, m_charucoBoard, size, K, D,
                                                     rvecs, tvecs, 0, kCriteria);
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV error in the intrinsics: %1").arg(QString::fromStdString(e.msg)));
        return false;
    }
    error = repError;
    Log(QString::asprintf("intrinsic repError by calibrateCameraCharuco %f", repError));
    // An exact zero is refused too, since measured corners do not fit a model perfectly. The
    // caller still gets the value through error.
    if (repError > double(IntrinsicsError) || repError == 0.0)
        return false;
    CanonIntrinsicsRecord* record = CanonIntrinsicsRecordForRun(serial);
    if (!record)
        return false;
    StoreIntrinsics(*record, serial, K, D);
    return true;
}

// Pose of the board from its interpolated corners. objectPoints receives the board position of
// each corner, in the order of the ids. With fewer than four ids it is left untouched; when the
// layout check fails it is already filled, but rvec and tvec are not written.
bool CanonCalibration::estimatePoseCustom(cv::InputArray charucoCorners, cv::InputArray charucoIds,
                                          const cv::Ptr<cv::aruco::CharucoBoard>& board, cv::InputArray cameraMatrix,
                                          cv::InputArray distCoeffs, cv::OutputArray rvec, cv::OutputArray tvec,
                                          std::vector<cv::Point3f>& objectPoints)
{
    static const char* const kFile = "Sources/Calibration/CanonCalibration";
    static const char* const kFunction = "CanonCalibration::estimatePoseCustom";
    // cv::error throws, so nothing below runs with lists of different lengths, which solvePnP
    // pairs by index.
    if (charucoCorners.getMat().total() != charucoIds.getMat().total())
        cv::error(cv::Error::StsAssert, "( _charucoCorners.getMat( ).total( ) == _charucoIds.getMat( ).total( ) )",
                  kFunction, kFile, __LINE__);
    const cv::Mat ids = charucoIds.getMat();
    if (ids.total() < 4)
        return false;
    objectPoints.clear();
    objectPoints.reserve(ids.total());
    for (size_t k = 0; k < ids.total(); ++k) {
        const int currId = ids.ptr<int>()[k];
        // The id is used directly as an index into the board's corners, so it is checked before
        // the access.
        if (!(currId >= 0 && currId < int(board->chessboardCorners.size())))
            cv::error(cv::Error::StsAssert, "currId >= 0 && currId < ( int )_board->chessboardCorners.size( )",
                      kFunction, kFile, __LINE__);
        objectPoints.push_back(board->chessboardCorners[size_t(currId)]);
    }
    if (!AreCornersEnoughForPose(objectPoints))
        return false;
    cv::solvePnP(objectPoints, charucoCorners, cameraMatrix, distCoeffs, rvec, tvec, false, cv::SOLVEPNP_ITERATIVE);
    return true;
}
