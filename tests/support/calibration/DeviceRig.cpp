/*
 * Builds a simulated desk of one camera facing the board, and the OpenCV camera that matches its
 * colour stream. Lenses are held as fields of view in degrees, so focal lengths in pixels are
 * converted on the way in and come back only when a stream size is chosen. Pass the same setup to
 * both functions, or the expected camera no longer describes the streamed picture.
 */
#include "tests/support/calibration/DeviceRig.h"

#include <cmath>

namespace calibrig {

simrs::LensDesc DeviceRigSetup::DefaultDeviceDepthLens()
{
    simrs::LensDesc lens;
    // Half the width over the focal length is the tangent of half the angle: atan(320 / 585) is
    // about 28.7 degrees, so the full field is about 57.4.
    lens.hfovDeg = 2.0 * std::atan(320.0 / 585.0) * 180.0 / M_PI;
    lens.vfovDeg = 2.0 * std::atan(240.0 / 585.0) * 180.0 / M_PI;
    lens.model = simscene::Distortion::None;
    return lens;
}

simrs::LensDesc DeviceRigSetup::DefaultDeviceColorLens()
{
    const CameraTruth truth;
    simrs::LensDesc lens;
    lens.hfovDeg = 2.0 * std::atan(640.0 / truth.K(0, 0)) * 180.0 / M_PI;
    lens.vfovDeg = 2.0 * std::atan(360.0 / truth.K(1, 1)) * 180.0 / M_PI;
    lens.model = simscene::Distortion::BrownConrady;
    for (int i = 0; i < 5; ++i)
        lens.coeffs[size_t(i)] = truth.D[i];
    return lens;
}

simrs::HardwareDescription BoardDesk(const DeviceRigSetup& setup, const BoardTexture& board, const Pose& pose)
{
    simrs::HardwareDescription hw;
    simrs::CameraDesc camera = simrs::DefaultCamera(simrs::kModelR200, setup.serial);
    camera.depthLens = setup.depthLens;
    camera.colorLens = setup.colorLens;
    camera.colorFromDepth = setup.colorFromDepth;
    hw.cameras.push_back(camera);
    hw.scene = BoardScene(board, pose);
    // BoardScene puts nothing but the board in the scene, so the first primitive is the board's
    // plane.
    simscene::Texture& texture = hw.scene.primitives.front().texture;
    texture.colorA = Eigen::Vector3d(0.95, 0.95, 0.95);
    texture.colorB = Eigen::Vector3d(0.05, 0.05, 0.05);
    texture.cellSize = board.squareLength;
    hw.path = simscene::CameraPath::Fixed(simscene::Pose());
    hw.noiseSigmaMm = 0.0;
    return hw;
}

CameraTruth DeviceColorCamera(const DeviceRigSetup& setup, int width, int height)
{
    const simscene::Intrinsics lens = setup.colorLens.At(width, height);
    CameraTruth camera;
    camera.size = cv::Size(width, height);
    camera.K = cv::Matx33d(lens.fx, 0.0, lens.ppx, 0.0, lens.fy, lens.ppy, 0.0, 0.0, 1.0);
    for (int i = 0; i < 5; ++i)
        camera.D[i] = lens.coeffs[size_t(i)];
    return camera;
}

} // namespace calibrig
