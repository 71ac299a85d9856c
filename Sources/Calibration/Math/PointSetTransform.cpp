/*
 * Fits a rigid transform between two lists of paired points and supplies the pieces for that kind
 * of fit: centroid, cross-covariance, a 4x4 symmetric eigen solver and quaternion-to-matrix
 * conversions. EstimatePointSetTransform runs the whole path itself, in double precision through
 * Eigen, and hands a unit quaternion to QuaternionToMatrix before it adds the translation.
 * Quaternions are ordered w, x, y, z and the 4x4 arrays are indexed 4 * row + column. The
 * functions share no state; results go into arrays the caller owns.
 */
#include "Sources/Calibration/Math/CalibrationMath.h"

#include <Eigen/Core>
#include <Eigen/Eigenvalues>

#include <cmath>

namespace calib {

Vec3 PointListCentroid(const BiVector<Vec3>& points)
{
    const int n = points.Count();
    // An empty list gives a default Vec3 and never reaches the divisions by n.
    if (n == 0)
        return Vec3{};
    if (n == 1)
        return points[0];
    Vec3 sum;
    for (const Vec3& p : points) {
        sum.x += p.x;
        sum.y += p.y;
        sum.z += p.z;
    }
    return Vec3{sum.x / n, sum.y / n, sum.z / n};
}

void PointListCrossCovariance(const BiVector<Vec3>& A, const BiVector<Vec3>& B, const Vec3& a, const Vec3& b,
                              float out[16])
{
    // All 16 cells are cleared because the sums below touch only the upper-left 3x3; row 3 and
    // column 3 stay zero, the corner included.
    for (int i = 0; i < 16; ++i)
        out[i] = 0.0f;
    // Points pair up by index, so the tail of the longer list has no partner and is not read.
    const int n = A.Count() < B.Count() ? A.Count() : B.Count();
    if (n == 0)
        return;
    for (int k = 0; k < n; ++k) {
        const float da[3] = {A[k].x - a.x, A[k].y - a.y, A[k].z - a.z};
        const float db[3] = {B[k].x - b.x, B[k].y - b.y, B[k].z - b.z};
        // Rows follow A's axes and columns follow B's, the transpose of the S built in
        // EstimatePointSetTransform.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out[4 * r + c] += da[r] * db[c];
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[4 * r + c] /= static_cast<float>(A.Count());
}

bool EstimatePointSetTransform(const BiVector<Vec3>& A, const BiVector<Vec3>& B, float out[16])
{
    // Identity goes in before the checks, so a caller that gets false still holds a usable matrix.
    // Lists of different length are refused because point k of A must correspond to point k of B.
    IdentityMatrix(out);
    const int n = B.Count();
    if (n == 0 || A.Count() != n)
        return false;
    Eigen::Vector3d ca = Eigen::Vector3d::Zero();
    Eigen::Vector3d cb = Eigen::Vector3d::Zero();
    for (int k = 0; k < n; ++k) {
        ca += Eigen::Vector3d(A[k].x, A[k].y, A[k].z);
        cb += Eigen::Vector3d(B[k].x, B[k].y, B[k].z);
    }
    ca /= n;
    cb /= n;
    // S(i, j) = sum of b_i a_j over centred pairs: Horn's matrix of S gives
    // the quaternion of the rotation taking B onto A.
    Eigen::Matrix3d S = Eigen::Matrix3d::Zero();
    for (int k = 0; k < n; ++k) {
        const Eigen::Vector3d da = Eigen::Vector3d(A[k].x, A[k].y, A[k].z) - ca;
        const Eigen::Vector3d db = Eigen::Vector3d(B[k].x, B[k].y, B[k].z) - cb;
        S += db * da.transpose();
    }
    // Dividing by n scales the eigenvalues of N but not its eigenvectors, so the rotation is the
    // same with or without it.
    S /= n;
    const double Sxx = S(0, 0), Sxy = S(0, 1), Sxz = S(0, 2);
    const double Syx = S(1, 0), Syy = S(1, 1), Syz = S(1, 2);
    const double Szx = S(2, 0), Szy = S(2, 1), Szz = S(2, 2);
    Eigen::Matrix4d N;
    // N is symmetric, and its unit eigenvector with the largest eigenvalue is the best rotation as
    // w, x, y, z. If A is only a shifted copy of B, S is symmetric, the rest of the first row
    // cancels to zero and the answer is (1, 0, 0, 0) up to sign: no rotation.
    N << Sxx + Syy + Szz, Syz - Szy, Szx - Sxz, Sxy - Syx,
         Syz - Szy, Sxx - Syy - Szz, Sxy + Syx, Szx + Sxz,
         Szx - Sxz, Sxy + Syx, -Sxx + Syy - Szz, Syz + Szy,
         Sxy - Syx, Szx + Sxz, Syz + Szy, -Sxx - Syy + Szz;
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix4d> solver(N);
    int largest = 0;
    for (int i = 1; i < 4; ++i) {
        if (solver.eigenvalues()[i] > solver.eigenvalues()[largest])
            largest = i;
    }
    // Eigen returns unit-length eigenvectors, which QuaternionToMatrix needs. Their sign is
    // arbitrary but harmless, as each matrix term multiplies two components and q and -q give the
    // same rotation.
    const Eigen::Vector4d q = solver.eigenvectors().col(largest);
    const float quaternion[4] = {static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2]),
                                 static_cast<float>(q[3])};
    QuaternionToMatrix(quaternion, out);
    // The translation is ca - R * cb, which puts B's centroid exactly on A's. With ca = (1, 0, 0),
    // cb = (0, 1, 0) and a quarter turn about z, R * cb is (-1, 0, 0) and the translation (2, 0,
    // 0).
    const Vec3 rotated = RotatePoint(out, Vec3{float(cb.x()), float(cb.y()), float(cb.z())});
    SetTranslation(out, Vec3{static_cast<float>(ca.x() - rotated.x), static_cast<float>(ca.y() - rotated.y),
                             static_cast<float>(ca.z() - rotated.z)});
    return true;
}

// Cyclic Jacobi iteration: each step rotates one pair of axes so that one off-diagonal element
// becomes zero, until all are. Only the diagonal and upper triangle of a are read, and the upper
// triangle is destroyed. Column i of v belongs to eigenvalues[i]; the values are not sorted.
void JacobiEigen4(float a[16], float eigenvalues[4], float v[16])
{
    float d[4];
    float b[4];
    float z[4] = {0, 0, 0, 0};
    IdentityMatrix(v);
    for (int i = 0; i < 4; ++i)
        b[i] = d[i] = a[5 * i];
    auto A = [a](int r, int c) -> float& { return a[4 * r + c]; };
    auto V = [v](int r, int c) -> float& { return v[4 * r + c]; };
    // With tau = s / (1 + c) this equals x = c * g - s * h and y = s * g + c * h, written as small
    // corrections to the old values to lose less to rounding.
    auto rotate = [](float& x, float& y, float s, float tau) {
        const float g = x;
        const float h = y;
        x = g - s * (h + g * tau);
        y = h + s * (g - h * tau);
    };
    for (int sweep = 1; sweep <= 50; ++sweep) {
        float sum = 0.0f;
        for (int p = 0; p < 3; ++p)
            for (int q = p + 1; q < 4; ++q)
                sum += std::fabs(A(p, q));
        if (sum == 0.0f) {
            for (int i = 0; i < 4; ++i)
                eigenvalues[i] = std::fabs(d[i]);
            return;
        }
        // The first three sweeps leave small elements alone and spend rotations on the large ones:
        // a sum of 1.6 gives a threshold of 0.02. From the fourth sweep on, any non-zero element
        // qualifies.
        const float threshold = sweep < 4 ? 0.2f * sum / 16.0f : 0.0f;
        for (int p = 0; p < 3; ++p) {
            for (int q = p + 1; q < 4; ++q) {
                const float g = 100.0f * std::fabs(A(p, q));
                // After four sweeps, an element so small that a hundred times its size changes
                // neither diagonal in float is set to zero outright. This lets the exact test sum
                // == 0 succeed.
                if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) && std::fabs(d[q]) + g == std::fabs(d[q])) {
                    A(p, q) = 0.0f;
                } else if (std::fabs(A(p, q)) > threshold) {
                    float h = d[q] - d[p];
                    float t;
                    // When the diagonal gap dwarfs the element, t is taken as the plain ratio,
                    // which avoids squaring a huge theta. Equal diagonals go to the other branch:
                    // with both 1 and an element of 0.5, theta is 0, t is 1 and the diagonals
                    // become 0.5 and 1.5.
                    if (std::fabs(h) + g == std::fabs(h)) {
                        t = A(p, q) / h;
                    } else {
                        const float theta = 0.5f * h / A(p, q);
                        // This is the smaller root of t * t + 2 * theta * t - 1 = 0, which keeps
                        // the rotation within 45 degrees.
                        t = 1.0f / (std::fabs(theta) + std::sqrt(1.0f + theta * theta));
                        if (theta < 0.0f)
                            t = -t;
                    }
                    const float c = 1.0f / std::sqrt(1.0f + t * t);
                    const float s = t * c;
                    const float tau = s / (1.0f + c);
                    h = t * A(p, q);
                    z[p] -= h;
                    z[q] += h;
                    d[p] -= h;
                    d[q] += h;
                    A(p, q) = 0.0f;
                    // Three loops are needed because only the upper triangle is kept: the index
                    // order changes as j passes p and then q.
                    for (int j = 0; j < p; ++j)
                        rotate(A(j, p), A(j, q), s, tau);
                    for (int j = p + 1; j < q; ++j)
                        rotate(A(p, j), A(j, q), s, tau);
                    for (int j = q + 1; j < 4; ++j)
                        rotate(A(p, j), A(q, j), s, tau);
                    for (int j = 0; j < 4; ++j)
                        rotate(V(j, p), V(j, q), s, tau);
                }
            }
        }
        // The diagonal is rebuilt from its value at the start of the sweep plus the summed changes
        // in z, so rounding from single rotations does not pile up in d.
        for (int i = 0; i < 4; ++i) {
            b[i] += z[i];
            d[i] = b[i];
            z[i] = 0.0f;
        }
    }
    // Reached when 50 sweeps did not clear the off-diagonals: eigenvalues get the current diagonal
    // and v is identity again, not eigenvectors.
    for (int i = 0; i < 4; ++i)
        eigenvalues[i] = d[i];
    IdentityMatrix(v);
}

// For a quaternion that is not of unit length the result is the rotation times its squared length:
// (2, 0, 0, 0) gives 4 on the diagonal. Only the nine rotation cells are written.
void QuaternionToRotation(const float q[4], float m[16])
{
    const float w = q[0], x = q[1], y = q[2], z = q[3];
    m[0] = w * w + x * x - y * y - z * z;
    m[1] = 2 * (x * y - w * z);
    m[2] = 2 * (w * y + x * z);
    m[4] = 2 * (x * y + w * z);
    m[5] = w * w - x * x + y * y - z * z;
    m[6] = 2 * (y * z - w * x);
    m[8] = 2 * (x * z - w * y);
    m[9] = 2 * (w * x + y * z);
    m[10] = w * w - x * x - y * y + z * z;
}

// Agrees with QuaternionToRotation for unit quaternions only; (2, 0, 0, 0) gives 1 on the diagonal
// here. The other seven cells of m keep what they held.
void QuaternionToMatrixBlock(const float q[4], float m[16])
{
    const float w = q[0], x = q[1], y = q[2], z = q[3];
    m[0] = 1 - 2 * (y * y + z * z);
    m[1] = 2 * (x * y - w * z);
    m[2] = 2 * (w * y + x * z);
    m[4] = 2 * (x * y + w * z);
    m[5] = 1 - 2 * (x * x + z * z);
    m[6] = 2 * (y * z - w * x);
    m[8] = 2 * (x * z - w * y);
    m[9] = 2 * (w * x + y * z);
    m[10] = 1 - 2 * (x * x + y * y);
}

void QuaternionToMatrix(const float q[4], float m[16])
{
    IdentityMatrix(m);
    QuaternionToMatrixBlock(q, m);
}

} // namespace calib
