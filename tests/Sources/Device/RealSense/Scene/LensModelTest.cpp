/*
 * Checks the lens polynomial against hand-worked numbers, then uses it through Project and
 * Deproject for each distortion model. The models differ in which direction applies the polynomial
 * directly and which has to undo it, so the round trip from pixel to point and back is the main
 * test. Field of view and rescaling are covered as well.
 */
#include "Sources/Device/RealSense/Scene/LensModel.h"

#include <gtest/gtest.h>

namespace {

using simscene::Distortion;
using simscene::Intrinsics;

TEST(LensModel, PolynomialMatchesBrownConradyByHand)
{
    // k1 alone scales by 1 + k1 r^2; p1, p2 add the tangential terms.
    const std::array<double, 5> radial{{0.2, 0.0, 0.0, 0.0, 0.0}};
    // With r^2 = 0.25 the factor is 1.05, so x moves from 0.5 to 0.525.
    const Eigen::Vector2d r = simscene::ApplyPolynomial(radial, Eigen::Vector2d(0.5, 0.0));
    EXPECT_NEAR(r.x(), 0.5 * (1.0 + 0.2 * 0.25), 1e-12);
    EXPECT_NEAR(r.y(), 0.0, 1e-12);

    const std::array<double, 5> tangential{{0.0, 0.0, 0.01, 0.02, 0.0}};
    // The coefficients are ordered k1, k2, p1, p2, k3. For (0.3, 0.4) the result is x = 0.3 +
    // 0.0024 + 0.0086 = 0.311 and y = 0.4 + 0.0048 + 0.0057 = 0.4105.
    const Eigen::Vector2d t = simscene::ApplyPolynomial(tangential, Eigen::Vector2d(0.3, 0.4));
    const double r2 = 0.25;
    EXPECT_NEAR(t.x(), 0.3 + 2 * 0.01 * 0.3 * 0.4 + 0.02 * (r2 + 2 * 0.09), 1e-12);
    EXPECT_NEAR(t.y(), 0.4 + 2 * 0.02 * 0.3 * 0.4 + 0.01 * (r2 + 2 * 0.16), 1e-12);
}

TEST(LensModel, ProjectionInvertsDeprojectionForEveryModel)
{
    const std::array<double, 5> coeffs{{0.12, -0.08, 0.002, -0.0015, 0.03}};
    for (Distortion model : {Distortion::None, Distortion::BrownConrady, Distortion::InverseBrownConrady}) {
        const Intrinsics lens = simscene::IntrinsicsFromFov(640, 480, 70.0, 55.0, model, coeffs);
        // The corners lie farthest from the centre, where distortion is strongest and undoing it
        // is hardest.
        for (const auto& uv : {Eigen::Vector2d(0, 0), Eigen::Vector2d(639, 479), Eigen::Vector2d(320.3, 100.7),
                               Eigen::Vector2d(12, 460)}) {
            const Eigen::Vector3d p = simscene::DeprojectPoint(lens, uv.x(), uv.y(), 1.25);
            // The depth argument is the z coordinate, not the length of the ray, so it must come
            // back unchanged even in a corner.
            EXPECT_DOUBLE_EQ(p.z(), 1.25);
            Eigen::Vector2d back;
            ASSERT_TRUE(simscene::Project(lens, p, back));
            EXPECT_NEAR((back - uv).norm(), 0.0, 1e-6) << int(model) << " at " << uv.transpose();
        }
    }
    // The two distorted models bend the same pixel in opposite senses.
    const Intrinsics bc = simscene::IntrinsicsFromFov(640, 480, 70, 55, Distortion::BrownConrady, coeffs);
    const Intrinsics ibc = simscene::IntrinsicsFromFov(640, 480, 70, 55, Distortion::InverseBrownConrady, coeffs);
    const Intrinsics none = simscene::IntrinsicsFromFov(640, 480, 70, 55);
    // Pixel 630 is close to the right edge, where the bend is clear. With these coefficients the
    // polynomial pushes outwards: Deproject undoes it for BrownConrady and lands inside the ideal,
    // and applies it for InverseBrownConrady and lands outside.
    const double ideal = simscene::Deproject(none, 630, 240).x();
    EXPECT_LT(simscene::Deproject(bc, 630, 240).x(), ideal);
    EXPECT_GT(simscene::Deproject(ibc, 630, 240).x(), ideal);
}

TEST(LensModel, BehindTheCameraDoesNotProject)
{
    Eigen::Vector2d pixel;
    EXPECT_FALSE(simscene::Project(simscene::IntrinsicsFromFov(64, 48, 60, 45), Eigen::Vector3d(0, 0, -1), pixel));
}

TEST(LensModel, RescaledKeepsTheFieldOfView)
{
    const Intrinsics big = simscene::IntrinsicsFromFov(1920, 1080, 70, 43);
    // Both sizes are 16:9, so scaling the intrinsics must match building them from the same angles
    // at the smaller size.
    const Intrinsics small = simscene::Rescaled(big, 1280, 720);
    const Intrinsics direct = simscene::IntrinsicsFromFov(1280, 720, 70, 43);
    EXPECT_NEAR(small.fx, direct.fx, 1e-9);
    EXPECT_NEAR(small.ppx, direct.ppx, 1e-9);
    EXPECT_NEAR(small.ppy, direct.ppy, 1e-9);
}

} // namespace
