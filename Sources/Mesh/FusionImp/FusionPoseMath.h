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

// Rz(gamma) Ry(beta) Rx(alpha), right-handed.
Mat3 IncrementRotation(double alpha, double beta, double gamma);

} // namespace fusionpose
