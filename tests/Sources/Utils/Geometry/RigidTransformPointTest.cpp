/*
 * Compares the point functions of RigidTransform with Eigen, which serves as the reference.
 * Transforms and Points supply fixed and pseudo-random input, FromEigen and ToEigen carry it
 * between the two libraries, and ExpectNear compares the results. Forward, inverse and round-trip
 * mappings are checked, along with exact results for simple input and the independence from the
 * bottom matrix row.
 */
#include "Sources/Utils/Geometry/RigidTransform.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <random>
#include <vector>

namespace {

RigidTransform FromEigen(const Eigen::Affine3f& affine)
{
    RigidTransform t;
    // Eigen stores column by column, as the transform does.
    const Eigen::Matrix4f& matrix = affine.matrix();
    for (int i = 0; i < 16; ++i)
        t.m[i] = matrix.data()[i];
    return t;
}

Eigen::Vector3f ToEigen(const RigidTransform::Point& p)
{
    return {p[0], p[1], p[2]};
}

// The tolerance is absolute, which suits coordinates of a few units. The label tells which of the
// checks in the same loop failed.
void ExpectNear(const RigidTransform::Point& actual, const Eigen::Vector3f& expected, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " coordinate " << i;
}

// The identity, a pure translation, and rigid transforms from random unit
// quaternions and translations within a metre or so.
std::vector<Eigen::Affine3f> Transforms()
{
    std::vector<Eigen::Affine3f> transforms;
    transforms.push_back(Eigen::Affine3f::Identity());
    transforms.emplace_back(Eigen::Translation3f(0.25f, -1.5f, 2.0f));
    // The fixed seed gives the same transforms on each run with the same standard library.
    std::mt19937 random(152);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int k = 0; k < 50; ++k) {
        // Four random numbers are not a unit quaternion. Without normalize the matrix would not be
        // a pure rotation, and the inverse taken with the Isometry hint would be wrong.
        Eigen::Quaternionf rotation(unit(random), unit(random), unit(random), unit(random));
        rotation.normalize();
        transforms.push_back(Eigen::Translation3f(unit(random), unit(random), unit(random)) * rotation);
    }
    return transforms;
}

std::vector<RigidTransform::Point> Points()
{
    std::vector<RigidTransform::Point> points = {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0.3f, 0.7f, -0.9f}};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int k = 0; k < 20; ++k)
        points.push_back({unit(random), unit(random), unit(random)});
    return points;
}

TEST(RigidTransformPoint, IdentityAndTranslationAreExact)
{
    // A default transform is the identity; elements 12 to 14 hold the translation.
    const RigidTransform identity;
    RigidTransform shift;
    shift.m[12] = 0.25f;
    shift.m[13] = -1.5f;
    shift.m[14] = 2.0f;
    // All these values and their sums are exact in binary floating point, such as 0.5 + 0.25 =
    // 0.75, so the checks can ask for equality.
    const RigidTransform::Point p = {0.5f, 3.0f, -4.0f};
    const RigidTransform::Point same = identity.TransformPoint(p);
    const RigidTransform::Point moved = shift.TransformPoint(p);
    const RigidTransform::Point back = shift.InverseTransformPoint(moved);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(same[i], p[i]);
        EXPECT_EQ(back[i], p[i]);
    }
    EXPECT_EQ(moved[0], 0.75f);
    EXPECT_EQ(moved[1], 1.5f);
    EXPECT_EQ(moved[2], -2.0f);
}

TEST(RigidTransformPoint, AgreesWithEigenBothWays)
{
    const std::vector<RigidTransform::Point> points = Points();
    for (const Eigen::Affine3f& affine : Transforms()) {
        const RigidTransform t = FromEigen(affine);
        // Invert changes its object, so it works on a copy and t stays the forward transform.
        RigidTransform inverted = t;
        inverted.Invert();
        for (const RigidTransform::Point& p : points) {
            const RigidTransform::Point moved = t.TransformPoint(p);
            ExpectNear(moved, affine * ToEigen(p), "forward");
            ExpectNear(t.InverseTransformPoint(moved), ToEigen(p), "round trip");
            // The hint lets Eigen invert by transposing the rotation, which holds for rigid
            // transforms only.
            ExpectNear(t.InverseTransformPoint(p), affine.inverse(Eigen::Isometry) * ToEigen(p), "inverse");
            ExpectNear(t.InverseTransformPoint(p), ToEigen(inverted.TransformPoint(p)), "inverted matrix");
        }
    }
}

TEST(RigidTransformPoint, BottomRowIsNotRead)
{
    // Entries 0 and 1 are the identity and the pure translation, so 5 is one of the random
    // rotations.
    RigidTransform t = FromEigen(Transforms()[5]);
    const RigidTransform::Point p = {0.1f, 0.2f, 0.3f};
    const RigidTransform::Point before = t.TransformPoint(p);
    // Elements 3, 7, 11 and 15 form the bottom row. Were it used for a division by w, w would be 9
    // * (0.1 + 0.2 + 0.3) + 0 = 5.4 and the result would change.
    t.m[3] = t.m[7] = t.m[11] = 9.0f;
    t.m[15] = 0.0f;
    const RigidTransform::Point after = t.TransformPoint(p);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after[i], before[i]);
}

} // namespace
