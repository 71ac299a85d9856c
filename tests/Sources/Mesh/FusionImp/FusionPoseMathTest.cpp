// Rotation vectors, the signed turn between poses and the motion metric.
#include "Sources/Mesh/FusionImp/FusionPoseMath.h"

#include <Eigen/Cholesky>
#include <Eigen/Geometry>

#include <gtest/gtest.h>

#include <cmath>

using namespace fusionpose;

namespace {

Mat3 About(const Eigen::Vector3d& axis, double degrees)
{
    return Mat3(Eigen::AngleAxisd(degrees * M_PI / 180.0, axis.normalized()).toRotationMatrix());
}

} // namespace

TEST(FusionPoseMath, RotationVectorsOfKnownTurns)
{
    const struct
    {
        const char* name;
        Mat3 m;
        Vec3 expected;
    } cases[] = {
        {"identity", Mat3::Identity(), Vec3::Zero()},
        {"half turn about x", Mat3(Eigen::Vector3d(1, -1, -1).asDiagonal()), Vec3(M_PI, 0, 0)},
        {"half turn about y", Mat3(Eigen::Vector3d(-1, 1, -1).asDiagonal()), Vec3(0, M_PI, 0)},
        {"30 degrees about z", About({0, 0, 1}, 30), Vec3(0, 0, M_PI / 6)},
        {"scaled by 2 reads as the rotation", Mat3(2.0 * About({1, 1, 0}, 40)),
         Vec3(1, 1, 0).normalized() * (40 * M_PI / 180)},
    };
    for (const auto& c : cases) {
        const Vec3 v = RotationToVector(c.m);
        EXPECT_LT((v - c.expected).norm(), 1e-9) << c.name << ": " << v.transpose();
    }
}

TEST(FusionPoseMath, SignedTurnFollowsTheVerticalAxis)
{
    const Mat3 start = About({1, 0.2, 0.1}, 25);
    const Mat3 turned = start * About({0, 1, 0}, 10);
    EXPECT_NEAR(SignedRelativeAngle(start, turned), 0.1745, 1e-4);
    EXPECT_NEAR(SignedRelativeAngle(turned, start), -0.1745, 1e-4);
    // No turn at all counts as negative: -0.0.
    const double still = SignedRelativeAngle(Mat3::Identity(), Mat3::Identity());
    EXPECT_EQ(still, 0.0);
    EXPECT_TRUE(std::signbit(still));
    // A turn with no vertical component is negative too.
    EXPECT_NEAR(SignedRelativeAngle(Mat3::Identity(), About({1, 0, 0}, 5)), -5 * M_PI / 180, 1e-9);
}

TEST(FusionPoseMath, MotionMetricHalvesTurnPlusShift)
{
    const Mat3 r = About({0, 1, 0}, 10);
    EXPECT_EQ(MotionMetric(r, Vec3(1, 2, 3), r, Vec3(1, 2, 3)), 0.0);
    EXPECT_NEAR(MotionMetric(Mat3::Identity(), Vec3::Zero(), r, Vec3(0, 0.03, 0.04)),
                (10 * M_PI / 180 + 0.05) * 0.5, 1e-12);
}

TEST(FusionPoseMath, NearestRotationIsProper)
{
    Mat3 reflected = About({0, 0, 1}, 20);
    reflected.col(2) *= -1.0;
    const Mat3 r = NearestRotation(reflected);
    EXPECT_NEAR(Eigen::Matrix3d(r).determinant(), 1.0, 1e-12);
    EXPECT_LT((r * r.transpose() - Mat3::Identity()).norm(), 1e-12);
    EXPECT_LT((NearestRotation(Mat3(3.0 * About({1, 2, 3}, 50))) - About({1, 2, 3}, 50)).norm(), 1e-12);
}

TEST(FusionPoseMath, IncrementOrderIsZYX)
{
    const Mat3 expected = About({0, 0, 1}, 3) * About({0, 1, 0}, 2) * About({1, 0, 0}, 1);
    EXPECT_LT((IncrementRotation(M_PI / 180, 2 * M_PI / 180, 3 * M_PI / 180) - expected).norm(), 1e-12);
}

// A well-posed system is solved outright. One that leaves a direction all
// but free (a turn about an axis off the origin, as when a coarse level
// loses the structure holding it) gets no step along it, however its
// residual leans that way, where the full solve would jump.
TEST(FusionPoseMath, IncrementsMoveOnlyAlongConstrainedDirections)
{
    Eigen::Matrix<double, 6, 12> rows;
    rows.setRandom();
    const Mat6 a = rows * rows.transpose();
    const Vec6 b = Vec6::LinSpaced(-0.3, 0.4);
    EXPECT_LT((ConstrainedIncrement(a, b) - a.ldlt().solve(b)).norm(), 1e-9);

    Vec6 free;
    free << 0, 1, 0, 0.3, 0, 0.1;
    free.normalize();
    const Eigen::Matrix<double, 6, 12> flat = rows - free * (free.transpose() * rows);
    const Mat6 weak = flat * flat.transpose() + 1e-10 * free * free.transpose();
    const Vec6 x0 = Vec6::LinSpaced(0.001, 0.006);
    const Vec6 leaning = weak * x0 + 1e-3 * free;
    EXPECT_GT(weak.ldlt().solve(leaning).norm(), 1e3);
    const Vec6 x = ConstrainedIncrement(weak, leaning);
    EXPECT_LT(x.norm(), 2 * x0.norm());
    EXPECT_LT((weak * x - weak * x0).norm(), 2e-3);
}
