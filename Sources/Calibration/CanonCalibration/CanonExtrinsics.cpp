// Where the Canon camera sits relative to the depth sensor: a pose solved
// from the corners both saw, checked by re-projection, stored as the
// transform from the Canon camera's frame to the sensor's depth camera.

#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Calibration/CanonCalibration/CanonCvHelpers.h"

#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecColorDevice.h"

#include <QString>

#include <opencv2/aruco/charuco.hpp>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

using canoncv::Log;

namespace {

// Upper bounds, in pixels, on the root mean square re-projection error. A result equal to its
// limit still passes. The two ChArUco values serve the colour picture route; the paired ChArUco
// route takes its limit from ExtrinsicsError.
constexpr double kChessboardLimit = 15.0;
constexpr double kCharucoCanonLimit = 3.0;
constexpr double kCharucoSensorLimit = 1.5;
// Distance between neighbouring chessboard corners, so columns 0, 1, 2 lie at 0, 0.04, 0.08. The
// solved translations come out in this same unit, which must match that of the depth to colour
// transform they are chained with.
constexpr float kColourBoardSquare = 0.04f;

void InvalidCounts() { Log("Error. Invalid corners array count"); }

void CanonModel(const CanonIntrinsicsRecord& record, cv::Matx33d& K, cv::Vec<double, 5>& D)
{
    K = cv::Matx33d(record.fx, 0.0, record.cx, 0.0, record.fy, record.cy, 0.0, 0.0, 1.0);
    // OpenCV expects the tangential terms between k2 and k3; putting k3 third would silently bend
    // the model.
    D = cv::Vec<double, 5>(record.k1, record.k2, record.p1, record.p2, record.k3);
}

// A rigid 4 x 4 float transform acting on column vectors.
cv::Matx44f Rigid(const cv::Matx33d& R, const cv::Vec3d& t)
{
    cv::Matx44f m = cv::Matx44f::eye();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m(r, c) = float(R(r, c));
        m(r, 3) = float(t[r]);
    }
    return m;
}

// Inverts by transposing the rotation, which holds only for a rigid matrix; any scale or shear in
// the upper 3 x 3 block would give a wrong result. With no rotation, a translation (1, 2, 3)
// becomes (-1, -2, -3).
cv::Matx44f RigidInverse(const cv::Matx44f& m)
{
    cv::Matx44f inv = cv::Matx44f::eye();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            inv(r, c) = m(c, r);
    // Uses the rotation already transposed into inv, so this loop must follow the one above.
    for (int r = 0; r < 3; ++r)
        inv(r, 3) = -(inv(r, 0) * m(0, 3) + inv(r, 1) * m(1, 3) + inv(r, 2) * m(2, 3));
    return inv;
}

// inverse(E) o Ps o inverse(Pc), column by column, widened to double.
void ChainColourPoses(const float colourFromDepth[16], const cv::Matx33d& Rs, const cv::Vec3d& ts,
                      const cv::Matx33d& Rc, const cv::Vec3d& tc, double m[16])
{
    // Only the top three rows are copied from the input; the bottom row stays that of the
    // identity, as RigidInverse assumes.
    cv::Matx44f E = cv::Matx44f::eye();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            E(r, c) = colourFromDepth[4 * c + r];
    // Read from right to left: Canon camera to board, board to sensor colour camera, colour camera
    // to depth camera. The board frame cancels out, so both poses must describe the same board in
    // the same position. Swapping factors would mix frames.
    const cv::Matx44f T = RigidInverse(E) * Rigid(Rs, ts) * RigidInverse(Rigid(Rc, tc));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[4 * c + r] = double(T(r, c));
    m[3] = m[7] = m[11] = 0.0;
    m[15] = 1.0;
}

// Finds the pose that takes object points into the camera's frame, with R as a matrix instead of
// OpenCV's rotation vector. No starting guess is used, so the incoming t has no influence. OpenCV
// exceptions pass through, which is why callers invoke it inside a try block.
bool SolvePose(const std::vector<cv::Point3f>& objects, const std::vector<cv::Point2f>& images, const cv::Matx33d& K,
               const cv::Vec<double, 5>& D, cv::Matx33d& R, cv::Vec3d& t)
{
    cv::Vec3d rvec;
    if (!cv::solvePnP(objects, images, K, D, rvec, t, false, cv::SOLVEPNP_ITERATIVE))
        return false;
    cv::Rodrigues(rvec, R);
    return true;
}

} // namespace

// Collects the colour camera's matrix from the device and its distortion and pose from the
// coordinate mapper. The three outputs are written only once both sources have passed the check,
// so a false return leaves them untouched.
bool CanonCalibration::SensorColourModel(cv::Matx33d& K, cv::Vec<double, 5>& D, float colourFromDepth[16])
{
    if (!m_sensorDevice)
        return false;
    float fx = 0.0f, fy = 0.0f, cx = 0.0f, cy = 0.0f;
    m_sensorDevice->GetIntrinsic('.', &fx);
    m_sensorDevice->GetIntrinsic('/', &fy);
    m_sensorDevice->GetIntrinsic('0', &cx);
    m_sensorDevice->GetIntrinsic('1', &cy);
    RecCoordinateMapper mapper(m_sensorDevice);
    StreamCameraParams colour, depth;
    // Preset to zero so that a width the mapper never filled in is caught by the test below.
    colour.width = 0;
    mapper.GetCalibration(colour, depth);
    if (fx <= 0.0f || fy <= 0.0f || colour.width <= 0) {
        Log("Error. The sensor reports no colour calibration");
        return false;
    }
    K = cv::Matx33d(fx, 0.0, cx, 0.0, fy, cy, 0.0, 0.0, 1.0);
    D = cv::Vec<double, 5>(colour.k1, colour.k2, colour.p1, colour.p2, colour.k3);
    for (int k = 0; k < 16; ++k)
        colourFromDepth[k] = colour.pose[k];
    // Elements 12 to 14 are the translation of the column by column pose. Scaling them by 0.001
    // brings them to the unit of the board's corners, 52 becoming 0.052; the rotation has no unit
    // and stays as it is.
    for (int r = 0; r < 3; ++r)
        colourFromDepth[12 + r] *= 0.001f;
    return true;
}

void CanonCalibration::StoreExtrinsics(const std::string& sensorSerial, const std::string& canonSerial,
                                       const double m[16])
{
    // The current device's record is looked up first and a record by serial number only if there
    // is none. The serials are rewritten together with the matrix, so the stored transform stays
    // tied to the pair it was solved for.
    CanonExtrinsicsRecord* record = FindExtrinsics(m_canonDevice);
    if (!record)
        record = ExtrinsicsFor(canonSerial);
    if (!record)
        return;
    record->BaseSerial = sensorSerial;
    record->TargetSerial = canonSerial;
    for (int k = 0; k < 16; ++k)
        record->m[size_t(k)] = m[k];
}

// Shared core of the routes that have 3D sensor corners. Callers must pass at least one shot and
// as many shots as SensorCorners3D holds, since that array is indexed by Canon shot. The error is
// written before it is compared with the limit, so it can be read after a rejected result; earlier
// failures leave it unchanged.
bool CanonCalibration::PairedExtrinsics(const std::vector<std::vector<cv::Point2f>>& canonCorners, double limit,
                                        bool withProjectPoints, bool diagnostics, double& error)
{
    // Clamped at zero because a negative product would turn into a huge unsigned count. A 9 x 6
    // pattern gives 54.
    const size_t perShot = size_t(std::max(0, ChessboardWidth * ChessboardHeight));
    for (size_t i = 0; i < canonCorners.size(); ++i)
        if (perShot == 0 || canonCorners[i].size() < perShot || SensorCorners3D[i].size() < perShot) {
            InvalidCounts();
            return false;
        }
    std::string sensorSerial, canonSerial;
    if (!SensorSerial(sensorSerial) || !CanonSerial(canonSerial))
        return false;
    // The Canon's lens model is fixed input here: intrinsics must have been stored for this device
    // before the pose can be solved.
    const CanonIntrinsicsRecord* intrinsics = FindIntrinsics(m_canonDevice);
    if (!intrinsics)
        return false;
    Log(QString::asprintf("Calibrate extrinsics parameters for devices %s %s", sensorSerial.c_str(),
                          canonSerial.c_str()));
    cv::Matx33d K;
    cv::Vec<double, 5> D;
    CanonModel(*intrinsics, K, D);
    std::vector<cv::Point3f> objects;
    std::vector<cv::Point2f> images;
    // Corners from every shot go into one solve, which works because the sensor points are already
    // in the sensor's frame and the two cameras keep one relative pose. Three shots of 54 give 162
    // pairs. Corners beyond perShot are ignored.
    for (size_t i = 0; i < canonCorners.size(); ++i)
        for (size_t j = 0; j < perShot; ++j) {
            objects.push_back(SensorCorners3D[i][j]);
            images.push_back(canonCorners[i][j]);
        }
    cv::Matx33d R;
    cv::Vec3d t;
    try {
        if (!SolvePose(objects, images, K, D, R, t))
            return false;
        std::vector<cv::Point2f> projected;
        // Both branches evaluate the same lens model, in double or in single precision, so the
        // choice matters only for errors very close to the limit.
        if (withProjectPoints) {
            cv::Vec3d rvec;
            cv::Rodrigues(R, rvec);
            cv::projectPoints(objects, rvec, t, K, D, projected);
        } else {
            projected = canoncv::ProjectSingle(objects, R, t, K, D);
        }
        error = canoncv::ReprojectionError(images, projected);
        if (error > limit)
            return false;
        if (diagnostics) {
            BiString pixels;
            // A picture that cannot be decoded fails the run before anything is stored, whereas a
            // folder that cannot be made merely skips the drawings.
            if (DecodeCanonPicture(pixels) != ShotStored)
                return false;
            if (canoncv::DiagnosticsFolderReady(DiagnosticsFolder)) {
                // This Mat borrows the decoded bytes without copying, so pixels must outlive it.
                // The conversion is needed because imwrite expects blue first.
                const cv::Mat rgb(m_pictureHeight, m_pictureWidth, CV_8UC3, pixels.Data());
                cv::Mat bgr;
                cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
                // The last shot is the one the picture shows.
                const size_t first = (canonCorners.size() - 1) * perShot;
                const std::vector<cv::Point3f> shotObjects(objects.begin() + long(first), objects.end());
                const std::vector<cv::Point2f> shotImages(images.begin() + long(first), images.end());
                std::vector<cv::Point2f> pinhole;
                cv::Vec3d rvec;
                cv::Rodrigues(R, rvec);
                // Projects the same corners without distortion. Comparing the two saved pictures
                // shows how much of the offset the lens coefficients account for.
                cv::projectPoints(shotObjects, rvec, t, K, cv::noArray(), pinhole);
                const std::vector<cv::Point2f> distorted = canoncv::ProjectSingle(shotObjects, R, t, K, D);
                // The entries hold references, so both projections must stay alive until the
                // drawing loop ends.
                const struct
                {
                    const char* name;
                    const std::vector<cv::Point2f>& projection;
                } images2[] = {{"canon_extrinsics_distorted.jpg", distorted}, {"canon_extrinsics_pinhole.jpg", pinhole}};
                for (const auto& image : images2) {
                    cv::Mat drawn = bgr.clone();
                    for (size_t k = 0; k < shotImages.size(); ++k) {
                        // Purple marks the computed position and yellow the measured one. Yellow
                        // is drawn second and covers purple where they coincide, so visible purple
                        // means an offset.
                        cv::circle(drawn, image.projection[k], 1, cv::Scalar(226, 43, 138));
                        cv::circle(drawn, shotImages[k], 1, cv::Scalar(0, 255, 255));
                    }
                    cv::imwrite(canoncv::DiagnosticsPath(DiagnosticsFolder, image.name), drawn);
                }
            }
        }
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV error in the extrinsics: %1").arg(QString::fromStdString(e.msg)));
        return false;
    }
    // (R, t) takes sensor points into the Canon camera; the record keeps the
    // way back.
    const cv::Matx33d Rt = R.t();
    double m[16];
    // Solving p' = R p + t for p gives the transposed R applied to p', minus the transposed R
    // applied to t. Without rotation, t = (0.1, 0, 0) is stored as (-0.1, 0, 0).
    canoncv::ColumnMajor(Rt, -(Rt * t), m);
    StoreExtrinsics(sensorSerial, canonSerial, m);
    return true;
}

bool CanonCalibration::CalibrateExtrinsics(double& error)
{
    // Equal shot counts are what lets the shared core index both arrays together; ShotsCount plays
    // no part in this route.
    if (CanonChessboardCorners.empty() || CanonChessboardCorners.size() != SensorCorners3D.size()) {
        InvalidCounts();
        return false;
    }
    return PairedExtrinsics(CanonChessboardCorners, kChessboardLimit, false, false, error);
}

bool CanonCalibration::CalibrateExtrinsicsWithDiagnostics(double& error)
{
    if (CanonChessboardCorners.empty() || int64_t(CanonChessboardCorners.size()) != ShotsCount
        || int64_t(SensorCorners3D.size()) != ShotsCount) {
        InvalidCounts();
        return false;
    }
    // The limit of 1000 pixels lets even a poor pose through, so its drawings can be inspected.
    // Such a pose is also stored like any other accepted result.
    return PairedExtrinsics(CanonChessboardCorners, 1000.0, false, true, error);
}

bool CanonCalibration::CalibrateExtrinsicsCharuco(double& error)
{
    // Compares in signed 64 bits, so container sizes and ShotsCount meet in one type.
    const auto shots = [this](size_t count) { return int64_t(count) == ShotsCount; };
    if (CanonMarkerCorners.empty() || SensorMarkerCorners.empty() || !shots(CanonMarkerCorners.size())
        || !shots(SensorMarkerCorners.size()) || !shots(CanonCharucoCorners.size())
        || !shots(SensorCharucoCorners.size()) || !shots(SensorImages.size()) || !shots(CanonImages.size())
        || !shots(SensorCorners3D.size()) || CanonCharucoIds.size() != CanonCharucoCorners.size()
        || SensorCharucoIds.size() != SensorCharucoCorners.size()) {
        InvalidCounts();
        return false;
    }
    // Canon corner j is paired with sensor corner j: both sets must hold the
    // same corners in the same order.
    for (size_t i = 0; i < CanonCharucoIds.size(); ++i)
        if (CanonCharucoIds[i] != SensorCharucoIds[i]
            || CanonCharucoCorners[i].size() != CanonCharucoIds[i].size()) {
            InvalidCounts();
            return false;
        }
    return PairedExtrinsics(CanonCharucoCorners, double(ExtrinsicsError), true, false, error);
}

// Needs no 3D sensor corners: it poses the same flat chessboard in the sensor's colour picture and
// in the Canon's first shot, then links the two poses through the board. Further Canon shots count
// towards ShotsCount but do not enter the result.
bool CanonCalibration::CalibrateExtrinsicsChessboardColor(double& error)
{
    if (CanonChessboardCorners.empty() || int64_t(CanonChessboardCorners.size()) != ShotsCount
        || ColorChessboardCorners.size() != 1) {
        InvalidCounts();
        return false;
    }
    std::string sensorSerial, canonSerial;
    if (!SensorSerial(sensorSerial) || !CanonSerial(canonSerial))
        return false;
    const CanonIntrinsicsRecord* intrinsics = FindIntrinsics(m_canonDevice);
    if (!intrinsics)
        return false;
    Log(QString::asprintf("Calibrate extrinsics parameters for devices %s %s", sensorSerial.c_str(),
                          canonSerial.c_str()));
    cv::Matx33d Kc, Ks;
    cv::Vec<double, 5> Dc, Ds;
    float colourFromDepth[16];
    CanonModel(*intrinsics, Kc, Dc);
    if (!SensorColourModel(Ks, Ds, colourFromDepth))
        return false;
    // Board corners in the row by row order in which findChessboardCorners reports them, on the
    // plane z = 0. With 9 columns, index 10 is row 1, column 1, at (0.04, 0.04, 0). Another loop
    // order would pair the wrong points.
    std::vector<cv::Point3f> grid;
    for (int row = 0; row < ChessboardHeight; ++row)
        for (int column = 0; column < ChessboardWidth; ++column)
            grid.emplace_back(column * kColourBoardSquare, row * kColourBoardSquare, 0.0f);
    if (grid.size() != CanonChessboardCorners.front().size() || grid.size() != ColorChessboardCorners.front().size()) {
        InvalidCounts();
        return false;
    }
    double m[16];
    try {
        cv::Matx33d Rs, Rc;
        cv::Vec3d ts, tc;
        if (!SolvePose(grid, ColorChessboardCorners.front(), Ks, Ds, Rs, ts)
            || !SolvePose(grid, CanonChessboardCorners.front(), Kc, Dc, Rc, tc))
            return false;
        // The caller receives the Canon's error; the sensor's error below is only tested and
        // logged.
        error = canoncv::ReprojectionError(CanonChessboardCorners.front(), canoncv::ProjectSingle(grid, Rc, tc, Kc, Dc));
        if (error > kChessboardLimit)
            return false;
        Log(QString::asprintf("Canon extrinsic error %f", error));
        const double sensorError =
            canoncv::ReprojectionError(ColorChessboardCorners.front(), canoncv::ProjectSingle(grid, Rs, ts, Ks, Ds));
        if (sensorError > kChessboardLimit)
            return false;
        Log(QString::asprintf("Sensor extrinsic error %f", sensorError));
        ChainColourPoses(colourFromDepth, Rs, ts, Rc, tc, m);
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV error in the extrinsics: %1").arg(QString::fromStdString(e.msg)));
        return false;
    }
    StoreExtrinsics(sensorSerial, canonSerial, m);
    return true;
}

bool CanonCalibration::CalibrateExtrinsicsCharucoColor(double& error)
{
    // The Canon's interpolated corners come from the intrinsics run; without
    // them there is nothing to pose.
    if (CanonMarkerCorners.empty() || int64_t(CanonMarkerCorners.size()) != ShotsCount
        || SensorMarkerCorners.size() != 1 || SensorMarkerIds.size() != 1 || SensorImages.size() != 1
        || CanonCharucoCorners.empty() || CanonCharucoIds.size() != CanonCharucoCorners.size()) {
        InvalidCounts();
        return false;
    }
    std::string sensorSerial, canonSerial;
    if (!SensorSerial(sensorSerial) || !CanonSerial(canonSerial))
        return false;
    const CanonIntrinsicsRecord* intrinsics = FindIntrinsics(m_canonDevice);
    if (!intrinsics)
        return false;
    Log(QString::asprintf("Calibrate extrinsics parameters for devices %s %s", sensorSerial.c_str(),
                          canonSerial.c_str()));
    // The board is built on first use and then kept; interpolation and both pose estimates below
    // must share it, since corner ids refer to its layout.
    if (!m_charucoBoard)
        MakeCharucoBoard();
    cv::Matx33d Kc, Ks;
    cv::Vec<double, 5> Dc, Ds;
    float colourFromDepth[16];
    CanonModel(*intrinsics, Kc, Dc);
    if (!SensorColourModel(Ks, Ds, colourFromDepth))
        return false;
    double m[16];
    try {
        for (size_t s = 0; s < SensorMarkerCorners.size(); ++s) {
            std::vector<cv::Point2f> corners;
            std::vector<int> ids;
            // Turns the detected markers into chessboard corners. The closing 2 demands both
            // markers next to a corner, so partly hidden corners are dropped. Passing Ks and Ds
            // lets OpenCV place the corners with the lens model.
            cv::aruco::interpolateCornersCharuco(SensorMarkerCorners[s], SensorMarkerIds[s], SensorImages[s],
                                                 m_charucoBoard, corners, ids, Ks, Ds, 2);
            SensorCharucoCorners.push_back(corners);
            SensorCharucoIds.push_back(ids);
        }
        cv::Vec3d rs, ts, rc, tc;
        std::vector<cv::Point3f> sensorObjects, canonObjects;
        // The last argument brings back the 3D board points, which are re-projected below to
        // measure the fit. The Canon pose is attempted only if the sensor pose succeeded.
        if (!estimatePoseCustom(SensorCharucoCorners.front(), SensorCharucoIds.front(), m_charucoBoard, Ks, Ds, rs, ts,
                                sensorObjects)
            || !estimatePoseCustom(CanonCharucoCorners.front(), CanonCharucoIds.front(), m_charucoBoard, Kc, Dc, rc,
                                   tc, canonObjects)) {
            Log("Error. Something went wrong with estimatePoseCustom function in extrinsics");
            return false;
        }
        cv::Matx33d Rs, Rc;
        // Projection and chaining take rotation matrices, so the rotation vectors are converted
        // first.
        cv::Rodrigues(rs, Rs);
        cv::Rodrigues(rc, Rc);
        error = canoncv::ReprojectionError(CanonCharucoCorners.front(),
                                           canoncv::ProjectSingle(canonObjects, Rc, tc, Kc, Dc));
        if (error > kCharucoCanonLimit)
            return false;
        Log(QString::asprintf("Canon extrinsic error %f", error));
        const double sensorError = canoncv::ReprojectionError(SensorCharucoCorners.front(),
                                                              canoncv::ProjectSingle(sensorObjects, Rs, ts, Ks, Ds));
        if (sensorError > kCharucoSensorLimit)
            return false;
        Log(QString::asprintf("Sensor extrinsic error %f", sensorError));
        ChainColourPoses(colourFromDepth, Rs, ts, Rc, tc, m);
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV error in the extrinsics: %1").arg(QString::fromStdString(e.msg)));
        return false;
    }
    // Reached only when both errors are within their limits; the earlier exits leave the stored
    // transform as it was.
    StoreExtrinsics(sensorSerial, canonSerial, m);
    return true;
}
