#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/LiveFusion/LivePlacement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using liveplacement::Fit;
using liveplacement::Inputs;

// A cylinder of radius 0.2 m standing 1 m in front of the camera, its base
// 0.3 m below the camera's axis, its axis straight up (y up).
CutData Cylinder()
{
    CutData cut;
    cut.Serial = "R1";
    cut.CylPosX = 0;
    cut.CylPosY = -0.3f;
    cut.CylPosZ = 1.0f;
    cut.CylDirY = 1.0f; // a 1 m tall capsule
    cut.CylDirNY = 1.0f;
    cut.LengthSq = 1.0f;
    cut.RadiusSq = 0.04f;
    return cut;
}

Inputs Placement(int maxVoxels)
{
    Inputs in;
    in.voxelsPerMeter = 256;
    in.volumeDelta = 0.1f;
    in.truncation = 0.01f;
    in.maxVoxels = maxVoxels;
    return in;
}

// Every depth pixel back-projects to a chosen point (y negated as a
// distorting lens's unprojection gives it).
liveplacement::Unprojector PointsAt(std::vector<volumeplacement::Float3> points)
{
    return [points](float column, float, float) {
        volumeplacement::Float3 p = points[size_t(column)];
        p[1] = -p[1];
        return p;
    };
}

TEST(LivePlacement, FitToDepthSizesTheBoxByCylinderAndHighestPoint)
{
    // Points inside the cylinder at 0.2 and 0.5 m above the base, one
    // higher but outside it.
    const std::vector<volumeplacement::Float3> points{{0.05f, -0.1f, 1.0f}, {0, 0.2f, 1.05f}, {0.5f, 0.6f, 1.0f}};
    const std::vector<std::uint16_t> depth{1000, 1000, 1000};
    struct Case
    {
        int maxVoxels;
        int vpm;
        std::array<int, 3> voxels;
    };
    for (const Case& c : {Case{512, 256, {128, 160, 128}}, Case{128, 213, {128, 128, 128}}}) {
        Fit fit;
        ASSERT_TRUE(liveplacement::FitToDepth(Placement(c.maxVoxels), Cylinder(), depth.data(), 3, 1, PointsAt(points), fit));
        EXPECT_NEAR(fit.height, 0.5f, 1e-5f);
        EXPECT_EQ(fit.voxelsPerMeter, c.vpm) << c.maxVoxels;
        EXPECT_EQ(fit.layout.voxels, c.voxels) << c.maxVoxels;
        for (int a = 0; a < 3; ++a)
            EXPECT_FLOAT_EQ(fit.layout.size[a], float(c.voxels[a]) / c.vpm);
        const float edge = std::max({fit.layout.size[0] / c.voxels[0], fit.layout.size[1] / c.voxels[1]});
        EXPECT_FLOAT_EQ(fit.layout.truncation, std::max(0.01f, 2.1f * edge));
    }
}

// The box stands on the cylinder base: the volume's origin corner is half
// a width left of and behind the axis, on the base raised by half the
// delta, and the camera sees the base ahead of it.
TEST(LivePlacement, FitToDepthStandsTheBoxOnTheCylinderBase)
{
    const std::vector<std::uint16_t> depth{1000};
    Fit fit;
    ASSERT_TRUE(liveplacement::FitToDepth(Placement(512), Cylinder(), depth.data(), 1, 1, PointsAt({{0, 0.2f, 1.0f}}), fit));
    // Camera pose in the volume: the rigid inverse of the volume transform.
    const volumeplacement::Mat4 volume = volumeplacement::RigidInverse(fit.layout.initialPose);
    const float sx = fit.layout.size[0], sy = fit.layout.size[1];
    // Volume corner (0, 0, 0) in the camera frame, where the base's y is
    // turned over.
    EXPECT_NEAR(volume[12], -sx / 2, 1e-5f);
    EXPECT_NEAR(volume[13], -sy + 0.3f + 0.05f, 1e-5f);
    EXPECT_NEAR(volume[14], 1.0f - sx / 2, 1e-5f);
    // Axes: columns b, N', c are x, y, z for an upright cylinder.
    const volumeplacement::Mat4 identityRotation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(volume[size_t(i)], identityRotation[size_t(i)], 1e-6f) << i;
}

TEST(LivePlacement, FitToDepthWithoutAPointInsideTheCylinderFails)
{
    Inputs in = Placement(512);
    in.fx = in.fy = 100;
    in.cx = in.cy = 1;
    // Pinhole: the pixels at 3 m lie 2 m behind the cylinder's axis, and
    // empty pixels count for nothing.
    const std::vector<std::uint16_t> depth{0, 3000, 3000, 0};
    Fit fit;
    EXPECT_FALSE(liveplacement::FitToDepth(in, Cylinder(), depth.data(), 2, 2, nullptr, fit));
    EXPECT_EQ(fit.layout.voxels, (std::array<int, 3>{0, 0, 0}));
    EXPECT_LE(fit.height, 0);
}

// Without a distorting lens the pinhole model places the pixels: the pixel
// on the principal point at 1 m lies on the cylinder's axis.
TEST(LivePlacement, FitToDepthPinholePointOnTheAxis)
{
    Inputs in = Placement(512);
    in.fx = in.fy = 100;
    in.cx = in.cy = 0;
    const std::vector<std::uint16_t> depth{1000};
    Fit fit;
    ASSERT_TRUE(liveplacement::FitToDepth(in, Cylinder(), depth.data(), 1, 1, nullptr, fit));
    EXPECT_NEAR(fit.height, 0.3f, 1e-5f);
}

TEST(LivePlacement, FitToSizeDividesAndPlacesTheCameraBeforeTheFrontFace)
{
    const Fit fit = liveplacement::FitToSize(Placement(512), 1, 1, 1, 0.5f);
    EXPECT_EQ(fit.layout.voxels, (std::array<int, 3>{256, 256, 256}));
    EXPECT_EQ(fit.layout.size, (volumeplacement::Float3{1, 1, 1}));
    EXPECT_FLOAT_EQ(fit.layout.initialPose[12], 0.5f);
    EXPECT_FLOAT_EQ(fit.layout.initialPose[13], 0.5f);
    EXPECT_FLOAT_EQ(fit.layout.initialPose[14], -0.5f);
    EXPECT_FLOAT_EQ(fit.layout.initialPose[0], 1);
    EXPECT_FLOAT_EQ(fit.layout.truncation, std::max(0.01f, 2.1f / 256));

    // Too many voxels for the device: the density drops to fit.
    const Fit lowered = liveplacement::FitToSize(Placement(128), 1, 0.5f, 1, 0);
    EXPECT_EQ(lowered.voxelsPerMeter, 128);
    EXPECT_EQ(lowered.layout.voxels, (std::array<int, 3>{128, 64, 128}));
}

TEST(LivePlacement, Ceil32)
{
    EXPECT_EQ(liveplacement::Ceil32(0), 0);
    EXPECT_EQ(liveplacement::Ceil32(1), 32);
    EXPECT_EQ(liveplacement::Ceil32(128), 128);
    EXPECT_EQ(liveplacement::Ceil32(153.6), 160);
}

} // namespace
