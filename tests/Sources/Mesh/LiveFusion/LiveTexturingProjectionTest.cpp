// Texturing a live scan asks the depth camera which projection its frames
// need: a camera that corrects its own lens distortion delivers pinhole
// depth, and the shot pixels must then match a plain pinhole projection.
#include "Sources/Mesh/Fusion/TextureMapper.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"

#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"
#include "tests/Sources/Mesh/LiveFusion/ComplexFakeDevice.h"

#include <opencv2/calib3d.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 640, kHeight = 480;

StreamCameraParams Camera(float focal)
{
    StreamCameraParams camera;
    camera.width = kWidth;
    camera.height = kHeight;
    camera.fx = camera.fy = focal;
    camera.cx = 318.5f;
    camera.cy = 241.0f;
    return camera;
}

struct Projection
{
    vmesh::Float2 uv;
    cv::Point2f pixel;
};

// The shot coordinates of the corners of one face seen by one shot, and
// OpenCV's pinhole projection of the same camera points into the colour
// camera (depth in millimetres, as the texturing routes take it).
std::vector<Projection> ProjectFace(bool correctionOn)
{
    auto device = std::make_shared<livetest::ComplexFakeDevice>("R200-1", kWidth, kHeight, kWidth, kHeight);
    device->distortionCorrection = correctionOn;
    OrbLiveFusion fusion;
    fusion.SetDevice(device);
    std::shared_ptr<Preset> preset = fusiontest::PlainPreset();
    preset->TextureMesh = 1;
    fusion.SetPreset(preset);

    StreamCameraParams depth = Camera(475.0f);
    depth.k1 = -0.12f, depth.k2 = 0.05f, depth.p1 = 0.002f, depth.p2 = -0.001f;
    StreamCameraParams colour = Camera(615.0f);
    // The colour camera 25 mm to the side, turned 2 degrees about y.
    const float a = 2.0f * 3.14159265f / 180.0f;
    const float pose[16] = {std::cos(a), 0, -std::sin(a), 0, 0, 1, 0, 0, std::sin(a), 0, std::cos(a), 0,
                            -25.0f,      0, 0,            1};
    std::copy(pose, pose + 16, colour.pose);

    FusionShot shot = FusionShot::Default();
    shot.SetSize(kWidth, kHeight);
    shot.SetColourCamera(colour);
    shot.SetDepthCamera(depth);
    shot.SetPose({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    shot.SetData(std::vector<uint8_t>(size_t(kWidth) * kHeight * 4, 128));
    fusion.FirstShots().push_back(shot);
    fusion.ClearShots();
    fusion.AddBlackShot();
    EXPECT_TRUE(fusion.DecodeCapturedShots());

    // Off the optical axis, where the depth lens bends most.
    const vmesh::Float3 corners[3] = {{-0.2f, -0.15f, 0.8f}, {-0.2f, -0.05f, 0.8f}, {-0.1f, -0.15f, 0.8f}};
    OrbMesh& mesh = *fusion.GetMesh();
    for (const vmesh::Float3& p : corners) {
        mesh.AddPosition(p);
        mesh.AddVertexRecord(int32_t(mesh.Positions().size() - 1), -1, -1, -1);
    }
    mesh.AddFace(0, 1, 2, -1);

    TextureMapper mapper(fusion, preset);
    EXPECT_TRUE(mapper.Run());

    const cv::Matx33d rotation(pose[0], pose[4], pose[8], pose[1], pose[5], pose[9], pose[2], pose[6], pose[10]);
    cv::Vec3d rvec;
    cv::Rodrigues(rotation, rvec);
    const cv::Vec3d tvec(pose[12], pose[13], pose[14]);
    const cv::Matx33d k(colour.fx, 0, colour.cx, 0, colour.fy, colour.cy, 0, 0, 1);
    std::vector<cv::Point3f> points;
    for (const vmesh::Float3& p : corners)
        points.emplace_back(p.x * 1000.0f, p.y * 1000.0f, p.z * 1000.0f);
    std::vector<cv::Point2f> pixels;
    cv::projectPoints(points, rvec, tvec, k, cv::noArray(), pixels);

    std::vector<Projection> out;
    for (size_t i = 0; i < 3; ++i)
        out.push_back({mapper.VertexProjections()[0][i].uv, pixels[i]});
    return out;
}

TEST(LiveTexturingProjection, ADeviceThatCorrectsItsLensProjectsAsOpenCVsPinhole)
{
    for (const Projection& p : ProjectFace(true)) {
        EXPECT_NEAR(p.uv.u * kWidth, p.pixel.x, 0.02f);
        EXPECT_NEAR((1.0f - p.uv.v) * kHeight, p.pixel.y, 0.02f);
    }
    // Without the device's correction the depth lens is removed first:
    // the same corners land a pixel or so away.
    for (const Projection& p : ProjectFace(false)) {
        const float dx = p.uv.u * kWidth - p.pixel.x, dy = (1.0f - p.uv.v) * kHeight - p.pixel.y;
        EXPECT_GT(std::hypot(dx, dy), 0.5f);
    }
}

} // namespace
