#include "Sources/Utils/Geometry/RigidTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

RigidTransform& RigidTransform::Invert()
{
    Invert(m);
    return *this;
}

void RigidTransform::Invert(float* matrix)
{
    float* const r = matrix; // R(row, col) = r[4 * col + row]
    const float t0 = matrix[12];
    const float t1 = matrix[13];
    const float t2 = matrix[14];
    // Row i of R^T is column i of R.
    float inverted[3];
    for (int i = 0; i < 3; ++i)
        inverted[i] = -(r[4 * i + 0] * t0 + r[4 * i + 1] * t1 + r[4 * i + 2] * t2);
    std::swap(r[1], r[4]);
    std::swap(r[2], r[8]);
    std::swap(r[6], r[9]);
    matrix[12] = inverted[0];
    matrix[13] = inverted[1];
    matrix[14] = inverted[2];
}

RigidTransform::Point RigidTransform::TransformPoint(const Point& p) const
{
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

RigidTransform::Point RigidTransform::InverseTransformPoint(const Point& p) const
{
    const float d[3] = {p[0] - m[12], p[1] - m[13], p[2] - m[14]};
    // Row i of R^T is column i of R.
    Point out;
    for (int i = 0; i < 3; ++i)
        out[i] = m[4 * i] * d[0] + m[4 * i + 1] * d[1] + m[4 * i + 2] * d[2];
    return out;
}

namespace {

// R(r, c) of either storage order.
struct RotationView
{
    const float* m;
    bool rowMajor;
    double operator()(int r, int c) const { return rowMajor ? m[4 * r + c] : m[4 * c + r]; }
};

void AxisAngleOf(const RotationView& R, float axis[3], double& angle)
{
    const double trace = R(0, 0) + R(1, 1) + R(2, 2);
    // Rounding can push the cosine just past 1 (or -1): acos would give NaN.
    const double cosine = std::clamp((trace - 1.0) / 2.0, -1.0, 1.0);
    angle = std::acos(cosine);
    if (angle == 0.0) {
        axis[0] = 0.0f;
        axis[1] = 0.0f;
        axis[2] = 1.0f;
        return;
    }
    if (angle > 2.5) {
        // Near a half turn sin(angle) vanishes and the antisymmetric part
        // carries no axis (with float elements acos is off by ~1e-4 there, so
        // a narrow window around pi is not enough). The symmetric part
        // (R + R^T) / 2 = cos I + (1 - cos) a a^T gives the axis up to sign;
        // its largest diagonal term is the best-conditioned component.
        const double oneMinusCos = 1.0 - cosine;
        double aaT[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                aaT[r][c] = ((R(r, c) + R(c, r)) / 2.0 - (r == c ? cosine : 0.0)) / oneMinusCos;
        const int k = aaT[0][0] >= aaT[1][1] && aaT[0][0] >= aaT[2][2] ? 0 : (aaT[1][1] >= aaT[2][2] ? 1 : 2);
        const double ak = std::sqrt(std::max(0.0, aaT[k][k]));
        double a[3];
        for (int i = 0; i < 3; ++i)
            a[i] = i == k ? ak : aaT[i][k] / ak;
        // The sign follows the antisymmetric part where it says anything.
        const double skew[3] = {R(2, 1) - R(1, 2), R(0, 2) - R(2, 0), R(1, 0) - R(0, 1)};
        if (a[0] * skew[0] + a[1] * skew[1] + a[2] * skew[2] < 0.0) {
            for (double& v : a)
                v = -v;
        }
        const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        for (int i = 0; i < 3; ++i)
            axis[i] = static_cast<float>(a[i] / length);
        return;
    }
    const double twoSin = 2.0 * std::sin(angle);
    axis[0] = static_cast<float>((R(2, 1) - R(1, 2)) / twoSin);
    axis[1] = static_cast<float>((R(0, 2) - R(2, 0)) / twoSin);
    axis[2] = static_cast<float>((R(1, 0) - R(0, 1)) / twoSin);
}

} // namespace

void RigidTransform::ToAxisAngle(float axis[3], double& angle) const
{
    AxisAngleOf(RotationView{m, false}, axis, angle);
}

void RigidTransform::ToAxisAngleRowMajor(const float* matrix, float axis[3], double& angle)
{
    AxisAngleOf(RotationView{matrix, true}, axis, angle);
}
