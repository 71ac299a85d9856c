#pragma once

// One simulated R200 in front of a flat wall 1.5 m away, without noise,
// with the R200 chosen as the current Intel model.
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"

namespace rendertest {

inline simrs::HardwareDescription R200FacingAWall(const Eigen::Vector3d& wallColour)
{
    SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) { p.CurrentModel = "R200"; });
    simrs::HardwareDescription hw = simrs::BuiltInHardware();
    hw.cameras = {simrs::DefaultCamera(simrs::kModelR200, "R1")};
    hw.noiseSigmaMm = 0.0;
    simscene::Primitive wall;
    wall.center = Eigen::Vector3d(0.0, 0.0, 1.5);
    wall.texture.colorA = wallColour;
    hw.scene.primitives = {wall};
    return hw;
}

} // namespace rendertest
