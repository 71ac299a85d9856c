// The four-sphere target before the stand-in R200, its colour calibration
// stored: the sphere centres found in a frame of its live stream lie where
// the scene put them.

#include "tests/Sources/Calibration/Sensor/SensorTestSupport.h"
#include "tests/Sources/Calibration/Sensor/StandInCapture.h"
#include "tests/support/calibration/DeviceRig.h"

#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "recorder/CalibrationDeviceEntry.h"
#include "recorder/PointConversion.h"

#include <gtest/gtest.h>

using namespace calibrig;
using namespace sensortest;

// Takes one captured frame set through colour calibration, point cloud conversion and the sphere
// search, then compares the four centres with the scene in metres. The order matters: the
// calibration is stored under the frame's own device identifier before the cloud is built, because
// the cloud takes its colours through it. The search then works on that coloured cloud.
TEST(StandInSpheres, FourSphereCentresLieWhereTheSceneHasThem)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    const std::vector<ColoredSphere> spheres = standin::TargetSpheres();
    const DeviceRigSetup setup;
    simrs::HardwareDescription desk;
    simrs::CameraDesc camera = simrs::DefaultCamera(simrs::kModelR200, setup.serial);
    camera.depthLens = setup.depthLens;
    camera.colorLens = setup.colorLens;
    camera.colorFromDepth = setup.colorFromDepth;
    desk.cameras.push_back(camera);
    desk.scene = SphereScene(spheres);
    // The camera stays at the default pose, so scene coordinates serve as depth camera coordinates
    // and the centres can be compared without a further transform.
    desk.path = simscene::CameraPath::Fixed(simscene::Pose());
    desk.noiseSigmaMm = 0.0;

    RecVideo video;
    ASSERT_TRUE(standin::CaptureFrameSet(desk, video));
    CalibrationDeviceEntry entry(video.GetDeviceInfo(0), 0);
    entry.frames = video.GetFrameSet(0, 0);
    double maxDepth = 0.0;
    ASSERT_TRUE(entry.frames->depth.info.GetAttribute("MAX_DEPTH", &maxDepth));
    standin::StoreColourCalibration(entry.frames->depth.info.Identifier(), camera,
                                    GetResolutionX(entry.frames->color.info),
                                    GetResolutionY(entry.frames->color.info), maxDepth);
    entry.pointCloud.Init();
    ASSERT_TRUE(DepthFrameToPointCloud(entry.pointCloud, *entry.frames, 0.0f, 1.0f, true, true));
    EXPECT_NEAR(entry.HorizontalFov(), HorizontalFov(setup.depthLens.At(628, 468)), 1e-5);

    SensorCalibration calibration;
    ASSERT_TRUE(calibration.AddSphereSet(entry));
    const SphereSet& set = calibration.GetSphereSet(0);
    ASSERT_EQ(set.points.size(), 4u);
    // Index k pairs a found centre with the target list, so a centre reported in another order
    // fails as surely as a misplaced one.
    for (size_t k = 0; k < 4; ++k) {
        // Cloud units are MAX_DEPTH millimetres with x and y negated. With 10000, a cloud point
        // (0.016, 0.009, 0.075) becomes (-0.16, -0.09, 0.75) metres, the red sphere's centre.
        const Eigen::Vector3d found =
            FovPointFromCamera(Eigen::Vector3d(set.points[k].x, set.points[k].y, set.points[k].z)) * maxDepth /
            1000.0;
        EXPECT_LT((found - spheres[k].center).norm(), 0.001)
            << k << ": " << found.transpose() << " vs " << spheres[k].center.transpose();
    }
}
