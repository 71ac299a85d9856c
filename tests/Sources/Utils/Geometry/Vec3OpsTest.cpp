/*
 * Checks the vector and plane helpers on small numbers that can be worked out by hand, mainly
 * 3-4-5 triangles. The in-place functions return their argument, which lets calls be nested.
 */
#include "Sources/Utils/Geometry/Vec3Ops.h"

#include <gtest/gtest.h>

TEST(Vec3Ops, NormalizeScalesToUnitLengthAndLeavesZeroAlone)
{
    Float3 v{3.0f, 0.0f, -4.0f};
    Float3& same = Vec3Normalize(v);
    EXPECT_EQ(&same, &v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, -0.8f);
    // A default vector is zero. Dividing it by its length of 0 would give NaN, so it must be left
    // alone.
    Float3 zero;
    Vec3Normalize(zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

TEST(Vec3Ops, NormalizeReturnLengthGivesTheOldLength)
{
    Float3 v{3.0f, 0.0f, 4.0f};
    EXPECT_FLOAT_EQ(Vec3NormalizeReturnLength(v), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    Float3 zero;
    EXPECT_EQ(Vec3NormalizeReturnLength(zero), 0.0f);
    EXPECT_EQ(zero.x, 0.0f);
}

TEST(Vec3Ops, ArithmeticAndPlanes)
{
    const Float3 a{1, 2, 3}, b{4, -5, 6};
    EXPECT_FLOAT_EQ(Vec3Dot(a, b), 4 - 10 + 18);
    const Float3 sum = Vec3Add(a, b), difference = Vec3Subtract(a, b), scaled = Vec3Scale(a, 0.5);
    EXPECT_EQ(sum.y, -3.0f);
    EXPECT_EQ(difference.z, -3.0f);
    EXPECT_EQ(scaled.z, 1.5f);
    Float3 c = a;
    // From the inside out: (2, 4, 6), minus b gives (-2, 9, 0), halved gives (-1, 4.5, 0).
    Vec3DivideInPlace(Vec3SubtractInPlace(Vec3ScaleInPlace(c, 2.0f), b), 2.0f);
    EXPECT_EQ(c.x, -1.0f);
    EXPECT_EQ(c.y, 4.5f);

    PlaneEquation plane;
    // The normal passed in need not have unit length; it is scaled before d is computed, otherwise
    // d would be 20.
    PlaneFromPointNormal(plane, {5, 7, 2}, {0, 0, 10});
    EXPECT_EQ(plane.nz, 1.0f);
    EXPECT_EQ(plane.d, 2.0f); // the height of the point along the unit normal
    // With ny still 0 the normal has length 5, hence 0.6 and 0.8.
    plane.nx = 3;
    plane.nz = 4;
    PlaneNormalize(plane);
    EXPECT_FLOAT_EQ(plane.nx, 0.6f);
    EXPECT_FLOAT_EQ(plane.nz, 0.8f);
}
