/*
 * Checks how a fusion volume is sized and placed, around a box or on a cylinder. The layout cases
 * start from the preset built by Sample() and vary the voxel cap, the truncation, the cut data or
 * the calibration pair. Sides are expected in multiples of 32 voxels, so a layout can cover more
 * metres than were asked for. Cylinder placement is checked by inverting the layout's pose and
 * mapping a known volume point back to world space.
 */
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/VolumePlacement.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace volumeplacement;
constexpr uint64_t kMiB = uint64_t(1) << 20;

Preset Sample()
{
    Preset preset;
    preset.MaxGPUVoxels = 512;
    preset.VoxelsPerMeter = 256;
    preset.TruncationDistance = 0.001f;
    preset.VolumeDelta = 0.1f;
    return preset;
}

TEST(VolumePlacement, MaxVoxelsPerSide)
{
    const Preset preset = Sample();
    struct Case { const FusionPreset* preset; uint64_t limit; int expected; };
    // The expected sides fit 4 bytes per voxel: 512³ * 4 is exactly 512 MiB. 256 MiB holds 2^26
    // voxels, a cube of about 406 a side, which drops to 384; 100 MiB gives about 297 and drops to
    // 288. A null preset is accepted, and a zero limit yields 0.
    const Case cases[] = {
        {&preset, 512 * kMiB, 512}, {&preset, 256 * kMiB, 384}, {nullptr, 512 * kMiB, 512},
        {nullptr, 100 * kMiB, 288}, {&preset, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaxVoxelsPerSide(c.preset, c.limit), c.expected) << c.limit;
}

TEST(VolumePlacement, BoxAtFullAndReducedResolution)
{
    const Preset preset = Sample();
    const Layout full = LayoutBox(preset, 512, {-0.5f, -0.5f, 0.3f}, {0.5f, 0.5f, 1.3f});
    EXPECT_EQ(full.voxels, (std::array<int, 3>{256, 256, 256}));
    EXPECT_EQ(full.size, (Float3{1, 1, 1}));
    EXPECT_FLOAT_EQ(full.initialPose[12], 0.5f);
    EXPECT_FLOAT_EQ(full.initialPose[13], 0.5f);
    EXPECT_FLOAT_EQ(full.initialPose[14], -0.3f);
    EXPECT_FLOAT_EQ(full.truncation, 2.1f / 256); // above the preset's 1 mm

    // One metre would take 256 voxels, but the cap is 128, so each voxel grows to 1/128 m and the
    // covered size stays the same.
    const Layout reduced = LayoutBox(preset, 128, {-0.5f, -0.5f, 0.3f}, {0.5f, 0.5f, 1.3f});
    EXPECT_EQ(reduced.voxels, (std::array<int, 3>{128, 128, 128}));
    EXPECT_EQ(reduced.size, (Float3{1, 1, 1}));

    Preset wide = preset;
    wide.TruncationDistance = 0.03f;
    EXPECT_FLOAT_EQ(LayoutBox(wide, 512, {0, 0, 0}, {0.5f, 0.25f, 0.1f}).truncation, 0.03f);
    const Layout flat = LayoutBox(wide, 512, {0, 0, 0}, {0.5f, 0.25f, 0.1f});
    EXPECT_EQ(flat.voxels, (std::array<int, 3>{128, 64, 32})); // 25.6 rounds up to 32
    EXPECT_FLOAT_EQ(flat.size[2], 0.125f);
}

// Points the layout's pose maps from the volume into the camera frame.
Float3 Apply(const Mat4& m, const Float3& p)
{
    // Matrices are column-major with the translation in elements 12 to 14. The bottom row is
    // ignored, so m must be affine.
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

TEST(VolumePlacement, CylinderStandsOnItsBase)
{
    const Preset preset = Sample();
    CutData cut;
    cut.Serial = "S";
    // Radius 0.2 m: the diameter 0.4 plus VolumeDelta 0.1 gives 0.5 m, or 128 voxels. The height
    // 0.6 * 256 = 153.6 rounds up to 160, hence 0.625 m.
    cut.RadiusSq = 0.04f;
    cut.CylPosX = 0.1f;
    cut.CylPosY = 0.2f;
    cut.CylPosZ = 0.9f;
    cut.CylDirY = 1; // up axis (0, 1, 0) once flipped
    const Layout layout = LayoutOnCylinder(preset, 512, cut, nullptr, 0.6f);
    EXPECT_EQ(layout.voxels, (std::array<int, 3>{128, 160, 128}));
    EXPECT_FLOAT_EQ(layout.size[0], 0.5f);
    EXPECT_FLOAT_EQ(layout.size[1], 0.625f);
    EXPECT_FLOAT_EQ(layout.size[2], 0.5f);

    // The volume's base centre lies on the axis, VolumeDelta / 2 above the
    // flipped cylinder position: pose⁻¹ takes it there.
    const Mat4 volumeToWorld = RigidInverse(layout.initialPose);
    // The base sits at the volume's largest y, halfway along x and z.
    const Float3 base = Apply(volumeToWorld, {0.25f, 0.625f, 0.25f});
    EXPECT_NEAR(base[0], 0.1f, 1e-5);
    EXPECT_NEAR(base[1], -0.2f + 0.05f, 1e-5);
    EXPECT_NEAR(base[2], 0.9f, 1e-5);

    // A calibration pair moves the whole placement: pose = V⁻¹ P⁻¹.
    CalibrationPair pair;
    pair.Transform[12] = 0.3f;
    const Layout moved = LayoutOnCylinder(preset, 512, cut, &pair, 0.6f);
    const Float3 seen = Apply(RigidInverse(moved.initialPose), {0.25f, 0.625f, 0.25f});
    EXPECT_NEAR(seen[0], 0.4f, 1e-5);

    // A lower device limit coarsens the voxels, not the shape.
    const Layout coarse = LayoutOnCylinder(preset, 128, cut, nullptr, 0.6f);
    EXPECT_EQ(coarse.voxels[1], 128); // s = 213: 0.6 * 213 = 127.8
    EXPECT_EQ(coarse.voxels[0], 128);
}

TEST(VolumePlacement, RigidInverse)
{
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    // The non-zero translation matters: a transpose alone would invert the rotation but leave the
    // product off identity.
    const Mat4 m{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    const Mat4 identity = Multiply(m, RigidInverse(m));
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(identity[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-6) << i;
}

} // namespace
