// The depth-recording family on stream files of the simulated depth camera
// written here: a known depth frame and a chessboard colour frame; the live
// depth device and the Canon camera are registered in the device registry.
#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Device/Canon/RecCanonDevice.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "screens/developer/DepthCommands.h"
#include "screens/developer/DepthPointColouring.h"
#include "screens/developer/DeskCornersCommand.h"
#include "tests/screens/developer/support/ConsoleFixture.h"
#include "tests/screens/developer/support/DeskRecording.h"
#include "tests/support/TempDir.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/highgui.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace developertest;

namespace {

// Splits on CR LF and drops empty parts, so a blank line adds nothing to the count. A file that
// cannot be opened gives an empty list, which the size checks of the callers then report as 0
// lines. A file written with bare line feeds would come back as one single string.
QStringList VLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

class DepthConsoleTest : public ConsoleTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    // The device registry and the calibration tables are singletons that outlive a test. Without
    // clearing both, a CANON-1 registered by one test would still be there for the next, and the
    // cases that need no device or no calibration would depend on the order of the tests.
    void TearDown() override
    {
        RecDeviceManager::Instance().ClearDevices();
        CanonCalibration::Instance()->ClearTables();
        ConsoleTest::TearDown();
    }
    // A Canon camera whose photo lens is the recording's depth lens, placed
    // where the depth camera is.
    void RegisterCalibratedCanon(bool calibrated)
    {
        auto canon = std::make_shared<RecCanonDevice>(nullptr);
        // The same identifier is the key for the lens and placement records below; a different
        // spelling here would leave the device without its calibration.
        canon->GetDeviceInfo()->SetIdentifier("CANON-1");
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(canon));
        if (!calibrated)
            return;
        // The records are filled in place through the returned pointers. fx and fy differ on
        // purpose of the checks: a result that mixes up the two axes cannot match the expected
        // numbers.
        CanonIntrinsicsRecord* lens = CanonCalibration::Instance()->IntrinsicsFor("CANON-1");
        ASSERT_NE(lens, nullptr);
        lens->Serial = "CANON-1";
        lens->fx = 300.0, lens->fy = 310.0, lens->cx = 320.0, lens->cy = 240.0;
        CanonExtrinsicsRecord* place = CanonCalibration::Instance()->ExtrinsicsFor("CANON-1");
        ASSERT_NE(place, nullptr);
        // The 4 x 4 identity: no rotation and no translation between the two cameras. It reads the
        // same by rows and by columns, so the tests say nothing about the storage order of m.
        place->m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    }
    velmoratest::TempDir dir;
};

// The name prefix matters: the point cloud test expects photo colours in the three files starting
// with TestCanon and colours of the recording's own colour stream in the two others.
const char* const kCanonFiles[] = {"TestCanon.obj", "TestCanonCorrected.obj", "TestSensorCorrected.obj",
                                   "TestSensor.obj", "TestCanonNoCanonDist.obj"};

} // namespace

TEST_F(DepthConsoleTest, GetPointCloudWritesEveryPixelOfTheFrame)
{
    const QString recording = WriteRecording(dir, 640, 480);
    ASSERT_FALSE(recording.isEmpty());
    prompts->paths = {recording};
    prompts->numbers = {1};
    Type(QStringLiteral("getPointCloud"));
    const QStringList raw = VLines(Dev(QStringLiteral("Test.obj")));
    const QStringList moved = VLines(Dev(QStringLiteral("Test_transformed.obj")));
    // 640 x 480 = 307200: this command keeps zero-depth pixels as points, unlike CanonPointCloud,
    // which leaves them out.
    ASSERT_EQ(raw.size(), 307200);
    ASSERT_EQ(moved.size(), 307200);
    // Column-major order: (0, 0) first, a zero-depth pixel at the origin.
    const QStringList origin = raw.front().split(' ');
    ASSERT_EQ(origin.size(), 4);
    EXPECT_EQ(origin[0], QStringLiteral("v"));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(origin[i].toDouble(), 0.0) << raw.front().toStdString();
    // (x = 0, y = 1): z = 1 m, X = -320 / 300, Y = (240 - 1) / 310.
    const QStringList second = raw[1].split(' ');
    ASSERT_EQ(second.size(), 4);
    // Traced: X = (0 - 320) * 1 / 300 = -1.0667 and Y = (1 - 240) * 1 / 310 = -0.7710, with the
    // depth of 1 m written as Z = -1.
    EXPECT_NEAR(second[1].toDouble(), -320.0 / 300.0, 1e-6);
    EXPECT_NEAR(second[2].toDouble(), -239.0 / 310.0, 1e-6);
    EXPECT_NEAR(second[3].toDouble(), -1.0, 1e-6);
    // The desk transform moves the origin to its translation.
    EXPECT_EQ(moved.front(), QStringLiteral("v 0.08401953 0.63035882 -0.24294949"));
    // Prompt 0 is the command itself and prompt 1 the recording, so the frame number is the third
    // question.
    EXPECT_EQ(prompts->asked[2].title, QStringLiteral("Frame"));
}

TEST_F(DepthConsoleTest, WithoutDepthDataNothingIsWritten)
{
    prompts->paths = {QString::fromStdString(dir.File("missing.vxv"))};
    Type(QStringLiteral("getPointCloud"));
    EXPECT_FALSE(QFileInfo::exists(Dev(QStringLiteral("Test.obj"))));
    EXPECT_EQ(Lines().filter(QStringLiteral("getPointCloud: ")).size(), 1);

    // Cleared so that the check below sees the lines of the second command alone.
    ConsoleLines::Instance().Clear();
    prompts->paths = {QString::fromStdString(dir.File("missing.vxv"))};
    Type(QStringLiteral("SolvePnPtest"));
    EXPECT_TRUE(Lines().filter(QStringLiteral("Finding corners")).isEmpty());
}

TEST_F(DepthConsoleTest, SolvePnPTestLooksForTheBoardInTheColourFrame)
{
    const QString recording = WriteRecording(dir, 64, 48);
    ASSERT_FALSE(recording.isEmpty());
    prompts->paths = {recording};
    Type(QStringLiteral("SolvePnPtest"));
    // The whole list is compared, so an extra line, such as an error about the recording, would
    // fail here too.
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Finding corners on Color Sensor")});

    std::vector<cv::Point2f> corners;
    ASSERT_TRUE(FindDeskChessboard(Chessboard(640, 480), corners));
    ASSERT_EQ(corners.size(), 24u);
    // std::remainder measures to the nearest multiple of 40, on either side: 139.6 gives -0.4,
    // where fmod would give 39.6 and fail a corner that is well within the 1-pixel tolerance.
    for (const cv::Point2f& p : corners) {
        // Every corner sits on the 40-pixel grid.
        EXPECT_NEAR(std::remainder(p.x - 100.0f, 40.0f), 0.0f, 1.0f) << p.x;
        EXPECT_NEAR(std::remainder(p.y - 100.0f, 40.0f), 0.0f, 1.0f) << p.y;
    }
    // corners still holds the 24 points of the search above, so the next check shows that a failed
    // search empties the vector instead of leaving old results in it.
    EXPECT_FALSE(FindDeskChessboard(cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(255)), corners));
    EXPECT_TRUE(corners.empty());
}

TEST_F(DepthConsoleTest, CdTransformationTestDrawsTheBoardOfTheLiveDevice)
{
    Type(QStringLiteral("CDTransformationTest"));
    EXPECT_EQ(Lines().filter(QStringLiteral("CDTransformationTest: no depth device")).size(), 1);

    const QString recording = WriteRecording(dir, 64, 48);
    ASSERT_FALSE(recording.isEmpty());
    ASSERT_TRUE(RegisterRecordingAsDepthDevice(recording));
    ConsoleLines::Instance().Clear();
    Type(QStringLiteral("CDTransformationTest"));
    EXPECT_TRUE(Lines().isEmpty()) << Lines().join('\n').toStdString();
    // A negative value means highgui has no such window to report on; zero or more shows that the
    // command opened one named "desk".
    EXPECT_GE(cv::getWindowProperty("desk", cv::WND_PROP_VISIBLE), 0.0);

    // The path runs corner to corner in blue 2; the board's white squares
    // under it are covered.
    std::vector<cv::Point2f> corners;
    const cv::Mat board = Chessboard(640, 480);
    ASSERT_TRUE(FindDeskChessboard(board, corners));
    const cv::Mat drawn = DrawCornerPath(board, corners);
    // Halfway between the first two corners lies on the first segment of the path. Corners have
    // subpixel positions, hence the rounding, and at() takes the row, y, first. Blue 2 differs
    // from both the black 0 and the white 255 of the board, so a match can only come from the
    // line.
    const cv::Point2f middle = (corners[0] + corners[1]) * 0.5f;
    EXPECT_EQ(drawn.at<cv::Vec3b>(int(std::lround(middle.y)), int(std::lround(middle.x))), cv::Vec3b(2, 0, 0));
    // NORM_INF is the largest difference in any channel of any pixel, so 0 means the image is
    // unchanged.
    EXPECT_EQ(cv::norm(DrawCornerPath(board, {corners[0]}), board, cv::NORM_INF), 0.0) << "one corner: no line";
}

TEST_F(DepthConsoleTest, CanonPointCloudWritesOneLinePerValidDepthPixel)
{
    const QString recording = WriteRecording(dir, 640, 480);
    ASSERT_FALSE(recording.isEmpty());
    // Without a Canon camera, and with one not calibrated: a line, no file.
    for (bool registered : {false, true}) {
        if (registered)
            RegisterCalibratedCanon(false);
        ConsoleLines::Instance().Clear();
        prompts->paths = {recording};
        prompts->numbers = {1};
        Type(QStringLiteral("CanonPointCloud"));
        EXPECT_EQ(Lines().filter(QStringLiteral("CanonPointCloud: ")).size(), 1) << registered;
        EXPECT_FALSE(QFileInfo::exists(Dev(QStringLiteral("TestCanon.obj"))));
    }
    // Takes away the uncalibrated CANON-1 left by the loop, so that the calibrated one is
    // registered under a free identifier.
    RecDeviceManager::Instance().ClearDevices();
    RegisterCalibratedCanon(true);
    // OpenCV orders channels blue, green, red, so this is pure red. The size fits the photo lens,
    // whose centre is at (320, 240).
    const cv::Mat red(480, 640, CV_8UC3, cv::Scalar(0, 0, 255));
    // The photo has to be in place before the command runs: the script answers for the recording
    // and the frame but holds no path for an image.
    ASSERT_TRUE(cv::imwrite(Dev(QStringLiteral("IMG_1406.JPG")).toStdString(), red));
    ConsoleLines::Instance().Clear();
    prompts->paths = {recording};
    prompts->numbers = {1};
    Type(QStringLiteral("CanonPointCloud"));
    EXPECT_TRUE(Lines().isEmpty()) << Lines().join('\n').toStdString();

    // Frame 1 has zero depth on its first row only. The photo lens is the
    // depth lens, so the photo colours nearly every point; the colour
    // stream's lens (600 px focal length) sees the middle quarter.
    const int valid = 640 * 479;
    for (const char* name : kCanonFiles) {
        const QStringList lines = VLines(Dev(QLatin1String(name)));
        ASSERT_EQ(lines.size(), valid) << name;
        // A coloured point is "v x y z r g b", seven fields; a point the image does not cover
        // stops after z with four.
        const int coloured = int(std::count_if(lines.begin(), lines.end(),
                                               [](const QString& line) { return line.split(' ').size() == 7; }));
        const bool photo = QByteArray(name).startsWith("TestCanon");
        // Of 306560 points, the photo must colour more than 275904. For the colour stream the
        // bounds are 61312 and 102186: a lens of 600 px reaches about 160 columns and 124 rows of
        // the depth frame to each side of the centre, roughly 320 x 248 = 79360 points.
        EXPECT_GT(coloured, photo ? valid * 9 / 10 : valid / 5) << name;
        EXPECT_LT(coloured, photo ? valid + 1 : valid / 3) << name;
    }
    // Row 1, column 1, depth 1001 mm, straight through the pinhole; the
    // photo is red there.
    const QStringList canon = VLines(Dev(QStringLiteral("TestCanon.obj")));
    // These files run along the rows, and the empty row 0 gives no lines, so index 1 is column 1
    // of row 1. In Test.obj, index 1 is column 0 of row 1, as that file runs down the columns.
    const QStringList point = canon[1].split(' ');
    ASSERT_EQ(point.size(), 7) << canon[1].toStdString();
    EXPECT_NEAR(point[1].toDouble(), -319.0 * 1.001 / 300.0, 1e-6);
    // Rows above the lens centre get a positive Y here: (240 - 1) * 1.001 / 310 = 0.7717. Test.obj
    // gives the same row a negative Y, so the two kinds of file cannot share expected values.
    EXPECT_NEAR(point[2].toDouble(), 239.0 * 1.001 / 310.0, 1e-6);
    EXPECT_NEAR(point[3].toDouble(), -1.001, 1e-6);
    // The photo went through lossy JPEG, so the red is checked with a margin of 5 rather than
    // exactly.
    EXPECT_GE(point[4].toInt(), 250);
    EXPECT_LE(point[5].toInt(), 5);
    EXPECT_LE(point[6].toInt(), 5);
    // The sensor files take the chessboard's black and white; the stream's
    // narrower view leaves the frame's left edge uncoloured.
    const QStringList sensor = VLines(Dev(QStringLiteral("TestSensor.obj")));
    EXPECT_EQ(sensor[1].split(' ').size(), 4);
    QSet<QString> greys;
    for (const QString& line : sensor) {
        const QStringList f = line.split(' ');
        if (f.size() == 7 && f[4] == f[5] && f[5] == f[6])
            greys.insert(f[4]);
    }
    EXPECT_TRUE(greys.contains(QStringLiteral("0")) && greys.contains(QStringLiteral("255")));
}

TEST(DepthPointColouring, DistortionMatchesOpenCvsModel)
{
    const LensDistortion lens{0.11f, -0.02f, 0.001f, 0.002f, 0.03f};
    const cv::Matx33d identity = cv::Matx33d::eye();
    const std::vector<double> coefficients{0.11, -0.02, 0.001, 0.002, 0.03};
    for (const cv::Point2f& n : {cv::Point2f(0.0f, 0.0f), cv::Point2f(0.3f, -0.2f), cv::Point2f(-0.6f, 0.45f)}) {
        std::vector<cv::Point2d> projected;
        // With no rotation, no translation and an identity camera matrix, projectPoints returns
        // just the distorted normalised point, which is what DistortNormalised computes. The
        // coefficients are in OpenCV's order k1, k2, p1, p2, k3.
        cv::projectPoints(std::vector<cv::Point3d>{cv::Point3d(n.x, n.y, 1.0)}, cv::Vec3d(), cv::Vec3d(), identity,
                          coefficients, projected);
        const cv::Point2f d = DistortNormalised(n.x, n.y, lens);
        EXPECT_NEAR(d.x, projected[0].x, 1e-5);
        EXPECT_NEAR(d.y, projected[0].y, 1e-5);
    }
}

TEST(DepthPointColouring, LastColumnAndRowAndPointsBehindAreOutside)
{
    cv::Mat image(4, 6, CV_8UC3, cv::Scalar(1, 2, 3));
    image.at<cv::Vec3b>(2, 4) = cv::Vec3b(10, 20, 30);
    const PinholeLens lens{1.0f, 1.0f, 0.0f, 0.0f};
    // u = X / Z, v = Y / Z with this lens.
    const std::vector<ObjPoint> points{{4.9f, 2.5f, 1.0f}, {5.0f, 1.0f, 1.0f}, {1.0f, 3.0f, 1.0f},
                                       {-0.01f, 1.0f, 1.0f}, {1.0f, 1.0f, -1.0f}, {0.0f, 0.0f, 2.0f}};
    // The result has one entry per point in the same order, also for points outside, so callers
    // can pair the two lists by index.
    const std::vector<PointColour> colours = ColourFromImage(points, lens, nullptr, image);
    ASSERT_EQ(colours.size(), points.size());
    EXPECT_TRUE(colours[0].inside);
    // (4.9, 2.5) falls on column 4, row 2. Rounding would pick column 5 and miss the marked pixel.
    EXPECT_EQ(colours[0].red, 30) << "row 2, column 4, truncated";
    EXPECT_EQ(colours[0].blue, 10);
    // The image has columns 0 to 5, yet u = 5.0 already counts as outside; v = 3.0 does the same
    // for rows 0 to 3.
    EXPECT_FALSE(colours[1].inside) << "last column";
    EXPECT_FALSE(colours[2].inside) << "last row";
    // -0.01 would truncate to column 0, so the lower bound has to be tested before the conversion
    // to an integer.
    EXPECT_FALSE(colours[3].inside);
    EXPECT_FALSE(colours[4].inside) << "behind the camera";
    EXPECT_TRUE(colours[5].inside);
    EXPECT_EQ(colours[5].red, 3);
}

TEST(DepthPointColouring, DepthFramePointsSkipZeroDepthRowsOuter)
{
    // 3 x 2 frame, rows outer: (0,0) 0 mm, (1,0) 2000, (2,0) 0, (0,1) 1000, (1,1) 0, (2,1) 500.
    const std::uint16_t depth[6] = {0, 2000, 0, 1000, 0, 500};
    const PinholeLens lens{100.0f, 200.0f, 1.0f, 0.5f};
    const LensDistortion distortion{0.1f, 0.0f, 0.01f, 0.0f, 0.0f};
    std::vector<ObjPoint> corrected, plain;
    // Both lists skip the same pixels, so index i means the same pixel in corrected and plain.
    DepthFramePoints(depth, 3, 2, lens, distortion, corrected, plain);
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(corrected.size(), 3u);
    const int pixels[3][2] = {{1, 0}, {0, 1}, {2, 1}};
    const float z[3] = {2.0f, 1.0f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        const float x = float(pixels[i][0]), y = float(pixels[i][1]);
        // The plain point uses the pixel index without a half-pixel shift. For pixel (2, 1) at 500
        // mm: X = (2 - 1) * 0.5 / 100 = 0.005 and Y = (1 - 0.5) * 0.5 / 200 = 0.00125. Neither Y
        // nor Z is negated at this stage.
        EXPECT_FLOAT_EQ(plain[i][0], (x - 1.0f) * z[i] / 100.0f) << i;
        EXPECT_FLOAT_EQ(plain[i][1], (y - 0.5f) * z[i] / 200.0f) << i;
        EXPECT_FLOAT_EQ(plain[i][2], z[i]) << i;
        // Through the pixel's centre, then the depth lens's distortion.
        const cv::Point2f d = DistortNormalised((x + 0.5f - 1.0f) / 100.0f, (y + 0.5f - 0.5f) / 200.0f, distortion);
        EXPECT_FLOAT_EQ(corrected[i][0], d.x * z[i]) << i;
        EXPECT_FLOAT_EQ(corrected[i][1], d.y * z[i]) << i;
        EXPECT_FLOAT_EQ(corrected[i][2], z[i]) << i;
    }
}
