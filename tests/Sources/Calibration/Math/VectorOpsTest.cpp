/*
 * Checks the vector and 4x4 matrix helpers that work on plain float arrays, using small inputs
 * whose results can be worked out by hand.
 */
#include "Sources/Calibration/Math/VectorOps.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calib;

TEST(VectorOps, AxisAngleMatrixNormalisesTheAxis)
{
    // The axis has length 2. Used as it stands it would double the sine entries to 2 and -2;
    // normalised it gives a quarter turn about z.
    const float axis[3] = {0, 0, 2};
    float m[16];
    AxisAngleMatrix(static_cast<float>(M_PI / 2), axis, m);
    const float row0[4] = {0, -1, 0, 0};
    const float row1[4] = {1, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(m[i], row0[i], 1e-6f);
        EXPECT_NEAR(m[4 + i], row1[i], 1e-6f);
    }
    EXPECT_EQ(m[15], 1.0f);

    const float zero[3] = {0, 0, 0};
    // A zero axis cannot be normalised. The terms with the axis drop out, leaving cos(0.5) =
    // 0.8776 on the diagonal, which is finite but no rotation.
    AxisAngleMatrix(0.5f, zero, m);
    const float c = std::cos(0.5f);
    for (int i = 0; i < 16; ++i) {
        const float expected = i == 15 ? 1.0f : (i % 5 == 0 ? c : 0.0f);
        EXPECT_FLOAT_EQ(m[i], expected) << i;
    }
}

TEST(VectorOps, SmallOperations)
{
    EXPECT_EQ(PowInt(-2.0f, 2), 4.0f);
    EXPECT_FLOAT_EQ(PowInt(2.0f, 3), 8.0f);
    const float a[3] = {0, 0, 0}, b[3] = {3, 4, 0};
    EXPECT_FLOAT_EQ(Vec3Distance(a, b), 5.0f);
    EXPECT_FLOAT_EQ(Vec3DistanceSquared(a, b), 25.0f);
    float cross[3];
    const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    Vec3Cross(x, y, cross);
    EXPECT_EQ(cross[2], 1.0f);
    float t[16], back[16];
    float m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = float(i);
    Mat4Transpose(m, t);
    EXPECT_EQ(t[1], 4.0f);
    Mat4Transpose(t, back);
    EXPECT_EQ(back[1], 1.0f);
    Mat4Transpose(m, m); // in place
    EXPECT_EQ(m[4], 1.0f);
}
