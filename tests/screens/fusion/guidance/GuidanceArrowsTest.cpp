#include "screens/fusion/guidance/GuidanceArrows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

namespace {

using fusionguidance::Mat4;
using fusionguidance::Vec3;

// Camera to volume: turned 30 degrees about the up axis, standing at t.
Mat4 TurnedPose(float degrees, const Vec3& t)
{
    const float a = degrees * float(M_PI) / 180.0f;
    return {std::cos(a), 0, -std::sin(a), 0, 0, 1, 0, 0, std::sin(a), 0, std::cos(a), 0, t[0], t[1], t[2], 1};
}

// The point p (w = 1) as the matrix moves it.
Vec3 Apply(const Mat4& m, const Vec3& p)
{
    Vec3 out{};
    for (int r = 0; r < 3; ++r)
        out[std::size_t(r)] = m[std::size_t(r)] * p[0] + m[std::size_t(4 + r)] * p[1] + m[std::size_t(8 + r)] * p[2] + m[std::size_t(12 + r)];
    return out;
}

void ExpectNear(const Vec3& a, const Vec3& b)
{
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-5f) << "component " << i;
}

TEST(GuidanceArrows, TheViewUndoesTheCameraPose)
{
    const Mat4 pose = TurnedPose(30, {0.2f, -0.1f, 0.7f});
    const Mat4 product = fusionguidance::Multiply(fusionguidance::InverseRigid(pose), pose);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(product[std::size_t(c * 4 + r)], r == c ? 1.0f : 0.0f, 1e-6f) << r << "," << c;
}

// Each arrow is scaled first, then moved by the offset, then placed by its
// pose: the first at the camera, the second at the grabber's target.
TEST(GuidanceArrows, ArrowsStandAtTheCameraAndAtTheTarget)
{
    fusionguidance::ArrowInputs in;
    in.fx = 475.0f;
    in.fy = 476.0f;
    in.cx = 316.0f;
    in.cy = 245.5f;
    in.width = 640.0f;
    in.height = 480.0f;
    in.cameraPose = TurnedPose(30, {0.2f, -0.1f, 0.7f});
    in.targetPose = TurnedPose(60, {0.5f, 0.0f, 0.3f});
    in.arrowOffset = {0.0f, 0.0f, 0.4f};
    in.arrowScale = {2.0f, 3.0f, 4.0f};
    const fusionguidance::ArrowPlacement placed = fusionguidance::PlaceArrows(in);

    EXPECT_FLOAT_EQ(placed.fx, 475.0f);
    EXPECT_FLOAT_EQ(placed.cy, 245.5f);
    EXPECT_FLOAT_EQ(placed.width, 640.0f);
    EXPECT_FLOAT_EQ(placed.height, 480.0f);
    EXPECT_FLOAT_EQ(placed.nearPlane, 0.1f);
    EXPECT_FLOAT_EQ(placed.farPlane, 10.0f);
    ExpectNear(Apply(placed.view, {0.2f, -0.1f, 0.7f}), {0, 0, 0});
    // The arrow's own point (0, 0, 0.1) is scaled to (0, 0, 0.4), moved to
    // 0.8 along the viewing axis, then turned with the pose.
    ExpectNear(Apply(placed.firstArrow, {0, 0, 0.1f}), Apply(in.cameraPose, {0, 0, 0.8f}));
    ExpectNear(Apply(placed.secondArrow, {0, 0, 0.1f}), Apply(in.targetPose, {0, 0, 0.8f}));
    ExpectNear(Apply(placed.secondArrow, {0.5f, 0, 0}), Apply(in.targetPose, {1.0f, 0, 0.4f}));
    EXPECT_EQ(placed.state, 0);
    in.holding = true;
    EXPECT_EQ(fusionguidance::PlaceArrows(in).state, 1);
}

} // namespace
