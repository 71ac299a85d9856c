/*
 * Checks the inversion of a rigid transform by multiplying it with the original, by inverting
 * twice and by a translation with a known answer. SomePose supplies a general rotation with a
 * translation, and Multiply is a plain matrix product independent of the class under test.
 */
#include "Sources/Utils/Geometry/RigidTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rotation about the axis (1, 2, 2)/3 by 0.7 rad, then a translation.
RigidTransform SomePose()
{
    // The axis has unit length, 1/9 + 4/9 + 4/9 = 1, as the axis-angle formula below requires.
    const float x = 1.0f / 3, y = 2.0f / 3, z = 2.0f / 3, angle = 0.7f;
    const float c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    const float R[3][3] = {{c + x * x * k, x * y * k - z * s, x * z * k + y * s},
                           {y * x * k + z * s, c + y * y * k, y * z * k - x * s},
                           {z * x * k - y * s, z * y * k + x * s, c + z * z * k}};
    RigidTransform t;
    // R is indexed row first, while m stores columns one after another: row r of column col goes
    // to 4 * col + r.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            t.m[4 * col + r] = R[r][col];
    t.m[12] = 0.5f;
    t.m[13] = -1.25f;
    t.m[14] = 3.0f;
    return t;
}

// Column-major product a * b.
RigidTransform Multiply(const RigidTransform& a, const RigidTransform& b)
{
    RigidTransform p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int i = 0; i < 4; ++i)
                sum += a.m[4 * i + r] * b.m[4 * c + i];
            p.m[4 * c + r] = sum;
        }
    return p;
}

TEST(RigidTransform, InverseTimesTransformIsIdentity)
{
    const RigidTransform pose = SomePose();
    RigidTransform inverse = pose;
    inverse.Invert();
    const RigidTransform product = Multiply(inverse, pose);
    const RigidTransform identity;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[i], identity.m[i], 1e-5f) << i;
    // The bottom row must be exact, not merely close.
    EXPECT_EQ(inverse.m[3], 0.0f);
    EXPECT_EQ(inverse.m[15], 1.0f);
}

TEST(RigidTransform, InvertingTwiceGivesTheTransformBack)
{
    const RigidTransform pose = SomePose();
    RigidTransform twice = pose;
    // Chaining works on the same object only because Invert returns a reference. With a returned
    // copy, twice would hold a single inverse and the comparison would fail.
    twice.Invert().Invert();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(twice.m[i], pose.m[i], 1e-5f) << i;
}

TEST(RigidTransform, InvertingATranslationNegatesIt)
{
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, -5, 6, 1};
    // The static form inverts a bare array of 16 floats in place. Equality also holds for an entry
    // of -0, since -0.0f == 0.0f.
    RigidTransform::Invert(matrix);
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -4, 5, -6, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix[i], expected[i]) << i;
}

} // namespace
