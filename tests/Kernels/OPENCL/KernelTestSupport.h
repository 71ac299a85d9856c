/*
 * Turns a kernel file into one self-contained source string, builds it through the CLUtils
 * singleton and runs single kernels from it. A test uploads host vectors with Up, streams
 * arguments into Args in the kernel's parameter order, calls Run, and reads results back with
 * Down. Run waits for the queue, so a Down that follows it sees finished output. The CLUtils
 * instance is shared state and must be initialised before a program is built.
 */
#pragma once

// Builds fusion programs from the kernel folder on this machine's OpenCL and
// launches them with packed arguments over plain device buffers.
#include "Kernels/OPENCL/fusion_kernel_math.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Mesh/FusionImp/OPENCL/containers_opencl.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace kerneltest {

// A program's text with each quoted include of the kernel folder put in
// place (the headers carry include guards).
inline std::string ProgramText(const char* name)
{
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    const QString dir = QStringLiteral(VELMORA_KERNEL_DIR "/");
    std::string text = read(dir + QLatin1String(name) + QStringLiteral(".cl"));
    const std::string directive = "#include \"";
    // Each search restarts at the beginning, so an include brought in by a header just pasted is
    // expanded too.
    for (size_t at = text.find(directive); at != std::string::npos; at = text.find(directive)) {
        const size_t end = text.find('"', at + directive.size());
        const std::string header = text.substr(at + directive.size(), end - at - directive.size());
        text.replace(at, end + 1 - at, read(dir + QString::fromStdString(header)));
    }
    return text;
}

inline bool BuildProgram(const char* name, const std::vector<const char*>& kernels)
{
    CLUtils& cl = CLUtils::Instance();
    if (!cl.AddProgramFromSource(ProgramText(name).c_str(), name))
        return false;
    for (const char* kernel : kernels)
        if (!cl.GetProgram(name)->AddKernel(kernel))
            return false;
    return true;
}

class Args
{
public:
    template <typename T>
    Args& operator<<(const T& value)
    {
        // sizeof(T) becomes the argument size, so the C++ type must match the kernel parameter:
        // 16.f gives 4 bytes, 16.0 would give 8.
        std::vector<char> bytes(sizeof(T));
        std::memcpy(bytes.data(), &value, sizeof(T));
        store_.push_back(bytes);
        return *this;
    }
    // More specialised than the overload above, so arrays pass their buffer handle instead of the
    // bytes of the wrapper object.
    template <typename T>
    Args& operator<<(const DeviceArray<T>& array)
    {
        return *this << array.Buffer();
    }

    bool Run(const char* program, const char* kernel, size_t cols, size_t rows)
    {
        std::vector<const void*> values;
        std::vector<size_t> sizes;
        for (const auto& bytes : store_) {
            values.push_back(bytes.data());
            sizes.push_back(bytes.size());
        }
        const size_t local[2] = {32, 8};
        // Rounded up to whole work-groups: 33 x 17 launches 64 x 24 items, so a kernel must itself
        // ignore items beyond the size in its arguments.
        const size_t global[2] = {(cols + 31) / 32 * 32, (rows + 7) / 8 * 8};
        CLUtils& cl = CLUtils::Instance();
        return cl.RunKernel(program, kernel, 2, global, local, values.data(), sizes.data()) &&
               clFinish(cl.Queue()) == CL_SUCCESS;
    }

private:
    std::vector<std::vector<char>> store_;
};

inline cl_float4 F3(float x, float y, float z)
{
    cl_float4 v;
    v.s[0] = x, v.s[1] = y, v.s[2] = z, v.s[3] = 0;
    return v;
}

template <typename T>
DeviceArray<T> Up(const std::vector<T>& host)
{
    DeviceArray<T> array;
    array.Upload(host.data(), host.size());
    return array;
}

template <typename T>
std::vector<T> Down(const DeviceArray<T>& array)
{
    std::vector<T> host(array.Size());
    array.Download(host.data());
    return host;
}

// Equal within tolerance, NaN matching NaN.
inline void ExpectClose(const std::vector<float>& a, const std::vector<float>& b, float tolerance)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) || std::isnan(b[i]))
            EXPECT_EQ(std::isnan(a[i]), std::isnan(b[i])) << i;
        else
            EXPECT_NEAR(a[i], b[i], tolerance) << i;
    }
}

} // namespace kerneltest
