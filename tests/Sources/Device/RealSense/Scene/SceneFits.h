/*
 * Turns a rendered depth picture back into camera points and fits a sphere to such points, so that
 * tests can measure a scene from its depth alone. Points are in metres in the camera's frame.
 */
#pragma once

#include "Sources/Device/RealSense/Scene/LensModel.h"

#include <Eigen/Dense>

#include <cstdint>
#include <vector>

namespace velmoratest {

// Camera points of every valid depth pixel, unprojected through `lens`.
inline std::vector<Eigen::Vector3d> Unproject(const std::vector<uint16_t>& depth, const simscene::Intrinsics& lens)
{
    // A depth of zero means no measurement and is left out, so the result has no fixed link to
    // pixel indexes.
    std::vector<Eigen::Vector3d> points;
    for (int r = 0; r < lens.height; ++r)
        for (int c = 0; c < lens.width; ++c)
            if (const uint16_t mm = depth[size_t(r) * lens.width + c])
                points.push_back(simscene::DeprojectPoint(lens, c, r, mm / 1000.0));
    return points;
}

// Least-squares sphere through the points: |p|^2 = 2 c.p + (r^2 - |c|^2).
inline void FitSphere(const std::vector<Eigen::Vector3d>& points, Eigen::Vector3d& center, double& radius)
{
    // Taking r^2 - |c|^2 as a fourth unknown makes the problem linear. It needs at least four
    // points that do not share a plane.
    Eigen::MatrixXd a(points.size(), 4);
    Eigen::VectorXd b(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        a.row(Eigen::Index(i)) << 2.0 * points[i].x(), 2.0 * points[i].y(), 2.0 * points[i].z(), 1.0;
        b(Eigen::Index(i)) = points[i].squaredNorm();
    }
    const Eigen::Vector4d x = a.colPivHouseholderQr().solve(b);
    center = x.head<3>();
    // The fourth unknown is r^2 - |c|^2, so |c|^2 is added back before the root.
    radius = std::sqrt(x(3) + center.squaredNorm());
}

} // namespace velmoratest
