#pragma once

// The depth side of the synthetic calibration rig: the stand-in camera's
// scene renderer photographs the rig's boards and four coloured spheres
// with a depth camera mounted beside the colour camera (an extrinsic with a
// rotation), optionally with an injected per-pixel quadratic depth error.
// The colour camera's frame is the world frame.

#include "Sources/Device/RealSense/Scene/SceneRenderer.h"
#include "tests/support/calibration/CalibrationRig.h"

#include <Eigen/Core>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace calibrig {

struct DepthTruth
{
    simscene::Intrinsics lens = DefaultDepthLens();
    // Depth camera to colour camera: p_colour = rotation * p_depth + translation.
    simscene::Extrinsic toColor = DefaultExtrinsic();
    // Injected error: depth z becomes z * (1 + quadratic * r^2), r the pixel's
    // distance from the principal point over fx. 0 = exact depth.
    double quadratic = 0.0;

    static simscene::Intrinsics DefaultDepthLens();
    static simscene::Extrinsic DefaultExtrinsic();
    // The depth camera's pose in the colour camera's frame.
    simscene::Pose DepthPose() const;
};

// The colour camera as the stand-in renderer sees it (Brown-Conrady lens).
simscene::Intrinsics ColorLens(const CameraTruth& camera);

// A scene holding the board (a bounded plane at the pose) and nothing else.
simscene::Scene BoardScene(const BoardTexture& board, const Pose& pose);

struct ColoredSphere
{
    Eigen::Vector3d center; // colour camera frame, metres
    double radius = 0.0;
    Eigen::Vector3d color;  // RGB 0..1
};
// Red, green, blue and yellow spheres of 4 cm radius, 0.5 to 0.7 m away,
// spread over the view.
std::vector<ColoredSphere> FourSpheres();
simscene::Scene SphereScene(const std::vector<ColoredSphere>& spheres);

// Z16 millimetres in the depth camera, with the truth's injected error.
std::vector<uint16_t> RenderDepth(const DepthTruth& truth, const simscene::Scene& scene,
                                  const simscene::RenderOptions& options = simscene::RenderOptions());
// BGRA in the colour camera.
std::vector<uint8_t> RenderColor(const CameraTruth& camera, const simscene::Scene& scene,
                                 const simscene::RenderOptions& options = simscene::RenderOptions());

// A ".vxv" recording of the board at the poses as the stand-in camera would
// write it: the header carries both lenses and the colour camera's
// placement (the extrinsic), each frame the rig's grey photograph as BGRA
// and the depth render; frame n is stamped n * 333,333 (30 fps in 100 ns).
bool WriteBoardRecording(const QString& path, const CameraTruth& camera, const DepthTruth& truth,
                         const BoardTexture& board, const std::vector<Pose>& poses, QString& error);
// The same for a sensor of the given serial (one rig of several sensors).
bool WriteBoardRecording(const QString& path, const QString& serial, const CameraTruth& camera,
                         const DepthTruth& truth, const BoardTexture& board, const std::vector<Pose>& poses,
                         QString& error);

} // namespace calibrig
