#pragma once

// The fusion test scene: a table plane, a sphere resting on it and an
// off-centre box (a sphere alone would hide the turn), the camera paths
// around it, its exact signed distance, and the frames the simulated depth
// camera renders on those paths.
#include "Sources/Device/RealSense/Scene/SceneRenderer.h"

#include <Eigen/Geometry>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace fusionscene {

// World frame of the scene: x right, y down, z forward, metres; the
// objects stand around the origin.
constexpr double kTableY = 0.1;
const Eigen::Vector3d kSphereCentre{0.0, 0.02, 0.0};
constexpr double kSphereRadius = 0.08;
const Eigen::Vector3d kBoxCentre{0.17, 0.0, 0.05};
const Eigen::Vector3d kBoxHalf{0.04, 0.1, 0.035}; // taller than the sphere: never hidden

inline simscene::Scene Scene()
{
    simscene::Scene scene;
    simscene::Primitive table;
    table.type = simscene::Primitive::Type::Plane;
    table.center = {0, kTableY, 0};
    table.normal = {0, -1, 0};
    simscene::Primitive sphere;
    sphere.type = simscene::Primitive::Type::Sphere;
    sphere.center = kSphereCentre;
    sphere.radius = kSphereRadius;
    simscene::Primitive box;
    box.type = simscene::Primitive::Type::Box;
    box.center = kBoxCentre;
    box.halfExtents = kBoxHalf;
    scene.primitives = {table, sphere, box};
    return scene;
}

// Signed distance to the union of the three (positive in the air).
inline double SignedDistance(const Eigen::Vector3d& p)
{
    const double table = kTableY - p.y();
    const double sphere = (p - kSphereCentre).norm() - kSphereRadius;
    const Eigen::Vector3d q = (p - kBoxCentre).cwiseAbs() - kBoxHalf;
    const double box = q.cwiseMax(0.0).norm() + std::min(q.maxCoeff(), 0.0);
    return std::min({table, sphere, box});
}

inline simscene::Intrinsics Lens(int width)
{
    simscene::Intrinsics lens;
    lens.width = width;
    lens.height = width * 3 / 4;
    lens.fx = lens.fy = width == 640 ? 525.0 : 262.5;
    lens.ppx = (lens.width - 1) * 0.5;
    lens.ppy = (lens.height - 1) * 0.5;
    return lens;
}

// Looking at the origin from `radius` metres, turned `yawDeg` about the
// vertical axis and tilted down by `tiltDeg`.
inline simscene::Pose LookingAtCentre(double yawDeg, double radius, double tiltDeg = 25.0)
{
    simscene::Pose pose;
    pose.rotation = (Eigen::AngleAxisd(yawDeg * M_PI / 180, Eigen::Vector3d::UnitY()) *
                     Eigen::AngleAxisd(-tiltDeg * M_PI / 180, Eigen::Vector3d::UnitX()))
                        .toRotationMatrix();
    pose.position = -(pose.rotation * Eigen::Vector3d(0, 0, radius));
    return pose;
}

// A scan at 30 frames per second moves at most 2 cm and 2 degrees between
// frames (hand-held or on a turntable); the paths here keep within that.
constexpr double kScanStepMetres = 0.02;
constexpr double kScanStepDeg = 2.0;

// The orbit's step: at 0.7 m a 1.5 degree turn moves the camera 1.8 cm, so
// 241 frames close the full turn.
constexpr double kOrbitStepDeg = 1.5;
constexpr int kFullTurnFrames = 241;

// An orbit at 0.7 m: `frames` poses `stepDeg` apart.
inline std::vector<simscene::Pose> Orbit(int frames = kFullTurnFrames, double stepDeg = kOrbitStepDeg)
{
    std::vector<simscene::Pose> poses;
    for (int i = 0; i < frames; ++i)
        poses.push_back(LookingAtCentre(i * stepDeg, 0.7));
    return poses;
}

// A hand-held sweep: a slow arc with seeded shake of a few millimetres and
// a fraction of a degree.
inline std::vector<simscene::Pose> HandHeld(int frames = 60, std::uint32_t seed = 7)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> shake(0.0, 1.0);
    std::vector<simscene::Pose> poses;
    for (int i = 0; i < frames; ++i) {
        simscene::Pose pose = LookingAtCentre(-20.0 + 0.8 * i, 0.65 + 0.05 * std::sin(i * 0.1), 25.0 + 5 * std::sin(i * 0.07));
        const Eigen::Vector3d axis(shake(random), shake(random), shake(random));
        pose.rotation = pose.rotation * Eigen::AngleAxisd(0.3 * M_PI / 180, axis.normalized()).toRotationMatrix();
        pose.position += 0.002 * Eigen::Vector3d(shake(random), shake(random), shake(random));
        poses.push_back(pose);
    }
    return poses;
}

inline std::vector<std::uint16_t> Depth(const simscene::Scene& scene, const simscene::Pose& pose, int width,
                                        double noiseMm = 0.0, std::int64_t frame = 0)
{
    simscene::View view;
    view.scene = &scene;
    view.frame = frame;
    view.pose = pose;
    view.lens = Lens(width);
    simscene::RenderOptions options;
    options.minDepth = 0.1;
    options.maxDepth = 3.0;
    options.noiseSigmaMm = noiseMm;
    options.seed = 11;
    return simscene::RenderDepth(view, options);
}

// A pose as the fusion keeps it (column-major 4×4) as a matrix.
inline Eigen::Matrix4d FromColumns(const std::array<float, 16>& m)
{
    Eigen::Matrix4d out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out(r, c) = m[size_t(4 * c + r)];
    return out;
}

// How far a fused mesh lies from the scene: each vertex's unsigned distance,
// sorted, and their mean; toScene maps the volume's frame into the scene's.
template <typename Vertex>
std::vector<double> SortedSceneDistances(const std::vector<Vertex>& vertices, const Eigen::Matrix4d& toScene,
                                         double& mean)
{
    std::vector<double> distances;
    distances.reserve(vertices.size());
    for (const Vertex& v : vertices)
        distances.push_back(std::fabs(SignedDistance((toScene * Eigen::Vector4d(v[0], v[1], v[2], 1)).head<3>())));
    mean = 0;
    for (double d : distances)
        mean += d;
    mean /= double(distances.size());
    std::sort(distances.begin(), distances.end());
    return distances;
}

} // namespace fusionscene
