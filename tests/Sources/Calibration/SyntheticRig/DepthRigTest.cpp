// The depth side of the rig: depth photographs agree with the geometry the
// rig placed, through the extrinsic, and the injected error is what it says.

#include "tests/support/calibration/DepthRig.h"

#include "Sources/Device/RealSense/Simulated/PXCImage.h"
#include "Sources/Device/RealSense/Simulated/PXCProjection.h"
#include "Sources/Device/RealSense/StreamFile/VxvReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>

#include <cmath>
#include <cstring>
#include <utility>

using namespace calibrig;

namespace {

// Renders boards and spheres with the synthetic rig and checks the pictures against geometry
// worked out separately: the board's plane, the radial error factor, the spheres' positions,
// OpenCV's projection and a recording read back from disk. The plane and map tests share this
// helper, which turns a depth pixel into metres in the depth camera's frame and then, through the
// depth pose, into the colour camera's frame. Board poses and sphere centres are given in that
// colour frame. A depth of zero means no reading, so callers skip it before coming here.
Eigen::Vector3d DepthPointInColor(const DepthTruth& truth, int x, int y, uint16_t millimetres)
{
    const Eigen::Vector3d p = simscene::DeprojectPoint(truth.lens, x, y, millimetres / 1000.0);
    return truth.DepthPose().ToWorld(p);
}

} // namespace

TEST(DepthRig, BoardDepthLiesOnTheBoardPlaneThroughTheExtrinsic)
{
    const BoardTexture board = ChessboardTexture();
    const DepthTruth truth;
    for (const Pose& pose : PoseTable(board, 3)) {
        const std::vector<uint16_t> depth = RenderDepth(truth, BoardScene(board, pose));
        cv::Matx33d R;
        cv::Rodrigues(pose.rvec, R);
        // The board's normal is its z axis turned into the colour camera's frame. The pose's
        // translation is a point on the board, so its dot product with the normal gives the
        // plane's offset, and n.p - d is a distance in metres.
        const cv::Vec3d n = R * cv::Vec3d(0, 0, 1);
        const double d = n.dot(pose.tvec);
        int valid = 0;
        double worst = 0.0;
        for (int y = 0; y < truth.lens.height; y += 7) {
            for (int x = 0; x < truth.lens.width; x += 7) {
                const uint16_t z = depth[size_t(y) * size_t(truth.lens.width) + size_t(x)];
                if (z == 0)
                    continue;
                ++valid;
                const Eigen::Vector3d p = DepthPointInColor(truth, x, y, z);
                worst = std::max(worst, std::fabs(n[0] * p.x() + n[1] * p.y() + n[2] * p.z() - d));
            }
        }
        // Without enough readings the worst distance would stay at zero and the next check would
        // pass on nothing.
        EXPECT_GT(valid, 200);
        EXPECT_LT(worst, 0.0015); // millimetre steps of Z16
    }
}

TEST(DepthRig, InjectedQuadraticErrorGrowsWithTheRadius)
{
    const BoardTexture board = ChessboardTexture();
    const Pose pose = PoseTable(board, 1).front();
    DepthTruth exact;
    DepthTruth bent;
    // Only this term differs between the two rigs, so any difference between the renders comes
    // from the injected error.
    bent.quadratic = 0.05;
    const simscene::Scene scene = BoardScene(board, pose);
    const std::vector<uint16_t> a = RenderDepth(exact, scene);
    const std::vector<uint16_t> b = RenderDepth(bent, scene);
    int checked = 0;
    for (int y = 100; y < 400; y += 50) {
        for (int x = 150; x < 500; x += 50) {
            // The row stride is written as 640 here, so it has to match the width of the rig's
            // depth lens.
            const size_t i = size_t(y) * 640 + size_t(x);
            if (a[i] == 0)
                continue;
            const double dx = (x - exact.lens.ppx) / exact.lens.fx;
            const double dy = (y - exact.lens.ppy) / exact.lens.fx;
            // At dx 0.3 and dy 0.4 the squared radius is 0.25 and the factor 1.0125, so 2000 mm
            // becomes 2025 mm. The tolerance covers rounding to whole millimetres.
            EXPECT_NEAR(b[i], a[i] * (1.0 + 0.05 * (dx * dx + dy * dy)), 0.51);
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

TEST(DepthRig, FourSpheresSitWhereTheRigPutThem)
{
    const CameraTruth camera;
    const DepthTruth truth;
    const std::vector<ColoredSphere> spheres = FourSpheres();
    const simscene::Scene scene = SphereScene(spheres);
    const std::vector<uint8_t> color = RenderColor(camera, scene);
    const std::vector<uint16_t> depth = RenderDepth(truth, scene);
    for (const ColoredSphere& s : spheres) {
        // Colour: the centroid of the sphere's pixels is near its projection.
        const int want[3] = {int(s.color.z() * 255), int(s.color.y() * 255), int(s.color.x() * 255)}; // BGR
        double sx = 0, sy = 0;
        int count = 0;
        for (int y = 0; y < camera.size.height; ++y) {
            for (int x = 0; x < camera.size.width; ++x) {
                // Colour pixels take four bytes, blue first; the fourth byte is not compared.
                const uint8_t* px = &color[(size_t(y) * size_t(camera.size.width) + size_t(x)) * 4];
                // Each channel may differ by less than 40, which admits moderate shading. The sum
                // test keeps pure black out even when the wanted colour is dark.
                if (std::abs(px[0] - want[0]) < 40 && std::abs(px[1] - want[1]) < 40 && std::abs(px[2] - want[2]) < 40
                    && (px[0] + px[1] + px[2]) > 0) {
                    sx += x;
                    sy += y;
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 1000);
        std::vector<cv::Point2f> projected;
        cv::projectPoints(std::vector<cv::Point3f>{cv::Point3f(float(s.center.x()), float(s.center.y()),
                                                               float(s.center.z()))},
                          cv::Vec3d(0, 0, 0), cv::Vec3d(0, 0, 0), camera.K, camera.D, projected);
        // A sphere seen off the axis has an elliptical outline whose middle is not exactly the
        // projected centre, hence a tolerance of whole pixels.
        EXPECT_NEAR(sx / count, projected[0].x, 3.0);
        EXPECT_NEAR(sy / count, projected[0].y, 3.0);

        // Depth: the nearest point of the sphere, seen through the extrinsic.
        const Eigen::Vector3d inDepth = truth.DepthPose().ToCamera(s.center);
        Eigen::Vector2d pixel;
        ASSERT_TRUE(simscene::Project(truth.lens, inDepth, pixel));
        // If the window holds no reading this start value survives, and 65.535 m fails the
        // comparison below.
        uint16_t nearest = 65535;
        // The sphere's nearest point lies one radius in front of its centre, so off the axis it
        // projects a little away from the centre's pixel. The 17 by 17 window allows for that
        // shift, and spheres must project far enough inside the picture for it to fit.
        for (int dy = -8; dy <= 8; ++dy) {
            for (int dx = -8; dx <= 8; ++dx) {
                const int x = int(std::lround(pixel.x())) + dx, y = int(std::lround(pixel.y())) + dy;
                const uint16_t z = depth[size_t(y) * 640 + size_t(x)];
                if (z != 0 && z < nearest)
                    nearest = z;
            }
        }
        EXPECT_NEAR(nearest / 1000.0, inDepth.z() - s.radius, 0.002);
    }
}

TEST(DepthRig, StandInMapsAgreeWithTheRigTruth)
{
    // The stand-in camera's depth-to-colour map, built from the rig's lenses
    // and extrinsic, lands where OpenCV projects the same depth points.
    const CameraTruth camera;
    const DepthTruth truth;
    const BoardTexture board = ChessboardTexture();
    const Pose pose = PoseTable(board, 2).back();
    std::vector<uint16_t> depth = RenderDepth(truth, BoardScene(board, pose));
    std::vector<uint8_t> bytes(depth.size() * 2);
    // The image takes raw bytes, two for each depth value. The depth vector itself is kept,
    // because the loop below still reads it.
    std::memcpy(bytes.data(), depth.data(), bytes.size());
    PXCImage::ImageInfo info;
    info.width = truth.lens.width;
    info.height = truth.lens.height;
    info.format = PXCImage::PIXEL_FORMAT_DEPTH;
    PXCImage* image = new PXCImage(info, 0, std::move(bytes));
    PXCProjection* projection = new PXCProjection(truth.lens, ColorLens(camera), truth.toColor, 0);
    std::vector<PXCPointF32> uv(depth.size());
    ASSERT_EQ(projection->QueryUVMap(image, uv.data()), 0);

    std::vector<cv::Point3f> points;
    // Pixels without depth are skipped, so a point's index no longer tells its pixel; this list
    // keeps the depth pixel index for each point.
    std::vector<size_t> where;
    for (int y = 0; y < truth.lens.height; y += 11) {
        for (int x = 0; x < truth.lens.width; x += 11) {
            const size_t i = size_t(y) * size_t(truth.lens.width) + size_t(x);
            if (depth[i] == 0)
                continue;
            const Eigen::Vector3d p = DepthPointInColor(truth, x, y, depth[i]);
            points.emplace_back(float(p.x()), float(p.y()), float(p.z()));
            where.push_back(i);
        }
    }
    ASSERT_GT(points.size(), 100u);
    std::vector<cv::Point2f> expected;
    // Rotation and translation are zero because the points are already in the colour camera's
    // frame.
    cv::projectPoints(points, cv::Vec3d(0, 0, 0), cv::Vec3d(0, 0, 0), camera.K, camera.D, expected);
    double worst = 0.0;
    for (size_t k = 0; k < where.size(); ++k) {
        const PXCPointF32& m = uv[where[k]];
        // The map holds fractions of the colour picture, so they are scaled to pixels first: 0.5
        // across a width of 1280 is pixel 640.
        worst = std::max(worst, std::hypot(double(m.x) * camera.size.width - expected[k].x,
                                           double(m.y) * camera.size.height - expected[k].y));
    }
    EXPECT_LT(worst, 0.01);
    projection->Release();
    image->Release();
}

TEST(DepthRig, BoardRecordingReadsBackWithItsLensesAndFrames)
{
    const CameraTruth camera;
    const DepthTruth truth;
    const BoardTexture board = ChessboardTexture();
    const std::vector<Pose> poses = PoseTable(board, 2);
    // The directory and the recording in it are deleted when this object goes out of scope, which
    // happens after the reader declared below it is destroyed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("rig.vxv"));
    QString error;
    ASSERT_TRUE(WriteBoardRecording(path, camera, truth, board, poses, error)) << error.toStdString();

    vxv::Reader reader;
    ASSERT_TRUE(reader.Open(path, error)) << error.toStdString();
    ASSERT_EQ(reader.FrameCount(), 2);
    const vxv::Header& header = reader.GetHeader();
    EXPECT_EQ(header.colorWidth, 1280);
    EXPECT_FLOAT_EQ(header.color.fx, float(camera.K(0, 0)));
    EXPECT_FLOAT_EQ(header.color.distortion[2], float(camera.D[4])); // k3 third in the file
    EXPECT_NEAR(header.color.translation[0], 25.0f, 1e-3f);
    vxv::Frame frame;
    ASSERT_TRUE(reader.ReadFrame(1, frame, error)) << error.toStdString();
    // Exact equality needs both a render that repeats bit for bit and a file that stores depth
    // without loss. Reading the second frame also shows that frames are told apart.
    EXPECT_EQ(frame.depth, RenderDepth(truth, BoardScene(board, poses[1])));
    EXPECT_EQ(frame.stamp, 333333);
}
