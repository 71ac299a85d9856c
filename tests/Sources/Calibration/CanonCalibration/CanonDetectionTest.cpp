// One shot's corner detection on the rig's Canon pictures and on the R200's
// combined frames: what is stored, what is refused with which text, and how
// close the lifted 3D corners come to the board.

#include "tests/Sources/Calibration/CanonCalibration/CanonShotFixture.h"

#include "Sources/Calibration/CanonCalibration/CanonBoardLifting.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"

#include <QDir>
#include <QFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <tiny_obj_loader.h>

#include <algorithm>

using namespace calibrig;
using namespace canonrig;

namespace velmoratest {
namespace {

// The ChArUco board with one marker's square painted white (source < 0) or
// holding a copy of another marker.
BoardTexture BoardWithMarker(int target, int source)
{
    BoardTexture board = CharucoTexture();
    const cv::Ptr<cv::aruco::CharucoBoard> charuco = MakeCharucoBoard();
    auto rect = [&](int id) {
        // The marker's corners in board units; 0 and 2 are opposite, so their smallest and largest
        // coordinates span its square.
        const std::vector<cv::Point3f>& q = charuco->objPoints[size_t(id)];
        const cv::Point2d a = board.TexturePoint(std::min(q[0].x, q[2].x), std::min(q[0].y, q[2].y));
        const cv::Point2d b = board.TexturePoint(std::max(q[0].x, q[2].x), std::max(q[0].y, q[2].y));
        // A cv::Rect made from two points leaves out the second one's row and column, so 1 is
        // added to cover the last pixels.
        return cv::Rect(cv::Point(int(std::lround(a.x)), int(std::lround(a.y))),
                        cv::Point(int(std::lround(b.x)) + 1, int(std::lround(b.y)) + 1));
    };
    // Painting white takes a marker away; copying replaces it by a second print of another. The
    // copy relies on both squares having the same pixel size, since copyTo into a region of
    // another size would allocate a new matrix and not touch the board.
    if (source < 0)
        board.image(rect(target)).setTo(255);
    else
        board.image(rect(source)).copyTo(board.image(rect(target)));
    return board;
}

class CanonDetection : public CanonShotTest
{
};

TEST_F(CanonDetection, CanonPictureGivesTheBoardsMarkersAsJpegOrRawPixels)
{
    const Rig rig = MakeRig(1);
    const std::vector<uint8_t> rgb = CanonPicture(rig, CharucoTexture(), 0);

    // The flag chooses how the picture arrives: false as raw pixels, true as a JPEG. Raw pixels
    // must pass through the decoder unchanged, while JPEG is lossy and is judged by its markers
    // alone.
    Deliver(rgb, false);
    BiString raw;
    ASSERT_EQ(store.DecodeCanonPicture(raw), 0u);
    ASSERT_EQ(size_t(raw.Length()), rgb.size());
    EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), reinterpret_cast<const uint8_t*>(raw.Data())));
    ASSERT_EQ(store.FindCanonCharucoMarkers(), 0u);
    Deliver(rgb, true);
    ASSERT_EQ(store.FindCanonCharucoMarkers(), 0u);
    // Successful shots add up: the raw one and the JPEG one give two entries in each of these
    // lists, which are read by the same shot index.
    ASSERT_EQ(store.CanonMarkerCorners.size(), 2u);
    ASSERT_EQ(store.CanonMarkerIds.size(), 2u);
    ASSERT_EQ(store.CanonImages.size(), 2u);
    for (size_t shot = 0; shot < 2; ++shot) {
        EXPECT_EQ(store.CanonMarkerCorners[shot].size(), 17u);
        std::vector<int> ids = store.CanonMarkerIds[shot];
        // The detector's order isn't fixed, so the ids are sorted first; they must then be exactly
        // 0 to 16, none missing and none twice.
        std::sort(ids.begin(), ids.end());
        for (int k = 0; k < 17; ++k)
            EXPECT_EQ(ids[size_t(k)], k);
        EXPECT_EQ(store.CanonImages[shot].size(), cv::Size(kCanonWidth, kCanonHeight));
    }
    EXPECT_TRUE(Logged("Detected markers Canon 17"));
    EXPECT_TRUE(store.CanonCharucoCorners.empty()); // interpolated again by the intrinsics

    // Pictures that are not what they claim fail the Canon side and add
    // nothing.
    std::vector<uint8_t> png;
    // Wraps the bytes without copying them. The constructor wants a non-const pointer, but the
    // encoder only reads.
    const cv::Mat image(kCanonHeight, kCanonWidth, CV_8UC3, const_cast<uint8_t*>(rgb.data()));
    cv::imencode(".png", image, png);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool jpeg;
        int width, height;
        const char* logged;
    };
    const std::vector<uint8_t> jpeg = EncodeJpeg(rgb, kCanonWidth, kCanonHeight);
    // Each case breaks one claim: the format, the height by one row, or the length by one byte. A
    // null `logged` means that no particular text is expected.
    const Case cases[] = {
        {"PNG bytes as JPEG", png, true, kCanonWidth, kCanonHeight, "Can't decompress jpeg"},
        {"JPEG of another size", jpeg, true, kCanonWidth, kCanonHeight - 1, nullptr},
        {"raw picture one byte short", std::vector<uint8_t>(rgb.begin(), rgb.end() - 1), false, kCanonWidth,
         kCanonHeight, nullptr},
    };
    for (const Case& c : cases) {
        ClearLog();
        RecFrameInfo info;
        // The frame describes the picture as the case claims it to be, so the conflict shows only
        // when the bytes are decoded.
        info.Init("CANON-1", c.width, c.height, c.jpeg ? RecFrameInfo::Encoded : RecFrameInfo::Rgb24,
                  RecFrameInfo::ColorStream);
        canon->GetColorFrame()->SetFormat(canon.get(), info);
        store.OnPicture(c.bytes.data(), int64_t(c.bytes.size()), c.width, c.height);
        // 5 is the answer of both Canon searches when a shot is refused; the sensor's searches
        // answer 3.
        EXPECT_EQ(store.FindCanonCharucoMarkers(), 5u) << c.name;
        EXPECT_EQ(store.FindCanonChessboardCorners(), 5u) << c.name;
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.name;
        }
        // Still the two good shots from above.
        EXPECT_EQ(store.CanonMarkerCorners.size(), 2u) << c.name;
        EXPECT_TRUE(store.CanonChessboardCorners.empty()) << c.name;
    }
}

TEST_F(CanonDetection, ChessboardOnTheCanonPictureIsFoundAtFullResolution)
{
    const Rig rig = MakeRig(1);
    const BoardTexture board = ChessboardTexture();
    Deliver(CanonPicture(rig, board, 0), true);
    ASSERT_EQ(store.FindCanonChessboardCorners(), 0u);
    EXPECT_TRUE(Logged("OpenCV window \"Canon\" skipped: no display"));
    ASSERT_EQ(store.CanonChessboardCorners.size(), 1u);
    std::vector<cv::Point2f> found = store.CanonChessboardCorners[0];
    const std::vector<cv::Point2f> truth = TruthProjection(rig.canon, rig.CanonPose(0), InnerCorners(board));
    // A chessboard looks the same from both ends, so the corners may be listed from the last to
    // the first. If the back of the list is nearer to the true first corner, it is turned round
    // before the comparison.
    if (cv::norm(found.front() - truth.front()) > cv::norm(found.back() - truth.front()))
        std::reverse(found.begin(), found.end());
    EXPECT_LT(RmsDistance(found, truth), 0.3);
}

TEST_F(CanonDetection, MissingMarkersOrCornersRefuseTheShotOnEitherCamera)
{
    const Rig rig = MakeRig(1);
    Sensor sensor;
    // The Canon camera runs without a sensor at first; the sensor is set once it has taken its
    // shot.
    store.SetRunDevices(nullptr, canon.get());
    struct Case
    {
        const char* name;
        BoardTexture board;
        const char* canonText;
        const char* sensorText;
    };
    // Marker 16 painted white leaves 16 markers, which the count alone reveals. Marker 3
    // overprinted with 10 keeps the count at 17, so only the missing corners give it away. The two
    // cameras' texts for that differ in one capital, "can't" and "Can't".
    const Case cases[] = {
        {"16 of 17 markers", BoardWithMarker(16, -1), "Bad CharUco board detection. Retake this picture please",
         "Bad CharUco board detection. Retake this picture please"},
        // A marker printed twice: 17 markers, yet the corners beside the
        // missing one have a single neighbour.
        {"17 markers, a marker twice", BoardWithMarker(3, 10), "CV can't find all 24 chessboard corners",
         "CV Can't find all 24 chessboard corners"},
    };
    for (const Case& c : cases) {
        ClearLog();
        Deliver(CanonPicture(rig, c.board, 0), true);
        EXPECT_EQ(store.FindCanonCharucoMarkers(), 5u) << c.name;
        EXPECT_TRUE(Logged(c.canonText)) << c.name;
        SensorShot shot;
        ASSERT_TRUE(sensor.Shoot(rig, c.board, 0, shot)) << c.name;
        store.SetRunDevices(sensor.Device(), canon.get());
        store.CopySensorFrame(shot.Frame());
        EXPECT_EQ(store.FindColorCharucoCorners3D(), 3u) << c.name;
        EXPECT_TRUE(Logged(c.sensorText)) << c.name;
        // A refused shot must leave no trace in any list. The lists belong together by index, so
        // an entry in just one of them would pair later shots wrongly.
        EXPECT_TRUE(store.CanonMarkerCorners.empty() && store.CanonImages.empty()) << c.name;
        EXPECT_TRUE(store.SensorMarkerCorners.empty() && store.SensorCorners3D.empty()
                    && store.SensorCharucoCorners.empty())
            << c.name;
    }
}

TEST_F(CanonDetection, SensorCornersAreLiftedOntoTheBoardInMetresOrMillimetres)
{
    const Rig rig = MakeRig(2);
    Sensor sensor;
    const BoardTexture charuco = CharucoTexture();
    SensorShot shot;
    ASSERT_TRUE(sensor.Shoot(rig, charuco, 1, shot));
    store.SetRunDevices(sensor.Device(), canon.get());
    store.CopySensorFrame(shot.Frame());
    ASSERT_TRUE(store.IsSensorFrameReady());

    // ChArUco: colour rays, metres, every corner by its id.
    ASSERT_EQ(store.FindColorCharucoCorners3D(), 0u);
    ASSERT_EQ(store.SensorCorners3D.size(), 1u);
    ASSERT_EQ(store.SensorCharucoIds.size(), 1u);
    ASSERT_EQ(store.SensorMarkerCorners.size(), 1u);
    ASSERT_EQ(store.SensorImages.size(), 1u);
    ASSERT_EQ(store.SensorCharucoIds[0].size(), 24u);
    const std::vector<cv::Point3f> truth = TrueDepthCorners(rig, charuco, 1);
    std::vector<cv::Point3f> byId(24);
    // The corners come in the detector's order with their ids beside them. The truth is put into
    // the same order: if the first id is 5, byId[0] is truth[5].
    for (size_t k = 0; k < 24; ++k)
        byId[k] = truth[size_t(store.SensorCharucoIds[0][k])];
    // 2 mm, this OpenCV's half-pixel ChArUco shift included.
    EXPECT_LT(WorstDistance(store.SensorCorners3D[0], byId), 0.002);
    EXPECT_TRUE(Logged("Detected markers sensor 17"));

    // A board setting of other than 24 corners cannot hold the ChArUco corners.
    store.ChessboardWidth = 9;
    // 9 by 6 asks for 54 corners where the ChArUco board has 24, so the shot is refused, and the
    // lists keep the one entry from before.
    store.ChessboardHeight = 6;
    ClearLog();
    EXPECT_EQ(store.FindColorCharucoCorners3D(), 3u);
    EXPECT_TRUE(Logged("CV not enough corners found"));
    EXPECT_EQ(store.SensorCorners3D.size(), 1u);
    EXPECT_EQ(store.SensorCharucoCorners.size(), 1u);
    // Back to 6 by 4, which is 24 corners again and fits the chessboard below.
    store.ChessboardWidth = 6;
    store.ChessboardHeight = 4;

    // Chessboard: depth rays, millimetres; diagnostics into the named folder.
    const BoardTexture chessboard = ChessboardTexture();
    ASSERT_TRUE(sensor.Shoot(rig, chessboard, 0, shot));
    store.SetRunDevices(sensor.Device(), canon.get());
    store.CopySensorFrame(shot.Frame());
    // Set only now, so the files looked for below come from the chessboard shot.
    store.DiagnosticsFolder = dir.filePath(QStringLiteral("diagnostics"));
    ASSERT_EQ(store.FindSensorChessboardCorners3D(), 0u);
    ASSERT_EQ(store.SensorCorners3D.size(), 2u);
    std::vector<cv::Point3f> lifted = store.SensorCorners3D[1];
    std::vector<cv::Point3f> truthMm;
    // The truth is in metres and the chessboard result in millimetres, hence the factor 1000; the
    // limit of 2.0 below is the same 2 mm as the 0.002 above.
    for (const cv::Point3f& p : TrueDepthCorners(rig, chessboard, 0))
        truthMm.push_back(p * 1000.0f);
    // The chessboard may be read from its other end here as well, so the list is turned to match
    // the truth.
    if (cv::norm(lifted.front() - truthMm.front()) > cv::norm(lifted.back() - truthMm.front()))
        std::reverse(lifted.begin(), lifted.end());
    EXPECT_LT(WorstDistance(lifted, truthMm), 2.0);

    const QDir folder(store.DiagnosticsFolder);
    for (const char* set : {"lifted", "sampled", "grid"}) {
        // The number in the name counts the stored sensor shots from 1: the ChArUco shot was the
        // first, this is the second.
        const QString stem = QStringLiteral("sensor_shot2_%1").arg(QLatin1String(set));
        tinyobj::ObjReader reader;
        ASSERT_TRUE(reader.ParseFromFile(folder.filePath(stem + ".obj").toStdString())) << set << reader.Error();
        // tinyobj keeps the vertices as one flat list of x, y and z, so 3 * 20 numbers are 20
        // points.
        EXPECT_GE(reader.GetAttrib().vertices.size(), 3u * 20u) << set;
        const cv::Mat image = cv::imread(folder.filePath(stem + ".jpg").toStdString());
        EXPECT_EQ(image.size(), cv::Size(shot.colorWidth, shot.colorHeight)) << set;
    }
    tinyobj::ObjReader reader;
    ASSERT_TRUE(reader.ParseFromFile(folder.filePath("sensor_shot2_lifted.obj").toStdString()));
    ASSERT_EQ(reader.GetAttrib().vertices.size(), 3u * 24u);
    // Index 2 is the z of the first vertex. It shows that the file holds the stored corners in the
    // same order and unit.
    EXPECT_NEAR(reader.GetAttrib().vertices[2], store.SensorCorners3D[1][0].z, 1e-3);
}

TEST_F(CanonDetection, LiftingKeepsCornersInsideTheColourImageAndSkipsPixelsWithoutAPlace)
{
    const Rig rig = MakeRig(1);
    Sensor sensor;
    const BoardTexture board = CharucoTexture();
    SensorShot shot;
    ASSERT_TRUE(sensor.Shoot(rig, board, 0, shot));
    RecCoordinateMapper mapper(sensor.Device());
    StreamCameraParams colour, depth;
    mapper.GetCalibration(colour, depth);
    ASSERT_EQ(colour.width, shot.colorWidth);
    // The view only points into the shot's arrays, so the shot has to outlive it, and other data
    // is tried by changing the pointers.
    SensorFrameView view;
    view.colorWidth = shot.colorWidth;
    view.colorHeight = shot.colorHeight;
    view.depthWidth = shot.depthWidth;
    view.depthHeight = shot.depthHeight;
    view.depth = shot.depth.data();
    view.colorToDepth = shot.colorToDepth.data();
    view.depthToColor = shot.depthToColor.data();

    // The corners are projected from the known geometry, not detected, so the error measured below
    // is that of the lifting alone.
    std::vector<cv::Point2f> corners =
        TruthProjection(rig.ColourCamera(shot.colorWidth, shot.colorHeight), rig.ColourPose(0), InnerCorners(board));
    const std::vector<cv::Point3f> truth = TrueDepthCorners(rig, board, 0);
    std::vector<cv::Point3f> lifted;
    ASSERT_EQ(LiftCornersOntoBoard(mapper, colour, depth, view, corners, true, 24, lifted), 0u);
    // Whole pixels, their centres: within 2 mm.
    EXPECT_LT(WorstDistance(lifted, truth), 0.002);

    // Pixels whose depth-to-colour entry is -1 never reach the plane, even
    // with a wild depth.
    SensorShot spoiled = shot;
    // Spoils every second depth pixel. The map holds an x and a y for each pixel, so the x of
    // pixel k is at 2 * k: pixel 4 has its own at 8. Were such a pixel used, its depth of 9000
    // would pull the plane far off.
    for (size_t k = 0; k < spoiled.depth.size(); k += 2) {
        spoiled.depthToColor[2 * k] = -1.0f;
        spoiled.depth[k] = 9000;
    }
    view.depth = spoiled.depth.data();
    view.depthToColor = spoiled.depthToColor.data();
    std::vector<cv::Point3f> again;
    ASSERT_EQ(LiftCornersOntoBoard(mapper, colour, depth, view, corners, true, 24, again), 0u);
    EXPECT_LT(WorstDistance(again, truth), 0.002);
    // The good data returns, so the next checks depend on the corner's position alone.
    view.depth = shot.depth.data();
    view.depthToColor = shot.depthToColor.data();

    // The last column is inside, the width is not.
    const float y = corners[0].y;
    // For a width of 640 this would be 639.6, still within the last column, although rounding to
    // the nearest pixel would give 640. Exactly 640 is refused below.
    corners.emplace_back(float(shot.colorWidth) - 0.4f, y);
    EXPECT_EQ(LiftCornersOntoBoard(mapper, colour, depth, view, corners, true, 25, lifted), 0u);
    corners.back().x = float(shot.colorWidth);
    ClearLog();
    EXPECT_EQ(LiftCornersOntoBoard(mapper, colour, depth, view, corners, true, 25, lifted), 3u);
    EXPECT_TRUE(Logged("CV corners out of color size"));
    // The list still held 25 corners from the call before; a refusal empties it and doesn't leave
    // old results behind.
    EXPECT_TRUE(lifted.empty());

    // A sensor without calibration records gives no rays.
    corners.pop_back();
    ClearLog();
    // Default-made parameters stand for a sensor without records. The outside corner has been
    // removed and the count is 24 again, so only the missing rays can cause the refusal.
    EXPECT_EQ(LiftCornersOntoBoard(mapper, StreamCameraParams(), StreamCameraParams(), view, corners, true, 24, lifted),
              3u);
    EXPECT_TRUE(Logged("CV not enough corners found"));
}

} // namespace
} // namespace velmoratest
