/*
 * Exercises the calibration mathematics on inputs whose answers are known in advance: curve,
 * polynomial and plane fits, point set alignment, eigenvectors, rotations, inverses and
 * intersection tests. Most cases build samples from chosen parameters, call the function and
 * expect the parameters back within float rounding, then try input that has no solution. Matrices
 * are 16 floats in row order with the translation at indices 3, 7 and 11, except where a
 * RigidTransform, which stores columns, is compared. The cases share no state beyond the helper
 * and the constant at the top.
 */
#include "Sources/Calibration/Math/CalibrationMath.h"
#include "Sources/Utils/Geometry/RigidTransform.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>

#include <cmath>
#include <random>
#include <vector>

using namespace calib;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Copies the points in their order, which matters for alignment, where equal indices in two lists
// form a pair.
BiVector<Vec3> ListOf(const std::vector<Vec3>& points)
{
    BiVector<Vec3> list;
    for (const Vec3& p : points)
        list.PushBack(p);
    return list;
}

} // namespace

TEST(CalibrationMath, ExponentFitRecoversCurveAndNeedsTwoSamples)
{
    BiVector<CurveSample> samples;
    // The samples lie on y = 2 * exp(0.5 * x), so x = 2 gives 5.43656. Rounding to float is the
    // sole error in them, which is why the residual sum must be nearly 0.
    for (float x : {-2.0f, -1.0f, 0.5f, 1.0f, 2.0f, 3.0f})
        samples.PushBack(CurveSample{x, static_cast<float>(2.0 * std::exp(0.5 * x))});
    double A = 0, B = 0;
    const double sum = FitExponentRansac(samples, A, B, true, 0.5);
    EXPECT_NEAR(A, 2.0, 1e-5);
    EXPECT_NEAR(B, 0.5, 1e-5);
    EXPECT_NEAR(sum, 0.0, 1e-4);

    BiVector<CurveSample> one;
    one.PushBack(CurveSample{1.0f, 3.0f});
    // Both outputs start at a marker value. One sample cannot fix two unknowns, so the fit answers
    // -1 and A must still hold 7.
    A = B = 7.0;
    EXPECT_EQ(FitExponentRansac(one, A, B, true, 0.5), -1.0);
    EXPECT_EQ(A, 7.0);
}

TEST(CalibrationMath, LogarithmFitSkipsUnusablePairs)
{
    BiVector<CurveSample> samples;
    // The curve is y = 3 * ln(x) + 1. The value 0.5 brings in a negative logarithm, giving y =
    // -1.079, and x = 1 is left out because its logarithm is 0.
    for (float x : {0.5f, 2.0f, 4.0f, 8.0f})
        samples.PushBack(CurveSample{x, 3.0f * std::log(x) + 1.0f});
    double A = 0, C = 0;
    EXPECT_NEAR(FitLogarithmRansac(samples, A, C, true, 0.5), 0.0, 1e-4);
    EXPECT_NEAR(A, 3.0, 1e-4);
    EXPECT_NEAR(C, 1.0, 1e-4);

    // x = 1 as the first sample of a pair and x <= 0 anywhere give nothing.
    BiVector<CurveSample> bad;
    bad.PushBack(CurveSample{1.0f, 1.0f});
    bad.PushBack(CurveSample{-1.0f, 2.0f});
    bad.PushBack(CurveSample{0.0f, 2.0f});
    EXPECT_EQ(FitLogarithmRansac(bad, A, C, true, 0.5), -1.0);
}

TEST(CalibrationMath, EvenPolynomialFitFindsExactCoefficients)
{
    BiVector<CurveSample> samples;
    // Eight samples from x = 0.2 to 1.6 serve three unknowns. The large x values matter for c6: at
    // 0.2 its term is about 0.0000013, at 1.6 it is about 0.34.
    for (int i = 1; i <= 8; ++i) {
        const double x = 0.2 * i;
        samples.PushBack(CurveSample{float(x), float(0.5 * x * x - 0.1 * std::pow(x, 4) + 0.02 * std::pow(x, 6))});
    }
    double c2 = 0, c4 = 0, c6 = 0;
    ASSERT_TRUE(FitEvenPolynomialRansac(samples, c2, c4, c6, 1.0));
    EXPECT_NEAR(c2, 0.5, 1e-2);
    EXPECT_NEAR(c4, -0.1, 1e-2);
    EXPECT_NEAR(c6, 0.02, 1e-2);
}

TEST(CalibrationMath, PlaneFits)
{
    // RANSAC on coplanar points: plane z = 2 written (d, nx, ny, nz).
    const BiVector<Vec3> flat = ListOf({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}, {3, 2, 2}});
    float plane[4] = {};
    ASSERT_TRUE(FitPlaneRansac(flat, plane));
    // The normal may point either way, so its sign is dropped here. The next check multiplies d by
    // nz instead: (2, 0, 0, 1) and (-2, 0, 0, -1) both give 2, which also pins the convention n .
    // p = d.
    EXPECT_NEAR(std::fabs(plane[3]), 1.0f, 1e-6f);
    EXPECT_NEAR(plane[0] * plane[3], 2.0f, 1e-5f);

    // Three equal points can never be tried: false, and the call ends.
    const BiVector<Vec3> same = ListOf({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    EXPECT_FALSE(FitPlaneRansac(same, plane));
    // Two distinct points, each given twice: whichever three of the four are picked, two of them
    // coincide, so no triple spans a plane.
    const BiVector<Vec3> two = ListOf({{1, 1, 1}, {1, 1, 1}, {2, 1, 1}, {2, 1, 1}});
    EXPECT_FALSE(FitPlaneRansac(two, plane));

    // Least squares on z = -1: the sign makes d >= 0; the list is released.
    BiVector<Vec3> below = ListOf({{0, 0, -1}, {2, 0, -1}, {0, 3, -1}, {1, 1, -1}});
    // FitPlane writes (nx, ny, nz, d), with the offset last, while FitPlaneRansac puts it first.
    // For z = -1 the normal (0, 0, -1) gives d = (-1) * (-1) = 1. A caller that still needs its
    // points must copy them before the call.
    FitPlane(below, plane);
    EXPECT_NEAR(plane[0], 0.0f, 1e-6f);
    EXPECT_NEAR(plane[1], 0.0f, 1e-6f);
    EXPECT_NEAR(plane[2], -1.0f, 1e-6f);
    EXPECT_NEAR(plane[3], 1.0f, 1e-6f);
    EXPECT_EQ(below.Count(), 0);
    EXPECT_EQ(below.Data(), nullptr);
}

TEST(CalibrationMath, PointSetTransformOfATranslatedCopy)
{
    const BiVector<Vec3> A = ListOf({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {1, 1, 1}});
    BiVector<Vec3> B;
    for (const Vec3& p : A)
        B.PushBack(Vec3{p.x + 1, p.y + 2, p.z + 3});
    float m[16];
    // The result carries B onto A. B is A shifted by (1, 2, 3), so the expected translation is
    // (-1, -2, -3); swapping the arguments would flip its signs.
    ASSERT_TRUE(EstimatePointSetTransform(A, B, m));
    const float expected[16] = {1, 0, 0, -1, 0, 1, 0, -2, 0, 0, 1, -3, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-5f) << i;

    // Points are paired by index, so lists of different lengths are refused.
    BiVector<Vec3> shorter = ListOf({{0, 0, 0}});
    EXPECT_FALSE(EstimatePointSetTransform(A, shorter, m));
}

TEST(CalibrationMath, PointSetTransformAgreesWithUmeyama)
{
    // A fixed seed keeps the motions and the noise the same from run to run, so a failing trial
    // can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-1.0f, 1.0f);
    for (int trial = 0; trial < 10; ++trial) {
        const Vec3 axis{coord(rng), coord(rng), coord(rng)};
        const float angle = static_cast<float>(kPi) * coord(rng);
        float motion[16];
        // The array starts uninitialised, so it is filled with the identity before the rotation
        // and the translation are put in.
        IdentityMatrix(motion);
        AxisAngleRotation(angle, UnitDirection(Vec3{}, axis), motion);
        SetTranslation(motion, Vec3{coord(rng), coord(rng), coord(rng)});
        BiVector<Vec3> A, B;
        std::vector<cv::Point3d> src, dst;
        for (int k = 0; k < 20; ++k) {
            const Vec3 b{coord(rng), coord(rng), coord(rng)};
            Vec3 a = TransformPoint(motion, b);
            // Noise of up to 0.01 on each coordinate means that no rigid motion fits exactly. Both
            // methods then have to agree on the best fit, which is a stronger check than
            // recovering an exact motion.
            a = Vec3{a.x + 0.01f * coord(rng), a.y + 0.01f * coord(rng), a.z + 0.01f * coord(rng)};
            B.PushBack(b);
            A.PushBack(a);
            src.emplace_back(b.x, b.y, b.z);
            dst.emplace_back(a.x, a.y, a.z);
        }
        float m[16];
        ASSERT_TRUE(EstimatePointSetTransform(A, B, m));
        double scale = 0.0;
        // B is the source and A the target, the same direction as the matrix under test. This
        // overload fits a rotation, a translation and one common scale, and the scale must come
        // out near 1 because the motion is rigid.
        const cv::Mat reference = cv::estimateAffine3D(src, dst, &scale, true);
        ASSERT_EQ(reference.rows, 3);
        EXPECT_NEAR(scale, 1.0, 1e-2);
        // Umeyama's rotation does not depend on its scale: compare the
        // rotation block with the reference's, normalised.
        const double norm = cv::norm(reference.col(0));
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(m[4 * r + c], reference.at<double>(r, c) / norm, 1e-4) << trial;
        }
    }
}

TEST(CalibrationMath, JacobiOfDiagonalAndSymmetricMatrices)
{
    // A diagonal matrix needs no rotation steps, so the results are compared exactly. The values
    // keep their places on the diagonal and are not sorted: 3, 2, 5.
    float diagonal[16] = {3, 0, 0, 0, 0, -2, 0, 0, 0, 0, 5, 0, 0, 0, 0, 1};
    float values[4];
    float vectors[16];
    JacobiEigen4(diagonal, values, vectors);
    EXPECT_EQ(values[0], 3.0f);
    EXPECT_EQ(values[1], 2.0f); // absolute
    EXPECT_EQ(values[2], 5.0f);
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so i % 5 == 0 describes the
    // identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(vectors[i], i % 5 == 0 ? 1.0f : 0.0f);

    const float symmetric[16] = {4, 1, 0.5f, 0, 1, 3, 0.2f, 0.1f, 0.5f, 0.2f, 2, 0.3f, 0, 0.1f, 0.3f, 1};
    float work[16];
    // The solver gets a copy, so that the input is still intact for the product M v below.
    for (int i = 0; i < 16; ++i)
        work[i] = symmetric[i];
    JacobiEigen4(work, values, vectors);
    // Column c of vectors belongs to values[c]. Since the solver returns absolute values, this
    // equation would fail for a negative eigenvalue, so the matrix has to be chosen with positive
    // ones.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) { // M v = lambda v (all eigenvalues are positive here)
            float mv = 0.0f;
            for (int k = 0; k < 4; ++k)
                mv += symmetric[4 * r + k] * vectors[4 * k + c];
            EXPECT_NEAR(mv, values[c] * vectors[4 * r + c], 1e-4f);
        }
    }
}

TEST(CalibrationMath, RotationsBetweenDirections)
{
    float m[16];
    // Equal directions leave nothing to turn, and the result must be the exact identity without a
    // division by the zero-length cross product showing up as NaN.
    RotationFromTo(Vec3{1, 0, 0}, Vec3{1, 0, 0}, m);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[1], 0.0f);
    RotationFromTo(Vec3{1, 0, 0}, Vec3{0, 1, 0}, m);
    const Vec3 turned = TransformDirection(m, Vec3{1, 0, 0});
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    // Opposite directions: zero axis, the block becomes -I (kept as the
    // callers expect; they never pass opposite directions).
    RotationFromTo(Vec3{0, 0, 1}, Vec3{0, 0, -1}, m);
    EXPECT_NEAR(m[0], -1.0f, 1e-6f);
    EXPECT_NEAR(m[5], -1.0f, 1e-6f);
    EXPECT_NEAR(m[10], -1.0f, 1e-6f);

    // Toward: turning (1, 0, 0) about z toward (0, -1, 0) takes the negative angle.
    RotationAboutAxisToward(Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, -1, 0}, m);
    const Vec3 toward = TransformDirection(m, Vec3{1, 0, 0});
    EXPECT_NEAR(toward.y, -1.0f, 1e-6f);
}

TEST(CalibrationMath, AxisAngleOfRotations)
{
    struct Case
    {
        const char* name;
        float angle;
        Vec3 axis;
    };
    // A zero angle does not determine an axis; the first row fixes the fallback answer as (0, 0,
    // 1). The other rows come close to or reach pi, where the antisymmetric part of the matrix
    // vanishes and the axis is hard to read from it.
    const Case cases[] = {
        {"identity", 0.0f, {0, 0, 1}},
        {"quarter turn about x", float(kPi / 2), {1, 0, 0}},
        {"half turn about y", float(kPi), {0, 1, 0}},
        {"half turn about a diagonal", float(kPi), {0.6f, 0.0f, -0.8f}},
        {"nearly a half turn", float(kPi) - 0.01f, {0.0f, 0.8f, 0.6f}},
    };
    for (const Case& c : cases) {
        float m[16];
        IdentityMatrix(m);
        AxisAngleRotation(c.angle, c.axis, m);
        float axis[3];
        double angle = -1.0;
        RigidTransform::ToAxisAngleRowMajor(m, axis, angle);
        EXPECT_NEAR(angle, c.angle, 1e-3) << c.name;
        // At pi the axis sign is free.
        const float dot = axis[0] * c.axis.x + axis[1] * c.axis.y + axis[2] * c.axis.z;
        // Both axes have unit length, so their dot product is 1 when they agree. The limit 3.14
        // lets just the half turns ignore the sign: the nearly half turn has the angle 3.1316 and
        // must still return the axis with the right sign.
        EXPECT_NEAR(c.angle > 3.14f ? std::fabs(dot) : dot, 1.0f, 1e-3f) << c.name;

        RigidTransform column; // the same rotation in column storage
        // Row r, column k moves from index 4 * r + k to 4 * k + r, so m[1] lands in column.m[4].
        // Without the swap the object would hold the inverse rotation, with the axis reversed.
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                column.m[4 * k + r] = m[4 * r + k];
        double columnAngle = -1.0;
        float columnAxis[3];
        column.ToAxisAngle(columnAxis, columnAngle);
        EXPECT_NEAR(columnAngle, angle, 1e-9) << c.name;
    }

    // A trace just above 3 by rounding: no NaN.
    float nearlyIdentity[16];
    IdentityMatrix(nearlyIdentity);
    // In float this is about 1.00000012, so (trace - 1) / 2 is slightly above 1 and a plain acos
    // would return NaN. The expected answer is an angle of exactly 0 and the fallback axis z.
    nearlyIdentity[0] = 1.0f + 1e-7f;
    float axis[3];
    double angle = -1.0;
    RigidTransform::ToAxisAngleRowMajor(nearlyIdentity, axis, angle);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(axis[2], 1.0f);
}

TEST(CalibrationMath, MatrixInverseDeterminantAndTransforms)
{
    float m[16];
    IdentityMatrix(m);
    AxisAngleRotation(0.7f, Vec3{0, 0.6f, 0.8f}, m);
    SetTranslation(m, Vec3{1, -2, 3});
    float inverse[16];
    InvertMatrix4(m, inverse);
    const Vec3 p{0.3f, 0.4f, -0.5f};
    // Moving the point and moving it back tests the rotation and translation parts of the inverse
    // together. The determinant of a rigid motion is 1.
    const Vec3 back = TransformPoint(inverse, TransformPoint(m, p));
    EXPECT_NEAR(back.x, p.x, 1e-5f);
    EXPECT_NEAR(back.y, p.y, 1e-5f);
    EXPECT_NEAR(back.z, p.z, 1e-5f);
    EXPECT_NEAR(DeterminantMatrix4(m), 1.0f, 1e-5f);

    // The first two rows are equal, so the determinant is 0 and no inverse exists. The output is
    // then the identity, not the values left from the call before.
    const float equalRows[16] = {1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 0, 1};
    InvertMatrix4(equalRows, inverse);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(inverse[i], i % 5 == 0 ? 1.0f : 0.0f);

    // w = 0: the point comes back undivided.
    float projective[16];
    IdentityMatrix(projective);
    projective[15] = 0.0f;
    const Vec3 undivided = TransformPoint(projective, Vec3{2, 3, 4});
    EXPECT_EQ(undivided.x, 2.0f);
    EXPECT_EQ(undivided.z, 4.0f);

    // A plane moved by a translation along its normal.
    float moved[16];
    TranslationMatrix(0, 0, 2, moved);
    // The plane is (nx, ny, nz, d) with n . p = d, here z = 1. Moved up by 2 it becomes z = 3, so
    // d is 3; under the convention n . p + d = 0 the result would be -1.
    const float plane[4] = {0, 0, 1, 1};
    float out[4];
    PlaneTransform(moved, plane, out);
    EXPECT_NEAR(out[3], 3.0f, 1e-6f);
}

TEST(CalibrationMath, SegmentRayAndTriangleTests)
{
    const Vec3 A{0, 0, 0}, D{2, 0, 0};
    // L is the squared length of D, which is 2 long. The point x = 2 has a dot product of 4 with D
    // and is just inside, while x = 2.1 gives 4.2 and is outside.
    const float L = 4.0f, R = 1.0f;
    EXPECT_TRUE(SegmentPointTest(A, A, D, L, R));
    EXPECT_TRUE(SegmentPointTest(Vec3{2, 0, 0}, A, D, L, R));
    EXPECT_TRUE(SegmentPointTest(Vec3{1, 1, 0}, A, D, L, R)); // exactly on the radius
    EXPECT_FALSE(SegmentPointTest(Vec3{1, 1.01f, 0}, A, D, L, R));
    EXPECT_FALSE(SegmentPointTest(Vec3{-0.1f, 0, 0}, A, D, L, R));
    EXPECT_FALSE(SegmentPointTest(Vec3{2.1f, 0, 0}, A, D, L, R));

    const Vec3 T0{0, 0, 0}, T1{1, 0, 0}, T2{0, 1, 0};
    float t = 0.0f;
    // The ray starts 1 above the triangle and points straight down, so t is 1. The two rays after
    // it fail for different reasons: one meets the plane outside the triangle, the other runs
    // parallel to it.
    EXPECT_TRUE(RayTriangleIntersection(Vec3{0.2f, 0.2f, 1}, Vec3{0, 0, -1}, T0, T1, T2, t));
    EXPECT_NEAR(t, 1.0f, 1e-6f);
    EXPECT_FALSE(RayTriangleIntersection(Vec3{2, 2, 1}, Vec3{0, 0, -1}, T0, T1, T2, t));
    EXPECT_FALSE(RayTriangleIntersection(Vec3{0.2f, 0.2f, 1}, Vec3{1, 0, 0}, T0, T1, T2, t));
    Vec3 hit;
    // The direction has length 2, so the hit lies at t = 0.5 and z = 1 + 0.5 * (-2) = 0. Callers
    // need not normalise the direction.
    EXPECT_TRUE(RayTriangleIntersectionPoint(Vec3{0.2f, 0.2f, 1}, Vec3{0, 0, -2}, T0, T1, T2, hit));
    EXPECT_NEAR(hit.z, 0.0f, 1e-6f);

    EXPECT_TRUE(SegmentCrossesTriangle(Vec3{0.2f, 0.2f, 1}, Vec3{0.2f, 0.2f, -1}, T0, T1, T2));
    EXPECT_FALSE(SegmentCrossesTriangle(Vec3{2, 2, 1}, Vec3{2, 2, -1}, T0, T1, T2));

    EXPECT_TRUE(TriangleIsNonDegenerate(T0, T1, T2));
    EXPECT_FALSE(TriangleIsNonDegenerate(T0, T0, T2));
    // The sign depends on the order of the corners; this order, with the fourth point on the side
    // of the triangle's normal, is positive.
    EXPECT_NEAR(TetrahedronSignedVolume(T0, T1, T2, Vec3{0, 0, 1}), 1.0f / 6.0f, 1e-7f);

    Vec3 lo, hi;
    // An empty list has no bounds, so the answer is false and lo and hi must not be relied on.
    EXPECT_FALSE(BoundingBox(BiVector<Vec3>(), lo, hi));
    ASSERT_TRUE(BoundingBox(ListOf({{1, -1, 0}, {-2, 3, 5}}), lo, hi));
    EXPECT_EQ(lo.x, -2.0f);
    EXPECT_EQ(hi.z, 5.0f);

    EXPECT_EQ(RandomInRange(4, 4), 4); // an empty range does not divide by zero
    const int r = RandomInRange(2, 5);
    // The upper end is excluded: the possible results are 2, 3 and 4.
    EXPECT_TRUE(r >= 2 && r < 5);

    const Vec3 centroid = PointListCentroid(ListOf({{0, 0, 0}, {2, 4, 6}}));
    EXPECT_EQ(centroid.y, 2.0f);
    // With no points there is nothing to divide by, and the centroid falls back to 0.
    EXPECT_EQ(PointListCentroid(BiVector<Vec3>()).x, 0.0f);
}
