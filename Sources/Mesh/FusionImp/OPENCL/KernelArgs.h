#pragma once

// Packs a fusion kernel's arguments as RunKernel takes them: a pointer and a
// byte size each (8 for a buffer, 4 for int and float, 2 for ushort, 16 for a
// 3-vector).
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"

#include <cstring>
#include <deque>
#include <vector>

class KernelArgs
{
public:
    template <typename T>
    KernelArgs& operator<<(const T& value)
    {
        static_assert(sizeof(T) <= 16, "kernel argument too large");
        Slot slot{};
        std::memcpy(slot.bytes, &value, sizeof(T));
        slot.size = sizeof(T);
        slots_.push_back(slot);
        return *this;
    }
    KernelArgs& operator<<(const FusionVec3& v)
    {
        cl_float4 packed;
        packed.s[0] = v.x, packed.s[1] = v.y, packed.s[2] = v.z, packed.s[3] = 0.f;
        return *this << packed;
    }
    // The three rows of a rotation.
    KernelArgs& operator<<(const FusionMat33& R)
    {
        for (int row = 0; row < 3; ++row)
            *this << FusionVec3{R.m[row * 4], R.m[row * 4 + 1], R.m[row * 4 + 2]};
        return *this;
    }
    KernelArgs& Coeffs(const DistortionCoeffs& k)
    {
        for (float value : k)
            *this << value;
        return *this;
    }

    bool Run(const char* program, const char* kernel, cl_uint dims, const size_t* global, const size_t* local) const
    {
        std::vector<const void*> values;
        std::vector<size_t> sizes;
        for (const Slot& slot : slots_) {
            values.push_back(slot.bytes);
            sizes.push_back(slot.size);
        }
        CLUtils* cl = CLUtils::Handle();
        return cl && cl->RunKernel(program, kernel, dims, global, local, values.data(), sizes.data());
    }

private:
    struct Slot
    {
        alignas(16) char bytes[16];
        size_t size;
    };
    std::deque<Slot> slots_;
};
