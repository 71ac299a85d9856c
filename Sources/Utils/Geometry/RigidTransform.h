#pragma once

#include <array>

// A rigid 4x4 single-precision transform stored column by column: the
// element of row r and column c is m[4c + r], the rotation R is the upper
// left 3x3 block and the translation t is m[12], m[13], m[14]. The bottom
// row is (0, 0, 0, 1).
struct RigidTransform
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Replaces R by its transpose and t by -R^T t, which inverts a rigid
    // transform; the bottom row is not touched. Returns this transform.
    RigidTransform& Invert();

    // The same on 16 floats in the layout above.
    static void Invert(float* matrix);

    using Point = std::array<float, 3>;

    // M (x, y, z, 1) without a division by w: R p + t.
    Point TransformPoint(const Point& p) const;
    // R^T (p - t): the point mapped back by the rigid inverse, without
    // inverting the matrix.
    Point InverseTransformPoint(const Point& p) const;

    // The rotation's unit axis and its angle in radians (0..pi). The identity
    // gives the angle 0 and the axis (0, 0, 1). Near pi the axis is taken from
    // the symmetric part, where the antisymmetric part vanishes.
    void ToAxisAngle(float axis[3], double& angle) const;

    // The same for 16 floats stored row by row (element (r, c) at m[4r + c]),
    // the layout of the calibration matrices.
    static void ToAxisAngleRowMajor(const float* matrix, float axis[3], double& angle);
};
