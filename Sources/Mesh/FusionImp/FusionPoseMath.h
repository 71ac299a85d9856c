#pragma once

// Pose arithmetic of the fusion tracker, in double precision on the host.
#include <Eigen/Core>

namespace fusionpose {

using Mat3 = Eigen::Matrix<double, 3, 3, Eigen::RowMajor>;
using Vec3 = Eigen::Vector3d;

// The proper rotation nearest to m (from its singular value decomposition,
// determinant +1).
Mat3 NearestRotation(const Mat3& m);

// Axis times angle (radians) of the rotation nearest to m.
Vec3 RotationToVector(const Mat3& m);

// The angle between two poses' rotations, signed by the y component of the
// relative rotation's axis (no y component or no rotation count negative).
double SignedRelativeAngle(const Mat3& rprev, const Mat3& rcurr);

// (|rotation vector of Rcurr^-1 Rprev| + |tcurr - tprev|) / 2.
double MotionMetric(const Mat3& rprev, const Vec3& tprev, const Mat3& rcurr, const Vec3& tcurr);

using Mat6 = Eigen::Matrix<double, 6, 6>;
using Vec6 = Eigen::Matrix<double, 6, 1>;

// Below this fraction of the strongest (after scaling each unknown to unit
// diagonal) a direction of the ICP system counts as unconstrained.
constexpr double kWeakDirectionRatio = 1e-3;

// The increment (alpha, beta, gamma, tx, ty, tz) of one ICP step, solving
// A x = b only along the directions A constrains. A coarse pyramid level can
// lose the one structure that holds a turn (a narrow object shrinks below
// the normal window), and there the full solve moves tens of degrees on a
// residual of a few millimetres; leaving such directions alone hands them to
// the finer levels, which see that structure. The finest level keeps the full
// solve: nothing below it would take up what it leaves.
Vec6 ConstrainedIncrement(const Mat6& a, const Vec6& b);

// Rz(gamma) Ry(beta) Rx(alpha), right-handed.
Mat3 IncrementRotation(double alpha, double beta, double gamma);

} // namespace fusionpose
