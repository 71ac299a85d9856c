/*
 * Turns a preset and either a box or a turntable cylinder into a voxel grid with edge lengths, an
 * initial pose and a truncation distance. Both layouts follow the same path: lower the density if
 * the longest edge would need more than maxVoxels, round the counts up to multiples of 32, derive
 * the edge lengths from those counts, then set the pose. The truncation comes last because it
 * reads both counts and sizes. The matrix helpers at the end serve the cylinder's pose, and no
 * state is kept between calls.
 */
#include "Sources/Mesh/Fusion/VolumePlacement.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <algorithm>
#include <cmath>

namespace volumeplacement {

namespace {

constexpr int kDefaultMaxVoxels = 512;

// The multiple of 32 at or above x: 300 / 32 is 9.375, rounded up to 10, so 320. An exact 320
// stays 320.
int Ceil32(float x) { return 32 * static_cast<int>(std::ceil(x / 32.0f)); }

Float3 Cross(const Float3& a, const Float3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A zero vector stays as it is.
Float3 Normalised(const Float3& v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0f)
        return v;
    return {v[0] / length, v[1] / length, v[2] / length};
}

// Truncation at least 2.1 voxels of the coarsest axis.
float Truncation(const FusionPreset& preset, const Layout& layout)
{
    // Both layouts divide their counts by one density, so edge is one over the density really
    // used, not the preset's. At 256 voxels per metre it is 3.9 mm and the lower bound is 8.2 mm.
    float edge = 0;
    for (int i = 0; i < 3; ++i)
        edge = std::max(edge, layout.size[static_cast<size_t>(i)] / static_cast<float>(layout.voxels[static_cast<size_t>(i)]));
    const float least = 2.1f * edge;
    return preset.TruncationDistance > least ? preset.TruncationDistance : least;
}

} // namespace

int MaxVoxelsPerSide(const FusionPreset* preset, std::uint64_t maxMemAllocSize)
{
    const int n = preset != nullptr ? preset->MaxGPUVoxels : kDefaultMaxVoxels;
    // Worked out in double, as the byte count of a large cube does not fit an int. 512 a side
    // needs 536870912 bytes; with only 268435456 allowed, the cube root of a quarter is about 406,
    // which goes down to 12 x 32 = 384. A count that fits is returned unrounded.
    const double cube = 4.0 * static_cast<double>(n) * n * n;
    if (cube <= static_cast<double>(maxMemAllocSize))
        return n;
    return 32 * static_cast<int>(std::floor(std::cbrt(static_cast<double>(maxMemAllocSize) / 4.0) / 32.0));
}

Layout LayoutBox(const FusionPreset& preset, int maxVoxels, const Float3& min, const Float3& max)
{
    int s = preset.VoxelsPerMeter;
    const Float3 d{max[0] - min[0], max[1] - min[1], max[2] - min[2]};
    const float g = std::max({d[0], d[1], d[2]});
    // The lowered density is cut to a whole number, so density times g stays within maxVoxels. For
    // 3 m and 512 voxels, 170.67 becomes 170 and the axis gets Ceil32(510) = 512.
    if (Ceil32(g * static_cast<float>(s)) > maxVoxels)
        s = static_cast<int>(static_cast<float>(maxVoxels) / g);
    Layout layout;
    for (size_t i = 0; i < 3; ++i) {
        layout.voxels[i] = std::min(maxVoxels, Ceil32(static_cast<float>(s) * d[i]));
        // Taken from the rounded count, not from d, so voxels stay cubes; the volume may end up
        // larger than the box asked for, here 512 / 170 = 3.01 m instead of 3 m.
        layout.size[i] = static_cast<float>(layout.voxels[i]) / static_cast<float>(s);
    }
    // The box's centre in x goes to the middle of the volume and min[2] to its z = 0 face. The y
    // term is added because the box's y runs against the volume's: with y from 0 to 1, the point
    // at -0.5 lands at mid-height.
    layout.initialPose[12] = layout.size[0] / 2 - (min[0] + max[0]) / 2;
    layout.initialPose[13] = layout.size[1] / 2 + (min[1] + max[1]) / 2;
    layout.initialPose[14] = -min[2];
    layout.truncation = Truncation(preset, layout);
    return layout;
}

Layout LayoutOnCylinder(const FusionPreset& preset, int maxVoxels, const CutData& cut, const CalibrationPair* pair,
                        float initialHeight)
{
    int s = preset.VoxelsPerMeter;
    const float width = 2.0f * std::sqrt(cut.RadiusSq) + preset.VolumeDelta;
    const float e = std::max(width, initialHeight);
    if (Ceil32(e * static_cast<float>(s)) > maxVoxels)
        s = static_cast<int>(static_cast<float>(maxVoxels) / e);
    Layout layout;
    layout.voxels[0] = layout.voxels[2] = std::min(maxVoxels, Ceil32(static_cast<float>(s) * width));
    layout.voxels[1] = std::min(maxVoxels, Ceil32(static_cast<float>(s) * initialHeight));
    for (size_t i = 0; i < 3; ++i)
        layout.size[i] = static_cast<float>(layout.voxels[i]) / static_cast<float>(s);

    // The cylinder's up axis in the volume's frame (y flipped), and a basis
    // around it.
    const Float3 a = Normalised({-cut.CylDirX, cut.CylDirY, -cut.CylDirZ});
    // The x axis only helps to find a perpendicular, so the cylinder must not lie along it. For an
    // upright a = (0, 1, 0), b1 is (0, 0, 1), b2 is (1, 0, 0) and b3 is (0, 0, 1), which makes the
    // rotation the identity.
    const Float3 b1 = Normalised(Cross({1, 0, 0}, a));
    const Float3 b2 = Normalised(Cross(a, b1));
    const Float3 b3 = Normalised(Cross(b2, a));
    const float halfDelta = preset.VolumeDelta / 2;
    const Float3 c{a[0] * halfDelta + cut.CylPosX, a[1] * halfDelta - cut.CylPosY, a[2] * halfDelta + cut.CylPosZ};
    // Moves the centre of the volume's face at y = size[1] to the origin, so that this point lands
    // on c after the rotation.
    const Float3 t0{-layout.size[0] / 2, -layout.size[1], -layout.size[2] / 2};

    Mat4 volume{b2[0], b2[1], b2[2], 0, a[0], a[1], a[2], 0, b3[0], b3[1], b3[2], 0, 0, 0, 0, 1};
    for (size_t r = 0; r < 3; ++r)
        volume[12 + r] = volume[r] * t0[0] + volume[4 + r] * t0[1] + volume[8 + r] * t0[2] + c[r];

    const Mat4 calibration = pair != nullptr ? pair->Transform : Layout{}.initialPose;
    // Read from right to left: a point first goes through the inverse calibration, then through
    // the inverse of the volume's pose, and ends in volume coordinates.
    layout.initialPose = Multiply(RigidInverse(volume), RigidInverse(calibration));
    layout.truncation = Truncation(preset, layout);
    return layout;
}

Mat4 RigidInverse(const Mat4& m)
{
    // Valid only for a rotation with a translation, since the transpose stands in for the inverse.
    // The second loop reads the transposed block from out, so it has to follow the first.
    Mat4 out{};
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c)
            out[c * 4 + r] = m[r * 4 + c];
    for (size_t r = 0; r < 3; ++r)
        out[12 + r] = -(out[r] * m[12] + out[4 + r] * m[13] + out[8 + r] * m[14]);
    out[15] = 1;
    return out;
}

Mat4 Multiply(const Mat4& a, const Mat4& b)
{
    Mat4 out{};
    for (size_t c = 0; c < 4; ++c)
        for (size_t r = 0; r < 4; ++r) {
            float sum = 0;
            for (size_t k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
    return out;
}

} // namespace volumeplacement
