// Depth-distortion maps generated from the rig's recordings: walls at
// several distances and tilts carrying an injected depth error (and without
// one), a board seen in only half the frames, the per-pixel fit, and the
// file's save rules.

#include "Sources/Calibration/DepthMapGeneration/DepthMapGeneration.h"

#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "tests/Sources/Calibration/DepthMaps/DdmFilesPeer.h"
#include "tests/Sources/Calibration/Sensor/SensorTestSupport.h"
#include "tests/support/TempDir.h"
#include "recorder/RecVideo.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>

using namespace calibrig;
using namespace sensortest;

namespace {

// A board so large that it fills the whole view: a wall.
BoardTexture WallTexture() { return ChessboardTexture(cv::Size(9, 6), 0.6, 20, 4); }

// Places a wall so that board point (3.0, 2.1) lands on the optical axis at the given distance,
// however the wall is tilted. It rotates that point first and then picks the translation that
// carries it to (0, 0, distance). With no tilt and distance 0.9 the translation is (-3.0, -2.1,
// 0.9).
Pose WallPose(double distance, double tiltX, double tiltY)
{
    const BoardTexture wall = WallTexture();
    // Board origin at its first corner; centre it on the optical axis.
    const double w = 10 * 0.6, h = 7 * 0.6;
    cv::Matx33d R;
    cv::Rodrigues(cv::Vec3d(tiltX, tiltY, 0.0), R);
    const cv::Vec3d centre = R * cv::Vec3d(w / 2, h / 2, 0.0);
    Pose pose;
    // The same rotation vector that built R. If the two differed, the centre subtracted below
    // would belong to another tilt.
    pose.rvec = cv::Vec3d(tiltX, tiltY, 0.0);
    pose.tvec = cv::Vec3d(0, 0, distance) - centre;
    (void)wall;
    return pose;
}

// Settings shared by the wall tests. The serial also names the saved file, RIG-WALL.ddm, and
// depthQuadratic is the injected depth error, which the exact-sensor test sets back to zero.
RecordingSetup WallSetup()
{
    RecordingSetup setup;
    setup.serial = "RIG-WALL";
    setup.image = ImagePart::Infrared16;
    setup.imageSize = cv::Size(640, 480);
    setup.depthQuadratic = 0.04;
    return setup;
}

std::vector<Pose> WallPoses()
{
    // A quadratic per pixel has three unknowns, so a pixel must see at least three different
    // depths. Six walls from 0.9 to 2.6 leave samples to spare, and the mixed tilts vary the
    // depths across the view.
    return {WallPose(0.9, 0.0, 0.0),  WallPose(1.2, 0.15, 0.0), WallPose(1.5, 0.0, -0.2),
            WallPose(1.8, -0.1, 0.1), WallPose(2.2, 0.0, 0.25), WallPose(2.6, 0.2, -0.1)};
}

// Reads the 16-bit depth of pixel i, counted row by row. The frame holds plain bytes, so memcpy is
// used to avoid an unaligned or wrongly typed read. There is no bounds check: i must stay below
// half the byte count.
uint16_t Sample(const RecFrameData& depth, size_t i)
{
    uint16_t z = 0;
    std::memcpy(&z, &depth.bytes[i * 2], 2);
    return z;
}

// Widens a frame to floats without loss, since a float holds any 16-bit integer exactly. Zeros are
// kept, so an index in the result is still a pixel index.
std::vector<float> DepthValues(const RecFrameData& depth)
{
    std::vector<float> values(depth.bytes.size() / 2);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = Sample(depth, i);
    return values;
}

// A frame's depths as the points the depth-to-point conversion gives, a
// point-cloud part in metres, so FitViewPlane fits unquantised depths.
RecFrameData CloudOf(const std::vector<float>& depths, const RecFrameInfo& depthInfo)
{
    const int W = GetResolutionX(depthInfo), H = GetResolutionY(depthInfo);
    double h = 0.0, v = 0.0;
    depthInfo.GetAttribute("DEPTH_HORIZONTAL_FOV", &h);
    depthInfo.GetAttribute("DEPTH_VERTICAL_FOV", &v);
    // Width and height of the view at depth 1, from the full view angles in radians. Multiplied by
    // z they give the view's extent at that depth.
    const double tx = 2.0 * std::tan(h / 2.0), ty = 2.0 * std::tan(v / 2.0);
    // Four floats per point; the fourth is never written and stays 0.
    std::vector<float> points(size_t(W) * size_t(H) * 4, 0.0f);
    for (int r = 0; r < H; ++r)
        for (int u = 0; u < W; ++u) {
            const size_t i = size_t(r) * size_t(W) + size_t(u);
            const double z = depths[i] / 1000.0;
            // The sign runs against the column: column 0 gives +0.5 and the middle column gives 0.
            // Rows do the same for y. At column 160 of 640, x is 0.25 * z * tx. A zero depth
            // becomes the point (0, 0, 0).
            points[i * 4] = float((0.5 - double(u) / W) * z * tx);
            points[i * 4 + 1] = float((0.5 - double(r) / H) * z * ty);
            points[i * 4 + 2] = float(z);
        }
    RecFrameInfo info;
    info.Init("C", W, H, RecFrameInfo::PointCloud, RecFrameInfo::PointCloudStream);
    // The cloud carries the view angles of the depth frame it came from, so it describes the same
    // view.
    info.SetAttribute("DEPTH_HORIZONTAL_FOV", h);
    info.SetAttribute("DEPTH_VERTICAL_FOV", v);
    RecFrameData cloud;
    // The size is passed in bytes: 640 by 480 points of four floats are 4,915,200 bytes.
    cloud.Assign(points.data(), int(points.size() * sizeof(float)), info);
    return cloud;
}

// Turns a plane back into the depth each pixel would measure on it, using the frame's own
// resolution and view angles. The first three numbers are the plane's normal and the fourth its
// distance. The residual helpers compare measured depths against this.
std::vector<float> DepthsOfPlane(const RecFrameInfo& depthInfo, const float plane[4])
{
    double h = 0.0, v = 0.0;
    depthInfo.GetAttribute("DEPTH_HORIZONTAL_FOV", &h);
    depthInfo.GetAttribute("DEPTH_VERTICAL_FOV", &v);
    return PlaneDepths(GetResolutionX(depthInfo), GetResolutionY(depthInfo), float(h), float(v), plane, plane[3]);
}

// The fitted plane is kept beside the error so that a corrected frame can later be measured
// against the plane of its raw frame.
struct PlaneResidual
{
    float plane[4] = {0, 0, 0, 0};
    double rms = 0.0;
};

// RMS depth distance of a frame's non-zero depths from the plane fitted to them.
PlaneResidual ResidualToOwnPlane(const std::vector<float>& depths, const RecFrameInfo& depthInfo)
{
    PlaneResidual out;
    // The returned flag is not looked at here; the plane alone is used.
    FitViewPlane(CloudOf(depths, depthInfo), 0.5f, out.plane);
    const std::vector<float> ideal = DepthsOfPlane(depthInfo, out.plane);
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = 0; i < depths.size(); ++i) {
        // Zero marks a pixel without a measurement. Counted in, it would add an error as large as
        // the whole distance to the plane.
        if (depths[i] == 0.0f)
            continue;
        sum += std::pow(double(depths[i]) - ideal[i], 2.0);
        ++n;
    }
    // A frame with no measured pixel gives 0 instead of dividing by zero.
    out.rms = n > 0 ? std::sqrt(sum / double(n)) : 0.0;
    return out;
}

// Signed mean distance from a given plane, positive when the depths lie beyond it. Errors of both
// signs cancel, so this shows a shift of the whole frame and not its roughness: deviations of +3
// and -3 give 0 here but an RMS of 3 in ResidualToOwnPlane.
double MeanOffset(const std::vector<float>& depths, const RecFrameInfo& depthInfo, const float plane[4])
{
    const std::vector<float> ideal = DepthsOfPlane(depthInfo, plane);
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = 0; i < depths.size(); ++i) {
        if (depths[i] == 0.0f)
            continue;
        sum += double(depths[i]) - ideal[i];
        ++n;
    }
    return n > 0 ? sum / double(n) : 0.0;
}

// The built-in defaults are loaded once for the whole suite, while folder and store are new for
// each test. The log is one shared instance, so it is cleared before each test; otherwise a line
// from an earlier test could satisfy a Contains check.
class DepthMapGeneration : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void SetUp() override { LogCapture::Instance().Clear(); }

    velmoratest::TempDir folder;
    DepthDistortionStore store;
};

} // namespace

// Runs the whole path: record walls with an injected error, generate the map, then check the file
// and the effect of the map. The file is read twice, by the peer script and by a second store.
TEST_F(DepthMapGeneration, WallsGiveAMapThatFlattensEveryFrame)
{
    const RecordingSetup setup = WallSetup();
    RecVideo video;
    AddBoardTimeline(video, setup, WallTexture(), WallPoses());
    const RecDeviceInfo device(setup.serial, RecDeviceInfo::DeviceType::Intel);
    ASSERT_TRUE(store.GenerateFromPlane(video, device, folder.Path().c_str()));
    EXPECT_TRUE(LogCapture::Instance().Contains("DDM Generating... "));
    const std::string path = folder.File("RIG-WALL.ddm");
    EXPECT_TRUE(LogCapture::Instance().Contains("DDM Saved to " + path));

    // The file: 12 + 12 W H bytes, read alike by the outside peer and the loader.
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Three floats for each of 307,200 pixels after a 12-byte header, 3,686,412 bytes in all.
    EXPECT_EQ(info.st_size, 12 + 12 * 640 * 480);
    const QJsonObject peer = ddmtest::PeerRead(path);
    EXPECT_EQ(peer.value("layout").toString(), QStringLiteral("distortion"));
    EXPECT_EQ(peer.value("width").toInt(), 640);
    EXPECT_EQ(peer.value("height").toInt(), 480);
    // A separate store, so that what it returns must come from the file and not from the map still
    // held in memory.
    DepthDistortionStore loaded;
    ASSERT_TRUE(loaded.LoadDdm(device, folder.Path()));
    const DepthDistortionMap* generated = store.FindMap(setup.serial);
    const DepthDistortionMap* reread = loaded.FindMap(setup.serial);
    ASSERT_NE(generated, nullptr);
    ASSERT_NE(reread, nullptr);
    // Exact comparison: the coefficients must come back from the file without any rounding.
    EXPECT_EQ(generated->coefficients, reread->coefficients);
    const QJsonArray coefficients = peer.value("coefficients").toArray();
    ASSERT_EQ(coefficients.size(), 640 * 480 * 3);
    // The second of the three coefficients at column 50, row 100, which is index 192,151. A swap
    // of rows and columns, or of the order within a pixel, would pick another value.
    const size_t probe = (100 * 640 + 50) * 3 + 1;
    // The peer's number has passed through decimal text, so a few units in the last place are
    // allowed.
    EXPECT_FLOAT_EQ(float(coefficients.at(int(probe)).toDouble()), generated->coefficients[probe]);

    // Corrected, every frame is a plane to within half a raw unit (RMS);
    // uncorrected it is not. The map also moves no frame as a whole off the
    // plane the generator fitted to its raw depths.
    const RecTimeline& timeline = video.GetTimeline(0);
    for (int f = 0; f < timeline.FrameSetCount(); ++f) {
        SCOPED_TRACE(f);
        const RecFrameData& depth = timeline.GetFrameSet(f)->depth;
        const std::vector<float> raw = DepthValues(depth);
        std::vector<float> corrected(raw.size());
        // Correct takes the column first and then the row. Both are worked out from the index with
        // the width of 640 set in WallSetup.
        for (size_t i = 0; i < raw.size(); ++i)
            corrected[i] = store.Correct(setup.serial, int(i % 640), int(i / 640), raw[i]);
        const PlaneResidual before = ResidualToOwnPlane(raw, depth.info);
        const PlaneResidual after = ResidualToOwnPlane(corrected, depth.info);
        // Shows that the raw frame really is bent. Without this the next check could pass on walls
        // that needed no correction.
        EXPECT_GT(before.rms, 2.0);
        EXPECT_LT(after.rms, 0.5);
        // Measured against the plane of the raw frame, not the corrected one. A plane fitted after
        // correction would move along with a common shift and hide it.
        EXPECT_LT(std::fabs(MeanOffset(corrected, depth.info, before.plane)), 0.25);
    }
}

TEST_F(DepthMapGeneration, AnExactSensorGetsNoCorrection)
{
    // The rig's walls without injected error: whole-unit depths of the true
    // planes. Whatever the map subtracts is error it made up.
    RecordingSetup setup = WallSetup();
    // The injected error is the one setting that differs from the other wall test. What is left is
    // the rounding of depths to whole units.
    setup.depthQuadratic = 0.0;
    RecVideo video;
    AddBoardTimeline(video, setup, WallTexture(), WallPoses());
    const RecDeviceInfo device(setup.serial, RecDeviceInfo::DeviceType::Intel);
    ASSERT_TRUE(store.GenerateFromPlane(video, device, folder.Path().c_str()));
    const RecTimeline& timeline = video.GetTimeline(0);
    for (int f = 0; f < timeline.FrameSetCount(); ++f) {
        SCOPED_TRACE(f);
        const std::vector<float> raw = DepthValues(timeline.GetFrameSet(f)->depth);
        // Sums the signed change made at each pixel. Rounding errors go both ways and largely
        // cancel over 307,200 pixels, so a mean beyond 0.1 units points to a bias in the map.
        double shift = 0.0;
        for (size_t i = 0; i < raw.size(); ++i)
            shift += raw[i] - store.Correct(setup.serial, int(i % 640), int(i / 640), raw[i]);
        EXPECT_LT(std::fabs(shift / double(raw.size())), 0.1);
    }
}

TEST_F(DepthMapGeneration, PixelFitKeepsZeroDifferencesAsSamples)
{
    // Per row: a pixel's measured values and differences over five frames.
    // A zero difference is a measurement that met its true depth; only a
    // zero measured value is a missing sample.
    struct Case
    {
        const char* name;
        float x[5];
        float y[5];
    };
    // If zero differences were dropped, the second row would keep one sample, 1 at 3000, far too
    // few for a quadratic. The last row holds both kinds of zero: the sample at x = 0 must go,
    // while the zero difference at 2200 must stay.
    const Case cases[] = {
        {"line through zero", {1000, 1500, 2000, 2500, 3000}, {0, 0.5f, 1, 1.5f, 2}},
        {"mostly on the plane", {1000, 1500, 2000, 2500, 3000}, {0, 0, 0, 0, 1}},
        {"noisy quadratic", {900, 1200, 1800, 2200, 2600}, {1, 0, 2, 3, 5}},
        {"one missing sample", {900, 0, 1800, 2200, 2600}, {1, 0, 2, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A map of one pixel, so each frame is a single value and the address of one array element
        // serves as a whole frame.
        PixelQuadraticFit fit(1, 1);
        for (int f = 0; f < 5; ++f)
            fit.AddFrame(&c.x[f], &c.y[f]);
        DepthDistortionMap map;
        fit.Solve(4, map);
        // Double-precision least squares over the same samples.
        Eigen::MatrixXd A(5, 3);
        Eigen::VectorXd b(5);
        // Counts the rows really filled. The matrix has room for five, but the row with a missing
        // sample fills four, and the unfilled rest must not reach the solver.
        int m = 0;
        for (int f = 0; f < 5; ++f) {
            if (c.x[f] == 0.0f)
                continue;
            A.row(m) << double(c.x[f]) * c.x[f], c.x[f], 1.0;
            b(m++) = c.y[f];
        }
        // QR works on the samples directly instead of on their normal equations. The columns run
        // from 1 up to 9,000,000, and forming the products would square that spread and lose
        // digits.
        const Eigen::VectorXd k = A.topRows(m).colPivHouseholderQr().solve(b.head(m));
        for (int f = 0; f < 5; ++f) {
            if (c.x[f] == 0.0f)
                continue;
            const double x = c.x[f];
            const double expected = k(0) * x * x + k(1) * x + k(2);
            // What Correct takes away must equal the fitted difference. In the first row the fit
            // is x / 1000 - 1, so a depth of 2000 loses 1 and becomes 1999.
            EXPECT_NEAR(c.x[f] - DepthDistortionStore::Correct(map, 0, 0, c.x[f]), expected, 0.02) << "x " << x;
        }
    }
}

// Checks the plane helpers against each other: an image drawn from a known plane must give that
// plane back when fitted.
TEST_F(DepthMapGeneration, PlaneHelpers)
{
    const float facing[3] = {0.0f, 0.0f, 1.0f};
    // The plane stands at right angles to the optical axis. Depth is measured along that axis and
    // not along the pixel's ray, so the corners read 1000 just like the middle.
    const std::vector<uint16_t> flat = PlaneDepthImage(64, 48, 1.0f, 0.8f, facing, 1000.0f);
    for (uint16_t z : flat)
        ASSERT_EQ(z, 1000);

    // A part whose points all lie on z = 1000 faces the camera for any
    // positive tolerance.
    RecFrameInfo info;
    info.Init("P", 64, 48, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    info.SetAttribute("DEPTH_HORIZONTAL_FOV", 1.0);
    info.SetAttribute("DEPTH_VERTICAL_FOV", 0.8);
    RecFrameData part;
    part.Assign(flat.data(), int(flat.size() * 2), info);
    float plane[4];
    EXPECT_TRUE(FitViewPlane(part, 1e-6f, plane));
    EXPECT_NEAR(plane[3], 1000.0f, 1e-2f);

    // A full-size frame of a wall at 900 units: some 300 000 points, a sum
    // long enough to drift in single precision.
    const std::vector<uint16_t> wall = PlaneDepthImage(640, 480, 1.0f, 0.8f, facing, 900.0f);
    info.Init("P", 640, 480, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    info.SetAttribute("DEPTH_HORIZONTAL_FOV", 1.0);
    info.SetAttribute("DEPTH_VERTICAL_FOV", 0.8);
    part.Assign(wall.data(), int(wall.size() * 2), info);
    EXPECT_TRUE(FitViewPlane(part, 1e-6f, plane));
    EXPECT_NEAR(plane[3], 900.0f, 1e-2f);

    // Row-major, with determinant 25, so the inverse exists. The matrix is not symmetric, so an
    // inverse returned transposed would fail the check below.
    const double m[9] = {2, 0, 1, 1, 3, 0, 0, 1, 4};
    double inverse[9];
    Mat3Inverse(m, inverse);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += m[3 * r + k] * inverse[3 * k + c];
            EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-12);
        }
}

TEST_F(DepthMapGeneration, SparseFramesAndStillWallsGiveNoCorrection)
{
    RecordingSetup setup = WallSetup();
    RecVideo video;
    // The same pose three times, so a pixel sees one depth throughout and gives the fit nothing to
    // tell the three coefficients apart.
    const std::vector<Pose> still(3, WallPose(1.4, 0.1, 0.0));
    AddBoardTimeline(video, setup, WallTexture(), still);
    // One frame with a single pixel too few to count.
    RecFrameData& depth = video.mTimeLines[0].GetFrameSet(2)->depth;
    // Four fifths of the 307,200 pixels.
    const size_t needed = 245760;
    size_t kept = 0;
    for (size_t i = 0; i < 640 * 480; ++i) {
        uint16_t z = Sample(depth, i);
        // Keeps the first 245,759 measured depths and clears the rest. Pixels that are already
        // zero do not count towards the total.
        if (z != 0 && kept < needed - 1) {
            ++kept;
            continue;
        }
        z = 0;
        std::memcpy(&depth.bytes[i * 2], &z, 2);
    }
    const RecDeviceInfo device(setup.serial, RecDeviceInfo::DeviceType::Intel);
    // Generation still succeeds; the lack of usable equations shows as zero coefficients and not
    // as a failure.
    ASSERT_TRUE(store.GenerateFromPlane(video, device, folder.Path().c_str()));
    // Two still frames: every pixel's equations are singular; no made-up values.
    const DepthDistortionMap* map = store.FindMap(setup.serial);
    ASSERT_NE(map, nullptr);
    // ASSERT stops at the first bad value instead of reporting up to 921,600 of them.
    for (float c : map->coefficients)
        ASSERT_EQ(c, 0.0f);
}

TEST_F(DepthMapGeneration, BoardInHalfTheFramesGivesAnAllZeroMap)
{
    RecordingSetup setup;
    setup.image = ImagePart::Infrared16;
    setup.imageSize = cv::Size(640, 480);
    RecVideo video;
    const BoardTexture board = Board9x6();
    AddBoardTimeline(video, setup, board, RecordingPoses(setup, board, 20));
    // Blacks out the last ten of twenty images. The depth frames are left as they are, so the
    // missing board is the only change.
    for (int f = 10; f < 20; ++f) {
        RecFrameData& image = video.mTimeLines[0].GetFrameSet(f)->color;
        std::fill(image.bytes.begin(), image.bytes.end(), 0);
    }
    // Ten frames with corners are enough for success and for a saved file, but not for any
    // coefficient other than zero.
    ASSERT_TRUE(store.GenerateFromChessboard(video, setup.serial, 9, 6, 25.0f, folder.Path().c_str()));
    EXPECT_TRUE(LogCapture::Instance().Contains("Frame 3 corners found"));
    EXPECT_TRUE(LogCapture::Instance().Contains("Frame 12 corners not found"));
    const DepthDistortionMap* map = store.FindMap(setup.serial);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, 640);
    for (float c : map->coefficients)
        ASSERT_EQ(c, 0.0f);
    EXPECT_TRUE(std::ifstream(folder.File(setup.serial + ".ddm")).good());

    // No frame with the board: the map stays sized and zero, no file.
    LogCapture::Instance().Clear();
    for (int f = 0; f < 10; ++f) {
        RecFrameData& image = video.mTimeLines[0].GetFrameSet(f)->color;
        std::fill(image.bytes.begin(), image.bytes.end(), 0);
    }
    // A fresh folder, because the first one already holds a file of this name from the successful
    // run.
    velmoratest::TempDir other;
    EXPECT_FALSE(store.GenerateFromChessboard(video, setup.serial, 9, 6, 25.0f, other.Path().c_str()));
    EXPECT_TRUE(LogCapture::Instance().Contains("No frames with corners"));
    EXPECT_FALSE(std::ifstream(other.File(setup.serial + ".ddm")).good());
    // A serial that the recording does not contain is refused with its own message.
    EXPECT_FALSE(store.GenerateFromChessboard(video, "NONE", 9, 6, 25.0f, other.Path().c_str()));
    EXPECT_TRUE(LogCapture::Instance().Contains("Invalid device"));
}

TEST_F(DepthMapGeneration, AFolderWhereTheFileGoesIsKept)
{
    RecordingSetup setup = WallSetup();
    RecVideo video;
    AddBoardTimeline(video, setup, WallTexture(), {WallPose(1.0, 0.0, 0.0), WallPose(1.5, 0.1, 0.0)});
    const std::string target = folder.File("RIG-WALL.ddm");
    // A folder with the file's name makes the save fail, since a file cannot take its place.
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    const RecDeviceInfo device(setup.serial, RecDeviceInfo::DeviceType::Intel);
    EXPECT_FALSE(store.GenerateFromPlane(video, device, folder.Path().c_str()));
    EXPECT_TRUE(LogCapture::Instance().Contains("Can't save ddm file " + target));
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // A failed save must not leave a partial file behind either.
    EXPECT_FALSE(std::ifstream(target + ".part").good());
    // The store keeps the new map all the same.
    EXPECT_NE(store.FindMap(setup.serial), nullptr);

    // Names from outside never leave the folder.
    RecVideo named;
    RecordingSetup escaping = WallSetup();
    escaping.serial = "../escape";
    AddBoardTimeline(named, escaping, WallTexture(), {WallPose(1.0, 0.0, 0.0)});
    EXPECT_FALSE(store.GenerateFromPlane(named, RecDeviceInfo("../escape", RecDeviceInfo::DeviceType::Intel),
                                         folder.Path().c_str()));
    // The place the serial would lead to if it were simply joined to the folder: one level above
    // it.
    EXPECT_FALSE(std::ifstream(folder.Path() + "/../escape.ddm").good());
}
