#pragma once

#include <array>
#include <cstdint>

class FusionPreset;
struct CalibrationPair;
struct CutData;

// Where a fusion volume stands and how finely it is divided, before a
// tracker is built over it. Pure arithmetic; OrbFusion applies the result.
namespace volumeplacement {

using Mat4 = std::array<float, 16>; // column-major, translation in 12..14
using Float3 = std::array<float, 3>;

struct Layout
{
    std::array<int, 3> voxels{0, 0, 0};
    Float3 size{0, 0, 0}; // edge lengths, metres
    Mat4 initialPose{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float truncation = 0;
};

// The preset's voxels per side (512 without a preset), lowered to the
// largest multiple of 32 whose cube of 4-byte voxels fits one allocation.
int MaxVoxelsPerSide(const FusionPreset* preset, std::uint64_t maxMemAllocSize);

// The preset's box from min to max (metres, camera frame).
Layout LayoutBox(const FusionPreset& preset, int maxVoxels, const Float3& min, const Float3& max);

// A volume standing on the calibrated turntable cylinder, initialHeight
// tall, seen from the device whose pair (null: identity) relates it to the
// base camera.
Layout LayoutOnCylinder(const FusionPreset& preset, int maxVoxels, const CutData& cut, const CalibrationPair* pair,
                        float initialHeight);

// [R | t] inverted as [Rᵀ | −Rᵀt].
Mat4 RigidInverse(const Mat4& m);
Mat4 Multiply(const Mat4& a, const Mat4& b);

} // namespace volumeplacement
