#pragma once

// One frame set of the stand-in R200's live stream, and the colour
// calibration a calibrated sensor would hold for it.

#include "tests/support/calibration/DepthRig.h"

#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "recorder/RecVideo.h"

#include <Eigen/Geometry>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace standin {

// The four-sphere target: its spheres have the radius the sphere search adds
// to the nearest depth, 0.005475 of the cloud's unit ("MAX_DEPTH", 10000
// millimetres). Red, yellow, blue, green, in the depth camera's frame.
const double kTargetRadius = 0.05475;

inline std::vector<calibrig::ColoredSphere> TargetSpheres()
{
    return {
        {Eigen::Vector3d(-0.16, -0.09, 0.75), kTargetRadius, Eigen::Vector3d(1, 0, 0)},
        {Eigen::Vector3d(0.15, -0.08, 0.80), kTargetRadius, Eigen::Vector3d(1, 1, 0)},
        {Eigen::Vector3d(-0.14, 0.11, 0.85), kTargetRadius, Eigen::Vector3d(0, 0, 1)},
        {Eigen::Vector3d(0.16, 0.10, 0.90), kTargetRadius, Eigen::Vector3d(0, 1, 0)},
    };
}

inline bool WaitFor(const std::function<bool()>& done, int seconds = 180)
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

// The first frame set the device delivers after two fresh depth and colour
// frames, kept in `video` (timeline 0, frame set 0). The built-in hardware
// is back in place on return.
inline bool CaptureFrameSet(const simrs::HardwareDescription& desk, RecVideo& video)
{
    SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) { p.CurrentModel = "R200"; });
    simrs::SimulatedHardware::Instance().Install(desk);
    bool ok = false;
    {
        devicecreator::IntelManager manager;
        std::shared_ptr<IRecDevice> device = manager.Count() == 1 ? manager.GetDevice(0) : nullptr;
        if (device) {
            FrameCounter depthFrames, colourFrames;
            device->GetDepthFrame()->AddListener(&depthFrames);
            device->GetColorFrame()->AddListener(&colourFrames);
            if (device->Open(true, true, 3)) {
                const int depthBefore = depthFrames.count, colourBefore = colourFrames.count;
                ok = WaitFor([&] {
                    return depthFrames.count >= depthBefore + 2 && colourFrames.count >= colourBefore + 2;
                });
                video.SetDevices({device.get()});
                ok = ok && video.AddFrameFromDevice(*device, 0);
                device->Close();
            }
            device->GetDepthFrame()->RemoveListener(&depthFrames);
            device->GetColorFrame()->RemoveListener(&colourFrames);
        }
    }
    simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
    return ok;
}

// What the colour calibration stores for the camera: the colour lens at the
// colour stream's size and the transform from the point cloud's space
// (x and y negated, in units of "MAX_DEPTH" millimetres) into the colour
// camera's. Only the direction of a projected point counts, so the cloud's
// unit scales the translation alone.
inline void StoreColourCalibration(const std::string& serial, const simrs::CameraDesc& camera, int colourWidth,
                                   int colourHeight, double maxDepth)
{
    const simscene::Intrinsics lens = camera.colorLens.At(colourWidth, colourHeight);
    const char* id = serial.c_str();
    SetDeviceConfigDouble(id, "fx", lens.fx);
    SetDeviceConfigDouble(id, "fy", lens.fy);
    SetDeviceConfigDouble(id, "cx", lens.ppx);
    SetDeviceConfigDouble(id, "cy", lens.ppy);
    const char* const distortion[5] = {"k1", "k2", "p1", "p2", "k3"};
    for (int i = 0; i < 5; ++i)
        SetDeviceConfigDouble(id, distortion[i], lens.coeffs[size_t(i)]);
    const Eigen::Matrix3d flip = Eigen::Vector3d(-1.0, -1.0, 1.0).asDiagonal();
    const Eigen::AngleAxisd turn(Eigen::Matrix3d(camera.colorFromDepth.rotation * flip));
    const Eigen::Vector3d r = turn.axis() * turn.angle();
    const Eigen::Vector3d t = camera.colorFromDepth.translation * (1000.0 / maxDepth);
    const char* const keys[6] = {"r0", "r1", "r2", "t0", "t1", "t2"};
    for (int i = 0; i < 3; ++i) {
        SetDeviceConfigDouble(id, keys[i], r[i]);
        SetDeviceConfigDouble(id, keys[3 + i], t[i]);
    }
}

} // namespace standin
