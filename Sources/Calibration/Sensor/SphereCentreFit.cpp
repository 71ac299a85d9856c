#include "Sources/Calibration/Sensor/SphereCentreFit.h"

#include <Eigen/Dense>

#include <cmath>

namespace sensorcal {

namespace {

constexpr int kIterations = 20;
constexpr double kOutlierShare = 0.5; // of the radius
constexpr std::size_t kFewestPoints = 8;
constexpr double kLeastSpread = 1e-6; // smallest over largest eigenvalue

} // namespace

bool FitSphereCentre(const std::vector<calib::Vec3>& points, float radius, calib::Vec3& centre)
{
    const double r = radius;
    std::vector<Eigen::Vector3d> used;
    const Eigen::Vector3d start(centre.x, centre.y, centre.z);
    for (const calib::Vec3& p : points) {
        const Eigen::Vector3d q(p.x, p.y, p.z);
        if (std::fabs((q - start).norm() - r) <= kOutlierShare * r)
            used.push_back(q);
    }
    if (used.size() < kFewestPoints)
        return false;
    Eigen::Vector3d c = start;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        Eigen::Matrix3d JtJ = Eigen::Matrix3d::Zero();
        Eigen::Vector3d Jtr = Eigen::Vector3d::Zero();
        for (const Eigen::Vector3d& q : used) {
            const Eigen::Vector3d d = c - q;
            const double length = d.norm();
            if (length <= 0.0)
                continue;
            const Eigen::Vector3d j = d / length;
            JtJ += j * j.transpose();
            Jtr += j * (length - r);
        }
        // Points of a cap span all three directions; a flat or single-line set
        // leaves the normal equations (near) singular, and the estimate stands.
        const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> spread(JtJ, Eigen::EigenvaluesOnly);
        const Eigen::Vector3d eigen = spread.eigenvalues();
        if (spread.info() != Eigen::Success || !(eigen(0) > kLeastSpread * eigen(2)))
            return false;
        const Eigen::Vector3d step = JtJ.ldlt().solve(-Jtr);
        if (!step.allFinite())
            return false;
        c += step;
        // A centre a radius away from the estimate fits something else.
        if ((c - start).norm() > r)
            return false;
        if (step.norm() < 1e-9 * r)
            break;
    }
    centre = calib::Vec3{float(c.x()), float(c.y()), float(c.z())};
    return true;
}

} // namespace sensorcal
