#pragma once

// The rig's board before a whole simulated Intel camera: a desk of one R200
// whose depth lens is a centred pinhole (so the field-of-view conversion is
// exact), whose colour lens carries the rig's distortion and whose colour
// camera sits beside the depth camera with a rotation. The board stands at a
// board-to-depth-camera pose; the camera does not move. Opening the desk's
// camera through the program's device layer then streams the truth.

#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"
#include "tests/support/calibration/CalibrationRig.h"
#include "tests/support/calibration/DepthRig.h"

#include <QString>

namespace calibrig {

struct DeviceRigSetup
{
    QString serial = QStringLiteral("RIG-R200");
    // Depth: square pixels of 585 px at 640 x 480, no distortion.
    simrs::LensDesc depthLens = DefaultDeviceDepthLens();
    // Colour: the rig camera's focal lengths at 1280 x 720 and its
    // distortion (k1, k2, p1, p2, k3), principal point in the middle.
    simrs::LensDesc colorLens = DefaultDeviceColorLens();
    simscene::Extrinsic colorFromDepth = DepthTruth::DefaultExtrinsic();

    static simrs::LensDesc DefaultDeviceDepthLens();
    static simrs::LensDesc DefaultDeviceColorLens();
};

// The board at the pose, squares drawn by the stand-in's checker texture
// (its cells are not aligned with the printed board's squares: use it for
// geometry, not for corner positions).
simrs::HardwareDescription BoardDesk(const DeviceRigSetup& setup, const BoardTexture& board, const Pose& pose);

// The colour lens at a stream size as an OpenCV camera (K and D).
CameraTruth DeviceColorCamera(const DeviceRigSetup& setup, int width, int height);

} // namespace calibrig
