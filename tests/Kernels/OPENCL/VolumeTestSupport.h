#pragma once

// Volumes, poses and launchers for the fusion volume kernel tests.
#include "Kernels/OPENCL/fusion_volume_math.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"
#include "tests/Kernels/OPENCL/KernelTestSupport.h"

#include <cstdint>
#include <vector>

namespace kerneltest {

// Sets up the process-wide OpenCL handle the launchers use and builds programs.
inline bool InitLaunchers(const std::vector<std::pair<const char*, std::vector<const char*>>>& programs)
{
    if (!LoadBuiltInDefaults() || !InitCLUtils(CLUtils::Handle()))
        return false;
    for (const auto& program : programs)
        if (!BuildProgram(program.first, program.second))
            return false;
    return true;
}

inline void ReleaseLaunchers() { ReleaseCLUtils(CLUtils::Handle()); }

// A host distance volume: (tsdf, weight) int16 pairs, x fastest.
struct HostVolume
{
    int X = 0, Y = 0, Z = 0;
    std::vector<short> data;

    HostVolume(int x, int y, int z) : X(x), Y(y), Z(z), data(static_cast<size_t>(2 * x * y * z), 0) {}
    short* At(int x, int y, int z) { return &data[2 * static_cast<size_t>((z * Y + y) * X + x)]; }
    const short* At(int x, int y, int z) const { return &data[2 * static_cast<size_t>((z * Y + y) * X + x)]; }

    DeviceArray2D<VolumeElement> Upload() const
    {
        DeviceArray2D<VolumeElement> device(Y * Z, X);
        device.Upload(reinterpret_cast<const VolumeElement*>(data.data()), static_cast<size_t>(X) * 4, Y * Z, X);
        return device;
    }
    static HostVolume Download(const DeviceArray2D<VolumeElement>& device, int x, int y, int z)
    {
        HostVolume host(x, y, z);
        device.Download(reinterpret_cast<VolumeElement*>(host.data.data()), static_cast<size_t>(x) * 4);
        return host;
    }
};

inline FusionMat33 Rotation(float r00, float r01, float r02, float r10, float r11, float r12, float r20, float r21,
                            float r22)
{
    FusionMat33 R;
    const float values[12] = {r00, r01, r02, 0, r10, r11, r12, 0, r20, r21, r22, 0};
    for (int i = 0; i < 12; ++i)
        R.m[i] = values[i];
    return R;
}

// Rotation about y by angle (radians).
inline FusionMat33 RotationY(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return Rotation(c, 0, s, 0, 1, 0, -s, 0, c);
}

inline fusionkernels::fvec3 Row(const FusionMat33& R, int row)
{
    return fusionkernels::fk_vec(R.m[row * 4], R.m[row * 4 + 1], R.m[row * 4 + 2]);
}
inline fusionkernels::fvec3 Vec(const FusionVec3& v) { return fusionkernels::fk_vec(v.x, v.y, v.z); }

template <typename T>
DeviceArray2D<T> Up2D(const std::vector<T>& host, int rows, int cols)
{
    DeviceArray2D<T> array(rows, cols);
    array.Upload(host.data(), static_cast<size_t>(cols) * sizeof(T), rows, cols);
    return array;
}

template <typename T>
std::vector<T> Down2D(const DeviceArray2D<T>& array)
{
    std::vector<T> host;
    array.Download(host);
    return host;
}

} // namespace kerneltest
