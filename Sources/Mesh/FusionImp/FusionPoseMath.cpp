/*
 * Provides the rotation and pose arithmetic of a tracker as functions without shared state.
 * Matrices are brought back to rotations by singular value decomposition, and angles come from the
 * trace, clamped before acos. MotionMetric measures its turn through RotationToVector, and
 * IncrementRotation takes its angles in the order in which ConstrainedIncrement returns them.
 */
#include "Sources/Mesh/FusionImp/FusionPoseMath.h"

#include <Eigen/Eigenvalues>
#include <Eigen/Geometry>
#include <Eigen/LU>
#include <Eigen/SVD>

#include <algorithm>
#include <cmath>

namespace fusionpose {

Mat3 NearestRotation(const Mat3& m)
{
    Eigen::JacobiSVD<Eigen::Matrix3d> svd(Eigen::Matrix3d(m), Eigen::ComputeFullU | Eigen::ComputeFullV);
    Eigen::Matrix3d u = svd.matrixU();
    const Eigen::Matrix3d v = svd.matrixV();
    // The product of the two factors can be a reflection. Eigen sorts singular values in
    // decreasing order, so flipping the last column gives up the direction that matters least to
    // m.
    if ((u * v.transpose()).determinant() < 0)
        u.col(2) = -u.col(2);
    return u * v.transpose();
}

Vec3 RotationToVector(const Mat3& m)
{
    Eigen::JacobiSVD<Eigen::Matrix3d> svd(Eigen::Matrix3d(m), Eigen::ComputeFullU | Eigen::ComputeFullV);
    const Eigen::Matrix3d r = svd.matrixU() * svd.matrixV().transpose();
    // These differences are 2 sin(theta) times the axis, so s is sin(theta) and c is cos(theta).
    // Without the clamp, rounding could push c just past 1 and acos would return NaN.
    double rx = r(2, 1) - r(1, 2), ry = r(0, 2) - r(2, 0), rz = r(1, 0) - r(0, 1);
    const double s = std::sqrt((rx * rx + ry * ry + rz * rz) * 0.25);
    const double c = std::clamp((r.trace() - 1) * 0.5, -1.0, 1.0);
    const double theta = std::acos(c);
    // With a sine near 0 the differences no longer give an axis. A positive cosine means no turn;
    // otherwise the angle is near pi and the diagonal, 2 a² - 1 for each axis component a, gives
    // the magnitudes. A half turn about z has the diagonal (-1, -1, 1) and yields (0, 0, pi).
    if (s < 1e-5) {
        if (c > 0)
            return Vec3::Zero();
        rx = std::sqrt(std::max(0.0, (r(0, 0) + 1) * 0.5));
        ry = std::sqrt(std::max(0.0, (r(1, 1) + 1) * 0.5)) * (r(0, 1) < 0 ? -1.0 : 1.0);
        rz = std::sqrt(std::max(0.0, (r(2, 2) + 1) * 0.5)) * (r(0, 2) < 0 ? -1.0 : 1.0);
        // When x is the smallest component, the signs taken from its products are unreliable, so
        // r(1, 2), which is 2 ry rz, settles the sign of rz relative to ry.
        if (std::fabs(rx) < std::fabs(ry) && std::fabs(rx) < std::fabs(rz) && ((r(1, 2) > 0) != (ry * rz > 0)))
            rz = -rz;
        return Vec3(rx, ry, rz) * (theta / std::sqrt(rx * rx + ry * ry + rz * rz));
    }
    return Vec3(rx, ry, rz) * (theta / (2 * s));
}

double SignedRelativeAngle(const Mat3& rprev, const Mat3& rcurr)
{
    const Eigen::Matrix3d d = rprev.transpose() * rcurr;
    const double c = std::clamp((d.trace() - 1) * 0.5, -1.0, 1.0);
    const double theta = std::acos(c);
    const Eigen::Matrix3d identity = Eigen::Matrix3d::Identity();
    // The Cayley form: s is the cross-product matrix of the axis times tan(theta / 2), from which
    // v takes the axis. It holds for turns below pi, where d + identity can be inverted. A quarter
    // turn about y gives s(0, 2) = 1 and the result +pi/2.
    const Eigen::Matrix3d s = (d - identity) * (d + identity).inverse();
    Vec3 v(-s(1, 2), s(0, 2), -s(0, 1));
    if (v.squaredNorm() > 0)
        v.normalize();
    return v.y() > 0 ? theta : -theta;
}

double MotionMetric(const Mat3& rprev, const Vec3& tprev, const Mat3& rcurr, const Vec3& tcurr)
{
    // Radians and metres are added as they are: a turn of 0.1 and a shift of 0.02 give 0.06.
    const Mat3 relative = Mat3(Eigen::Matrix3d(rcurr).inverse()) * rprev;
    return (RotationToVector(relative).norm() + (tcurr - tprev).norm()) * 0.5;
}

Mat3 IncrementRotation(double alpha, double beta, double gamma)
{
    const Eigen::Matrix3d r = (Eigen::AngleAxisd(gamma, Eigen::Vector3d::UnitZ()) *
                               Eigen::AngleAxisd(beta, Eigen::Vector3d::UnitY()) *
                               Eigen::AngleAxisd(alpha, Eigen::Vector3d::UnitX()))
                                  .toRotationMatrix();
    return r;
}

Vec6 ConstrainedIncrement(const Mat6& a, const Vec6& b)
{
    // Rotations (radians) and translations (metres) differ in scale; unit
    // diagonals make the eigenvalues comparable.
    Vec6 scale;
    // An unknown with no positive diagonal gets scale 0 and so an increment of 0, instead of a
    // division by zero.
    for (int i = 0; i < 6; ++i)
        scale[i] = a(i, i) > 0 ? 1.0 / std::sqrt(a(i, i)) : 0.0;
    const Mat6 scaled = scale.asDiagonal() * a * scale.asDiagonal();
    const Eigen::SelfAdjointEigenSolver<Mat6> eigen(scaled);
    const Vec6 values = eigen.eigenvalues();
    const Mat6 vectors = eigen.eigenvectors();
    const double strongest = values.maxCoeff();
    const Vec6 rhs = vectors.transpose() * scale.asDiagonal() * b;
    Vec6 y = Vec6::Zero();
    // If the strongest eigenvalue is 3, directions at 0.003 or below keep y = 0 and do not move.
    // An all-zero system returns a zero increment. The final multiplication by scale takes the
    // result back to the original units.
    for (int i = 0; i < 6; ++i)
        if (strongest > 0 && values[i] > kWeakDirectionRatio * strongest)
            y[i] = rhs[i] / values[i];
    return scale.asDiagonal() * (vectors * y);
}

} // namespace fusionpose
