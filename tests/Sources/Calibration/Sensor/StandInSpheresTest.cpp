// The four-sphere target before the stand-in R200: the sphere centres found
// in a frame of its live stream lie where the scene put them.

#include "tests/Sources/Calibration/Sensor/SensorTestSupport.h"
#include "tests/support/calibration/DeviceRig.h"

#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "recorder/CalibrationDeviceEntry.h"
#include "recorder/PointConversion.h"
#include "recorder/RecVideo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace calibrig;
using namespace sensortest;

namespace {

bool WaitFor(const std::function<bool()>& done, int seconds = 180)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct FrameCounter : RecFrame::INewDataListener
{
    void OnNewData(RecFrame*) override { ++count; }
    std::atomic<int> count{0};
};

} // namespace

TEST(StandInSpheres, FourSphereCentresLieWhereTheSceneHasThem)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    // The target's spheres have the radius the search adds to the nearest
    // depth: 0.005475 of the cloud's unit, which is "MAX_DEPTH" (10000)
    // millimetres. Red, yellow, blue, green, in the depth camera's frame.
    const double radius = 0.05475;
    const std::vector<ColoredSphere> spheres = {
        {Eigen::Vector3d(-0.16, -0.09, 0.75), radius, Eigen::Vector3d(1, 0, 0)},
        {Eigen::Vector3d(0.15, -0.08, 0.80), radius, Eigen::Vector3d(1, 1, 0)},
        {Eigen::Vector3d(-0.14, 0.11, 0.85), radius, Eigen::Vector3d(0, 0, 1)},
        {Eigen::Vector3d(0.16, 0.10, 0.90), radius, Eigen::Vector3d(0, 1, 0)},
    };
    const DeviceRigSetup setup;
    simrs::HardwareDescription desk;
    simrs::CameraDesc camera = simrs::DefaultCamera(simrs::kModelR200, setup.serial);
    camera.depthLens = setup.depthLens;
    camera.colorLens = setup.colorLens;
    camera.colorFromDepth = setup.colorFromDepth;
    desk.cameras.push_back(camera);
    desk.scene = SphereScene(spheres);
    desk.path = simscene::CameraPath::Fixed(simscene::Pose());
    desk.noiseSigmaMm = 0.0;

    SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) { p.CurrentModel = "R200"; });
    simrs::SimulatedHardware::Instance().Install(desk);
    {
        devicecreator::IntelManager manager;
        ASSERT_EQ(manager.Count(), 1);
        std::shared_ptr<IRecDevice> device = manager.GetDevice(0);
        ASSERT_TRUE(device);
        FrameCounter depthFrames, colourFrames;
        device->GetDepthFrame()->AddListener(&depthFrames);
        device->GetColorFrame()->AddListener(&colourFrames);
        ASSERT_TRUE(device->Open(true, true, 3));
        const int depthBefore = depthFrames.count, colourBefore = colourFrames.count;
        ASSERT_TRUE(
            WaitFor([&] { return depthFrames.count >= depthBefore + 2 && colourFrames.count >= colourBefore + 2; }));
        RecVideo video;
        video.SetDevices({device.get()});
        ASSERT_TRUE(video.AddFrameFromDevice(*device, 0));
        device->Close();
        device->GetDepthFrame()->RemoveListener(&depthFrames);
        device->GetColorFrame()->RemoveListener(&colourFrames);

        CalibrationDeviceEntry entry(video.GetDeviceInfo(0), 0);
        entry.frames = video.GetFrameSet(0, 0);
        entry.pointCloud.Init();
        ASSERT_TRUE(DepthFrameToPointCloud(entry.pointCloud, *entry.frames, 0.0f, 1.0f, true, true));
        double maxDepth = 0.0;
        ASSERT_TRUE(entry.frames->depth.info.GetAttribute("MAX_DEPTH", &maxDepth));
        EXPECT_NEAR(entry.HorizontalFov(), HorizontalFov(setup.depthLens.At(628, 468)), 1e-5);

        SensorCalibration calibration;
        ASSERT_TRUE(calibration.AddSphereSet(entry));
        const SphereSet& set = calibration.GetSphereSet(0);
        ASSERT_EQ(set.points.size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            const Eigen::Vector3d found =
                FovPointFromCamera(Eigen::Vector3d(set.points[k].x, set.points[k].y, set.points[k].z)) * maxDepth /
                1000.0;
            // The centre is the middle of the visible cap's box, which sits a
            // little toward the axis for spheres off it, and a radius behind
            // the nearest point of the exact colour, which the stand-in's
            // colour registration leaves a few millimetres behind the front
            // of the spheres left of the axis: 2.4 to 4.2 mm in all.
            EXPECT_LT((found - spheres[k].center).norm(), 0.005)
                << k << ": " << found.transpose() << " vs " << spheres[k].center.transpose();
        }
    }
    simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
}
