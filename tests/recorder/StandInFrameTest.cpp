// A depth frame rendered from a known scene becomes points on that scene's
// surfaces.
#include "RecorderTestSupport.h"

#include "recorder/PointConversion.h"

#include "Sources/Device/RealSense/Scene/SceneRenderer.h"
#include "tests/Sources/Device/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace recordertest;

// Uses the scene's geometry as the reference: each converted point must lie on one of two known
// surfaces, which ties scale, field of view and axis directions together.
TEST(DepthFrameToPointCloud, RenderedFrameLiesOnWallAndSphere)
{
    velmoratest::ConfigFolder config("");
    simscene::Scene scene;
    simscene::Primitive wall;
    wall.type = simscene::Primitive::Type::Plane;
    wall.center = Eigen::Vector3d(0.0, 0.0, 1.5);
    scene.primitives.push_back(wall);
    simscene::Primitive sphere;
    sphere.type = simscene::Primitive::Type::Sphere;
    // In front of the wall and off centre in x and y, so a flipped axis would put its points off
    // the surface.
    sphere.center = Eigen::Vector3d(0.1, -0.05, 0.8);
    sphere.radius = 0.15;
    scene.primitives.push_back(sphere);

    const int w = 160, h = 120;
    const double hfovDeg = 60.0, vfovDeg = 46.0;
    simscene::View view;
    view.scene = &scene;
    view.lens = simscene::IntrinsicsFromFov(w, h, hfovDeg, vfovDeg);
    // Column c maps to c / w in the field-of-view convention.
    view.lens.ppx = w / 2.0;
    view.lens.ppy = h / 2.0;
    simscene::RenderOptions options;
    options.threads = 1;
    const std::vector<std::uint16_t> millimetres = simscene::RenderDepth(view, options);

    RecFrameSet set;
    set.depth = DepthPart("SIM", w, h, millimetres);
    // Replaces the default angles of DepthPart; they must match the lens, or x and y would be
    // stretched.
    set.depth.info.SetAttribute("DEPTH_HORIZONTAL_FOV", hfovDeg * M_PI / 180.0);
    set.depth.info.SetAttribute("DEPTH_VERTICAL_FOV", vfovDeg * M_PI / 180.0);
    set.depth.info.SetAttribute("MAX_DEPTH", 1000); // millimetres to metres

    RecPointCloud cloud;
    ASSERT_TRUE(DepthFrameToPointCloud(cloud, set, 0.0f, 4.0f, false, false));
    // The wall fills the view and lies within the range, so no pixel may be lost.
    ASSERT_EQ(cloud.GetPointCount(), w * h);
    int onWall = 0, onSphere = 0;
    for (const RecPoint& p : cloud.points) {
        // x and y grow against the pixel axes; the scene's grow with them.
        const Eigen::Vector3d world(-p.x, -p.y, p.z);
        // The depth is in whole millimetres, hence a tolerance of one; the sphere gets two.
        const bool wallHit = std::fabs(world.z() - 1.5) < 0.001;
        const bool sphereHit = std::fabs((world - sphere.center).norm() - sphere.radius) < 0.002;
        EXPECT_TRUE(wallHit || sphereHit) << p.column << "," << p.row << ": " << world.transpose();
        onWall += wallHit;
        onSphere += sphereHit;
    }
    // The sphere covers roughly 2000 of the 19200 pixels, so both limits leave a wide margin.
    EXPECT_GT(onSphere, 500);
    EXPECT_GT(onWall, 10000);
}
