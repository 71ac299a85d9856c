// The colour a point cloud of the stand-in R200 gives each point is the
// colour its colour camera shows at that point, once the sensor's colour
// calibration is stored.

#include "tests/Sources/Calibration/Sensor/StandInCapture.h"
#include "tests/support/calibration/DeviceRig.h"
#include "tests/support/calibration/RecordingRig.h"

#include "Sources/Device/DeviceConfig.h"
#include "Sources/Device/RealSense/Scene/LensModel.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "recorder/PointConversion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calibrig;

namespace {

simrs::CameraDesc CalibratedCamera(const std::string& serial)
{
    const DeviceRigSetup setup;
    simrs::CameraDesc camera = simrs::DefaultCamera(simrs::kModelR200, QString::fromStdString(serial));
    camera.depthLens = setup.depthLens;
    camera.colorLens = setup.colorLens;
    camera.colorFromDepth = setup.colorFromDepth;
    return camera;
}

// Where the stand-in's colour camera shows a point of the cloud's space.
Eigen::Vector2d ShownAt(const simrs::CameraDesc& camera, const simscene::Intrinsics& lens, double maxDepth,
                        const Eigen::Vector3d& cloudPoint)
{
    const Eigen::Vector3d metres = FovPointFromCamera(cloudPoint) * (maxDepth / 1000.0);
    const Eigen::Vector3d inColour = camera.colorFromDepth.rotation * metres + camera.colorFromDepth.translation;
    Eigen::Vector2d pixel(-1.0, -1.0);
    simscene::Project(lens, inColour, pixel);
    return pixel;
}

} // namespace

TEST(StandInRegistration, CloudPointsTakeTheColourTheColourCameraShowsThere)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    const std::string serial = "RIG-R200-CALIBRATED";
    const simrs::CameraDesc camera = CalibratedCamera(serial);
    simrs::HardwareDescription desk;
    desk.cameras.push_back(camera);
    desk.scene = SphereScene(standin::TargetSpheres());
    desk.path = simscene::CameraPath::Fixed(simscene::Pose());
    desk.noiseSigmaMm = 0.0;
    RecVideo video;
    ASSERT_TRUE(standin::CaptureFrameSet(desk, video));
    const RecFrameSet& frames = *video.GetFrameSet(0, 0);
    double maxDepth = 0.0;
    ASSERT_TRUE(frames.depth.info.GetAttribute("MAX_DEPTH", &maxDepth));
    const int cw = GetResolutionX(frames.color.info), ch = GetResolutionY(frames.color.info);
    ASSERT_EQ(frames.color.bytes.size(), size_t(cw) * size_t(ch) * 3);
    standin::StoreColourCalibration(frames.depth.info.Identifier(), camera, cw, ch, maxDepth);
    const DeviceConfig* config = GetDeviceConfig(frames.depth.info.Identifier().c_str());
    ASSERT_TRUE(config && config->hasTransform);
    const simscene::Intrinsics lens = camera.colorLens.At(cw, ch);

    // The front of each sphere lands, to a small part of a pixel, where the
    // colour camera shows it, and the camera shows the sphere's colour there.
    for (const ColoredSphere& sphere : standin::TargetSpheres()) {
        const Eigen::Vector3d front =
            FovPointFromCamera(sphere.center - Eigen::Vector3d(0.0, 0.0, standin::kTargetRadius)) * (1000.0 / maxDepth);
        const DeviceConfig::Point2 uv =
            config->ProjectPoint(float(front.x()), float(front.y()), float(front.z()));
        const Eigen::Vector2d shown = ShownAt(camera, lens, maxDepth, front);
        EXPECT_NEAR(uv.u, shown.x(), 0.01);
        EXPECT_NEAR(uv.v, shown.y(), 0.01);
        const size_t at = (size_t(std::lround(shown.y())) * size_t(cw) + size_t(std::lround(shown.x()))) * 3;
        EXPECT_EQ(frames.color.bytes[at], std::lround(sphere.color.x() * 255.0));
        EXPECT_EQ(frames.color.bytes[at + 1], std::lround(sphere.color.y() * 255.0));
        EXPECT_EQ(frames.color.bytes[at + 2], std::lround(sphere.color.z() * 255.0));
    }

    // Every point of the cloud takes the colour of the pixel whose centre is
    // nearest to where its point is shown; points halfway between two pixel
    // centres may take either.
    RecPointCloud cloud;
    cloud.Init();
    ASSERT_TRUE(DepthFrameToPointCloud(cloud, frames, 0.0f, 1.0f, true, true));
    int compared = 0, wrong = 0;
    for (int i = 0; i < cloud.GetPointCount(); ++i) {
        const RecPoint& p = cloud.GetPoint(i);
        const Eigen::Vector2d shown = ShownAt(camera, lens, maxDepth, Eigen::Vector3d(p.x, p.y, p.z));
        const double fu = shown.x() - std::floor(shown.x()), fv = shown.y() - std::floor(shown.y());
        if (std::abs(fu - 0.5) < 0.02 || std::abs(fv - 0.5) < 0.02)
            continue;
        const long u = std::lround(shown.x()), v = std::lround(shown.y());
        if (u < 0 || u >= cw || v < 0 || v >= ch)
            continue;
        const size_t at = (size_t(v) * size_t(cw) + size_t(u)) * 3;
        ++compared;
        if (p.r != frames.color.bytes[at] || p.g != frames.color.bytes[at + 1] || p.b != frames.color.bytes[at + 2])
            ++wrong;
    }
    EXPECT_GT(compared, 10000);
    EXPECT_EQ(wrong, 0) << "of " << compared;
}
