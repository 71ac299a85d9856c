#pragma once

// Conversions between the tracker's double-precision poses and the float
// forms the kernels take.
#include "Sources/Mesh/FusionImp/FusionPoseMath.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"

#include <array>

namespace fusiontracker {

inline FusionMat33 ToKernelRotation(const fusionpose::Mat3& r)
{
    FusionMat33 m;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m.m[row * 4 + col] = static_cast<float>(r(row, col));
    return m;
}

inline FusionVec3 ToKernelVector(const fusionpose::Vec3& v)
{
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

// The upper-left block and last column of a column-major 4 x 4 matrix.
inline fusionpose::Mat3 RotationBlock(const std::array<float, 16>& pose)
{
    fusionpose::Mat3 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r(row, col) = pose[col * 4 + row];
    return r;
}

inline fusionpose::Vec3 TranslationColumn(const std::array<float, 16>& pose)
{
    return {pose[12], pose[13], pose[14]};
}

} // namespace fusiontracker
