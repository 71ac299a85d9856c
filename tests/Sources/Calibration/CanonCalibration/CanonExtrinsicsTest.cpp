// The combined run's computations on the rig: five shots at the shipped
// settings give the Canon intrinsics and the Canon-to-sensor transform,
// which match the rig's truth and OpenCV's stereo calibration.

#include "tests/Sources/Calibration/CanonCalibration/CanonShotFixture.h"

#include "tests/Sources/Device/FakeDevice.h"

#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"

#include <QDir>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>

using namespace calibrig;
using namespace canonrig;

namespace velmoratest {
namespace {

class CanonExtrinsics : public CanonShotTest
{
protected:
    // The shots of a combined run: the sensor half first, then the Canon's.
    void TakeShots(const Rig& rig, Sensor& sensor)
    {
        const BoardTexture board = CharucoTexture();
        for (size_t v = 0; v < rig.depthPoses.size(); ++v) {
            SensorShot shot;
            ASSERT_TRUE(sensor.Shoot(rig, board, v, shot)) << "view " << v << "\n" << LogText();
            store.SetRunDevices(sensor.Device(), canon.get());
            store.CopySensorFrame(shot.Frame());
            ASSERT_EQ(store.FindColorCharucoCorners3D(), 0u) << "view " << v << "\n" << LogText();
            Deliver(CanonPicture(rig, board, v), true);
            ASSERT_EQ(store.FindCanonCharucoMarkers(), 0u) << "view " << v << "\n" << LogText();
        }
    }
};

cv::Matx33d Rotation(const std::array<double, 16>& m)
{
    return cv::Matx33d(m[0], m[4], m[8], m[1], m[5], m[9], m[2], m[6], m[10]);
}

cv::Vec3d Translation(const std::array<double, 16>& m) { return cv::Vec3d(m[12], m[13], m[14]); }

double AngleBetween(const cv::Matx33d& a, const cv::Matx33d& b)
{
    cv::Vec3d delta;
    cv::Rodrigues(a.t() * b, delta);
    return cv::norm(delta);
}

TEST_F(CanonExtrinsics, CharucoRunPlacesTheCanonBesideTheSensor)
{
    ASSERT_EQ(store.ShotsCount, 5);
    const Rig rig = MakeRig(size_t(store.ShotsCount));
    Sensor sensor;
    TakeShots(rig, sensor);
    double intrinsicsError = 0.0, error = 0.0;
    ASSERT_TRUE(store.CalibrateIntrinsicsCharuco(intrinsicsError));
    ASSERT_TRUE(store.CalibrateExtrinsicsCharuco(error));
    EXPECT_GT(error, 0.0);
    EXPECT_LT(error, 2.0);
    EXPECT_TRUE(Logged("Calibrate extrinsics parameters for devices RIG-R200 CANON-1"));

    const CanonExtrinsicsRecord* record = store.FindExtrinsics(canon.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->BaseSerial, "RIG-R200");
    EXPECT_EQ(record->TargetSerial, "CANON-1");
    EXPECT_EQ(record->m[3], 0.0);
    EXPECT_EQ(record->m[7], 0.0);
    EXPECT_EQ(record->m[11], 0.0);
    EXPECT_EQ(record->m[15], 1.0);
    const cv::Matx33d R = Rotation(record->m);
    const cv::Vec3d t = Translation(record->m);
    const double deg = CV_PI / 180.0;
    EXPECT_LT(AngleBetween(R, rig.DepthFromCanonR()), 0.2 * deg);
    EXPECT_LT(cv::norm(t - rig.DepthFromCanonT()), 0.003);

    // The stored rows are the rows of the solver's rotation (sensor to
    // Canon), and the translation is its way back.
    std::vector<cv::Point3f> objects;
    std::vector<cv::Point2f> images;
    for (size_t i = 0; i < store.SensorCorners3D.size(); ++i)
        for (size_t j = 0; j < 24; ++j) {
            objects.push_back(store.SensorCorners3D[i][j]);
            images.push_back(store.CanonCharucoCorners[i][j]);
        }
    const CanonIntrinsicsRecord& in = *store.FindIntrinsics(canon.get());
    const cv::Matx33d K(in.fx, 0, in.cx, 0, in.fy, in.cy, 0, 0, 1);
    const cv::Vec<double, 5> D(in.k1, in.k2, in.p1, in.p2, in.k3);
    cv::Vec3d rvec, tvec;
    ASSERT_TRUE(cv::solvePnP(objects, images, K, D, rvec, tvec));
    cv::Matx33d solved;
    cv::Rodrigues(rvec, solved);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(record->m[size_t(4 * r + c)], solved(r, c), 1e-9);
    const cv::Vec3d back = -(solved.t() * tvec);
    EXPECT_LT(cv::norm(back - t), 1e-9);

    // OpenCV's stereo calibration of the sensor's colour camera and the Canon
    // on the same corners, matched by id, then composed with the colour
    // record's placement.
    RecCoordinateMapper mapper(sensor.Device());
    StreamCameraParams colour, depth;
    mapper.GetCalibration(colour, depth);
    const cv::Matx33d Ks(colour.fx, 0, colour.cx, 0, colour.fy, colour.cy, 0, 0, 1);
    const cv::Vec<double, 5> Ds(colour.k1, colour.k2, colour.p1, colour.p2, colour.k3);
    const cv::Ptr<cv::aruco::CharucoBoard> charuco = MakeCharucoBoard();
    std::vector<std::vector<cv::Point3f>> boardPoints;
    std::vector<std::vector<cv::Point2f>> colourPoints, canonPoints;
    for (size_t i = 0; i < store.SensorCharucoIds.size(); ++i) {
        boardPoints.emplace_back();
        colourPoints.emplace_back();
        canonPoints.emplace_back();
        for (size_t j = 0; j < store.SensorCharucoIds[i].size(); ++j) {
            const int id = store.SensorCharucoIds[i][j];
            const auto at = std::find(store.CanonCharucoIds[i].begin(), store.CanonCharucoIds[i].end(), id);
            ASSERT_NE(at, store.CanonCharucoIds[i].end());
            boardPoints.back().push_back(charuco->chessboardCorners[size_t(id)]);
            colourPoints.back().push_back(store.SensorCharucoCorners[i][j]);
            canonPoints.back().push_back(store.CanonCharucoCorners[i][size_t(at - store.CanonCharucoIds[i].begin())]);
        }
    }
    cv::Mat Rst, Tst, E, F;
    cv::Matx33d Ksc = Ks, Kc = K;
    cv::Mat Dsc(Ds), Dc(D);
    cv::stereoCalibrate(boardPoints, colourPoints, canonPoints, Ksc, Dsc, Kc, Dc, cv::Size(colour.width, colour.height),
                        Rst, Tst, E, F, cv::CALIB_FIX_INTRINSIC);
    // Canon = Rst colour + Tst; colour = Rc depth + tc (record, mm).
    cv::Matx33d Rc;
    cv::Vec3d tc;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            Rc(r, c) = colour.pose[4 * c + r];
        tc[r] = colour.pose[12 + r] * 0.001;
    }
    const cv::Matx33d canonFromDepth = cv::Matx33d(Rst) * Rc;
    const cv::Vec3d canonFromDepthT = cv::Matx33d(Rst) * tc + cv::Vec3d(Tst);
    EXPECT_LT(AngleBetween(R, canonFromDepth.t()), 0.2 * deg);
    EXPECT_LT(cv::norm(t - (-(canonFromDepth.t() * canonFromDepthT))), 0.003);

    // A limit below the error refuses, reports the error and keeps the table.
    const std::array<double, 16> stored = record->m;
    store.ExtrinsicsError = float(error * 0.5);
    double refused = 0.0;
    EXPECT_FALSE(store.CalibrateExtrinsicsCharuco(refused));
    EXPECT_DOUBLE_EQ(refused, error);
    EXPECT_EQ(store.FindExtrinsics(canon.get())->m, stored);
    store.ExtrinsicsError = 15.0f;

    // The same camera against another sensor: one record, the new base.
    FakeDevice other("SENSOR-B", 9);
    store.SetRunDevices(&other, canon.get());
    double againError = 0.0;
    ASSERT_TRUE(store.CalibrateExtrinsicsCharuco(againError));
    EXPECT_EQ(store.ExtrinsicsTable().Count(), 1);
    EXPECT_EQ(store.FindExtrinsics(canon.get())->BaseSerial, "SENSOR-B");

    // A Canon corner set that is not the sensor's 24 is refused.
    store.CanonCharucoCorners[0].pop_back();
    store.CanonCharucoIds[0].pop_back();
    ClearLog();
    double untouched = 7.0;
    EXPECT_FALSE(store.CalibrateExtrinsicsCharuco(untouched));
    EXPECT_EQ(untouched, 7.0);
    EXPECT_TRUE(Logged("Error. Invalid corners array count"));
}

TEST_F(CanonExtrinsics, ChessboardFlowsPlaceTheCanonInMillimetres)
{
    // At the second pose the board's corner nearest the colour view's edge
    // lies outside the depth camera's view: it has no depth ray, and the
    // depth-ray road refuses such a shot. The other poses serve.
    Rig rig = MakeRig(size_t(store.ShotsCount) + 1);
    rig.depthPoses.erase(rig.depthPoses.begin() + 1);
    Sensor sensor;
    const BoardTexture board = ChessboardTexture();
    for (size_t v = 0; v < rig.depthPoses.size(); ++v) {
        SensorShot shot;
        ASSERT_TRUE(sensor.Shoot(rig, board, v, shot)) << "view " << v << "\n" << LogText();
        store.SetRunDevices(sensor.Device(), canon.get());
        store.CopySensorFrame(shot.Frame());
        ASSERT_EQ(store.FindSensorChessboardCorners3D(), 0u) << "view " << v << "\n" << LogText();
        if (v == 0) {
            ASSERT_EQ(store.FindColorChessboardCorners(), 0u);
        }
        Deliver(CanonPicture(rig, board, v), true);
        ASSERT_EQ(store.FindCanonChessboardCorners(), 0u) << "view " << v << "\n" << LogText();
    }
    // The Canon's own lens, so that the placement alone is under test.
    CanonIntrinsicsRecord* lens = store.IntrinsicsFor("CANON-1");
    lens->fx = rig.canon.K(0, 0);
    lens->fy = rig.canon.K(1, 1);
    lens->cx = rig.canon.K(0, 2);
    lens->cy = rig.canon.K(1, 2);
    lens->k1 = rig.canon.D[0];
    lens->k2 = rig.canon.D[1];
    lens->p1 = rig.canon.D[2];
    lens->p2 = rig.canon.D[3];
    lens->k3 = rig.canon.D[4];
    const double deg = CV_PI / 180.0;

    double error = 0.0;
    ASSERT_TRUE(store.CalibrateExtrinsics(error));
    EXPECT_LT(error, 1.0);
    const CanonExtrinsicsRecord* record = store.FindExtrinsics(canon.get());
    ASSERT_NE(record, nullptr);
    EXPECT_LT(AngleBetween(Rotation(record->m), rig.DepthFromCanonR()), 0.2 * deg);
    EXPECT_LT(cv::norm(Translation(record->m) - rig.DepthFromCanonT() * 1000.0), 3.0);

    // The diagnostics road: the same pose, and the last picture marked.
    store.DiagnosticsFolder = dir.filePath(QStringLiteral("diagnostics"));
    double again = 0.0;
    ASSERT_TRUE(store.CalibrateExtrinsicsWithDiagnostics(again));
    EXPECT_EQ(again, error);
    for (const char* name : {"canon_extrinsics_distorted.jpg", "canon_extrinsics_pinhole.jpg"})
        EXPECT_EQ(cv::imread(QDir(store.DiagnosticsFolder).filePath(QLatin1String(name)).toStdString()).size(),
                  cv::Size(kCanonWidth, kCanonHeight))
            << name;

    // The colour road poses a 4 cm board model in both cameras: the turn
    // comes out right, the Canon's distance from the colour camera scaled by
    // 4 / 3.65.
    ASSERT_TRUE(store.CalibrateExtrinsicsChessboardColor(error));
    record = store.FindExtrinsics(canon.get());
    EXPECT_LT(AngleBetween(Rotation(record->m), rig.DepthFromCanonR()), 0.3 * deg);
    cv::Matx33d E;
    cv::Vec3d e;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            E(i, j) = rig.setup.colorFromDepth.rotation(i, j);
        e[i] = rig.setup.colorFromDepth.translation[i];
    }
    const cv::Vec3d colourFromCanon = E * rig.DepthFromCanonT() + e;
    const cv::Vec3d scaled = E.t() * (colourFromCanon * (0.04 / 0.0365) - e);
    EXPECT_LT(cv::norm(Translation(record->m) - scaled), 0.005);
    EXPECT_EQ(record->m[15], 1.0);

    // Unequal collections are refused before any work.
    store.SensorCorners3D.pop_back();
    ClearLog();
    double untouched = 7.0;
    EXPECT_FALSE(store.CalibrateExtrinsics(untouched));
    EXPECT_FALSE(store.CalibrateExtrinsicsWithDiagnostics(untouched));
    EXPECT_EQ(untouched, 7.0);
    EXPECT_TRUE(Logged("Error. Invalid corners array count"));
}

TEST_F(CanonExtrinsics, CharucoColourFlowChainsTheTwoBoardPoses)
{
    const Rig rig = MakeRig(size_t(store.ShotsCount));
    Sensor sensor;
    TakeShots(rig, sensor);
    // The static-sensor road keeps the sensor's markers of one shot only.
    store.SensorMarkerCorners.clear();
    store.SensorMarkerIds.clear();
    store.SensorImages.clear();
    store.SensorCharucoCorners.clear();
    store.SensorCharucoIds.clear();
    SensorShot shot;
    ASSERT_TRUE(sensor.Shoot(rig, CharucoTexture(), 0, shot));
    // A shot opens the sensor anew: the run must name the device now open,
    // not the one the last shot closed.
    store.SetRunDevices(sensor.Device(), canon.get());
    store.CopySensorFrame(shot.Frame());
    ASSERT_EQ(store.FindColorCharucoMarkers(), 0u);
    double intrinsicsError = 0.0, error = 0.0;
    ASSERT_TRUE(store.CalibrateIntrinsicsCharuco(intrinsicsError));
    ASSERT_TRUE(store.CalibrateExtrinsicsCharucoColor(error));
    EXPECT_LT(error, 3.0);
    EXPECT_EQ(store.SensorCharucoCorners.size(), 1u);
    const CanonExtrinsicsRecord* record = store.FindExtrinsics(canon.get());
    ASSERT_NE(record, nullptr);
    const double deg = CV_PI / 180.0;
    EXPECT_LT(AngleBetween(Rotation(record->m), rig.DepthFromCanonR()), 0.3 * deg);
    EXPECT_LT(cv::norm(Translation(record->m) - rig.DepthFromCanonT()), 0.005);

    // Without the Canon's interpolated corners there is nothing to pose.
    store.CanonCharucoCorners.clear();
    store.CanonCharucoIds.clear();
    double untouched = 7.0;
    ClearLog();
    EXPECT_FALSE(store.CalibrateExtrinsicsCharucoColor(untouched));
    EXPECT_EQ(untouched, 7.0);
    EXPECT_TRUE(Logged("Error. Invalid corners array count"));
}

} // namespace
} // namespace velmoratest
