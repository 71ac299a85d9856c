#include "tests/support/OpenClPresence.h"
#include "Module/Filtering/Device/ProgramBuild.h"

#include "Module/Filtering/Device/FilterResources.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "tests/Module/Filtering/Device/FakeDeviceSource.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexafilter;

namespace {

const char* const kGoodSource = "__kernel void Twice(__global int* values) { values[get_global_id(0)] *= 2; }\n";

// This machine's OpenCL, CPU devices standing in for GPUs.
std::vector<cl_device_id> MachineDevices()
{
    return EnumerateGpuDeviceIds(SystemDeviceSource(), 0, true);
}

// Two sub-devices of the machine's first device, listed as the GPUs of one
// platform. No context can be made for the first, so its build fails.
class TwoSubDevices : public GpuDeviceSource
{
public:
    bool Make()
    {
        const std::vector<cl_device_id> roots = MachineDevices();
        if (roots.empty())
            return false;
        const cl_device_partition_property equally[] = {CL_DEVICE_PARTITION_EQUALLY, 1, 0};
        cl_uint count = 0;
        if (clCreateSubDevices(roots[0], equally, 0, nullptr, &count) != CL_SUCCESS || count < 2)
            return false;
        std::vector<cl_device_id> all(count);
        if (clCreateSubDevices(roots[0], equally, count, all.data(), nullptr) != CL_SUCCESS)
            return false;
        m_devices.assign(all.begin(), all.begin() + 2);
        for (size_t i = 2; i < all.size(); ++i)
            clReleaseDevice(all[i]);
        return true;
    }
    ~TwoSubDevices() override
    {
        for (cl_device_id device : m_devices)
            clReleaseDevice(device);
    }
    cl_device_id Device(size_t i) const { return m_devices[i]; }

    std::vector<cl_platform_id> Platforms() const override { return {reinterpret_cast<cl_platform_id>(1)}; }
    cl_int DeviceIds(cl_platform_id, cl_device_type, std::vector<cl_device_id>& ids) const override
    {
        ids = m_devices;
        return CL_SUCCESS;
    }
    bool DeviceInfo(cl_device_id device, cl_device_info what, std::string& bytes) const override
    {
        return SystemDeviceSource().DeviceInfo(device, what, bytes);
    }
    cl_context CreateContext(cl_device_id device) const override
    {
        return device == m_devices[0] ? nullptr : SystemDeviceSource().CreateContext(device);
    }

private:
    std::vector<cl_device_id> m_devices;
};

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(ProgramBuild, WithoutDevicesTheLogSaysSoAndTheReportIsEmpty)
{
    const BinaryBuildResult result = BuildProgramBinary(kGoodSource, velmoratest::FakeDeviceSource(), 0, true);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.log, "OpenCL binary creation log:\n\nError. No devices\n");
    EXPECT_EQ(result.report, "{\n  \"availableGpuDevices\": []\n}");
    EXPECT_FALSE(result.device());
    EXPECT_TRUE(result.binary.empty());
}

TEST(ProgramBuild, ABrokenSourceFailsOnEveryDevice)
{
    if (MachineDevices().empty())
        VELMORA_SKIP_WITHOUT_OPENCL("no OpenCL device");
    const BinaryBuildResult result =
        BuildProgramBinary("__kernel void Broken( { nonsense }", SystemDeviceSource(), 0, true);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.log.rfind("OpenCL binary creation log:\n\nBuilding kernel using device: \n{\n", 0), 0u) << result.log;
    EXPECT_NE(result.log.find("Build result: -11\n"), std::string::npos) << result.log;
    EXPECT_NE(result.log.find("Build log: \n"), std::string::npos);
    EXPECT_NE(result.log.find("Build status: -2\n"), std::string::npos) << result.log;
    EXPECT_EQ(result.log.substr(result.log.size() - 24), "Error. Bad build result\n");
    EXPECT_EQ(result.report, "") << "devices existed but none built";
    EXPECT_TRUE(result.binary.empty());
}

TEST(ProgramBuild, AFailedFirstDeviceLeavesTheSecondBuilt)
{
    TwoSubDevices source;
    if (!source.Make())
        GTEST_SKIP() << "no OpenCL device that splits in two";
    const BinaryBuildResult result = BuildProgramBinary(kGoodSource, source, 0, false);
    ASSERT_EQ(result.status, 0) << result.log;
    EXPECT_EQ(Count(result.log, "Building kernel using device: \n"), 2u) << result.log;
    const size_t second = result.log.rfind("Building kernel using device: \n");
    const std::string failed = "Build result: -44\nError. Empty build statuses\n";
    EXPECT_EQ(result.log.substr(second - failed.size(), failed.size()), failed) << result.log;
    EXPECT_EQ(result.log.substr(result.log.size() - 16), "Build status: 0\n") << result.log;
    EXPECT_EQ(result.device(), source.Device(1));
    EXPECT_FALSE(result.binary.empty());
    EXPECT_GT(result.localWorkSize.x, 0);
    const nlohmann::json report = nlohmann::json::parse(result.report);
    EXPECT_EQ(report["availableGpuDevices"].size(), 2u);
    EXPECT_EQ(report["selectedDevice"], DeviceInfoJson(source, source.Device(1)));
}

TEST(ProgramCreation, AFailedBuildIsRefusedWithoutOpenCL)
{
    OpenCLProgramData output;
    output.log = "old";
    EXPECT_FALSE(CreateProgramFromBinary(BinaryBuildResult(), output));
    EXPECT_EQ(output.log, "OpenCL program creation log:\n\nInvalid input status\n");
    EXPECT_FALSE(output.program());
}

class BuiltFilters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        if (MachineDevices().empty())
            VELMORA_SKIP_WITHOUT_OPENCL("no OpenCL device");
        build = BuildProgramBinary(GetFilterResource("filters"), SystemDeviceSource(), 0, true);
        ASSERT_EQ(build.status, 0) << build.log;
    }

    BinaryBuildResult build;
};

TEST_F(BuiltFilters, ACorruptedBinaryIsRefusedByTheDriver)
{
    BinaryBuildResult corrupted = build;
    for (size_t i = 0; i < corrupted.binary.size(); i += 7)
        corrupted.binary[i] ^= 0x5A;
    corrupted.binary.resize(corrupted.binary.size() / 3);
    OpenCLProgramData output;
    EXPECT_FALSE(CreateProgramFromBinary(corrupted, output));
    const std::string head = "OpenCL program creation log:\n\nProgram creation result: ";
    ASSERT_EQ(output.log.rfind(head, 0), 0u) << output.log;
    const size_t status = output.log.find("Binary load status: ");
    ASSERT_NE(status, std::string::npos) << output.log;
    EXPECT_NE(std::stoi(output.log.substr(status + 20)), 0) << output.log;
    EXPECT_EQ(output.log.substr(output.log.size() - 23), "Error. Bad load result\n");
    EXPECT_FALSE(output.queue());
}

TEST_F(BuiltFilters, EveryProgramHasItsOwnContextAndQueueOnTheKeptDevice)
{
    OpenCLProgramData first;
    OpenCLProgramData second;
    ASSERT_TRUE(CreateProgramFromBinary(build, first)) << first.log;
    ASSERT_TRUE(CreateProgramFromBinary(build, second)) << second.log;
    EXPECT_EQ(first.log.rfind("OpenCL program creation log:\n\nProgram creation result: 0\nBinary load status: 0\n"
                              "Build result: 0\n", 0),
              0u)
        << first.log;
    EXPECT_EQ(first.device(), build.device());
    EXPECT_EQ(second.device(), build.device());
    EXPECT_NE(first.program(), second.program());
    EXPECT_NE(first.queue(), second.queue());
    EXPECT_NE(first.program.getInfo<CL_PROGRAM_CONTEXT>()(), second.program.getInfo<CL_PROGRAM_CONTEXT>()());
    EXPECT_EQ(first.localWorkSize, build.localWorkSize);

    // A kernel of the loaded program runs with the filters' argument list.
    const int width = 5;
    const int height = 3;
    const int stride = 16;
    const int channels = 3;
    std::vector<unsigned char> pixels(stride * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i * 7);
    const cl::Context context = first.queue.getInfo<CL_QUEUE_CONTEXT>();
    cl::Buffer input(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, pixels.size(), pixels.data());
    std::vector<unsigned char> lut(768); // the identity table
    for (size_t i = 0; i < lut.size(); ++i)
        lut[i] = static_cast<unsigned char>(i % 256);
    cl::Buffer parameters(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, lut.size(), lut.data());
    cl::Buffer output(context, CL_MEM_READ_WRITE, pixels.size());
    cl::Kernel kernel(first.program, "ApplyLut");
    kernel.setArg(0, width);
    kernel.setArg(1, height);
    kernel.setArg(2, stride);
    kernel.setArg(3, channels);
    kernel.setArg(4, input);
    kernel.setArg(5, parameters);
    kernel.setArg(6, output);
    kernel.setArg(7, static_cast<cl_ulong>(reinterpret_cast<std::uintptr_t>(first.queue())));
    const auto up = [](int v, int m) { return (v + m - 1) / m * m; };
    const LocalWorkSize local = first.localWorkSize;
    ASSERT_EQ(first.queue.enqueueNDRangeKernel(kernel, cl::NullRange, cl::NDRange(up(width, local.x), up(height, local.y)),
                                               cl::NDRange(local.x, local.y)),
              CL_SUCCESS);
    std::vector<unsigned char> result(pixels.size(), 0);
    ASSERT_EQ(first.queue.enqueueReadBuffer(output, CL_TRUE, 0, result.size(), result.data()), CL_SUCCESS);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * channels; ++x)
            EXPECT_EQ(result[y * stride + x], pixels[y * stride + x]);
}
