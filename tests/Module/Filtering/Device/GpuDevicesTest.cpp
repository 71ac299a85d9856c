/*
 * Checks the split of a work group into two dimensions, the order in which devices are offered,
 * and the JSON report about them. Apart from one test that asks the real OpenCL system, the device
 * tests run on tables in a FakeDeviceSource. The ids it hands out mean something only to that
 * source, so the helpers pass the same source along to turn ids back into names.
 */
#include "tests/support/OpenClPresence.h"
#include "Module/Filtering/Device/GpuDevices.h"

#include "tests/Module/Filtering/Device/FakeDeviceSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexafilter;
using velmoratest::FakeDeviceSource;
using velmoratest::Gpu;

namespace {

std::vector<std::string> Names(const FakeDeviceSource& source, const std::vector<cl_device_id>& devices)
{
    std::vector<std::string> names;
    for (cl_device_id device : devices)
        names.push_back(DeviceInfoJson(source, device)["deviceName"].get<std::string>());
    return names;
}

std::vector<std::string> Ranked(const FakeDeviceSource& source, std::uint32_t preferred)
{
    return Names(source, EnumerateGpuDeviceIds(source, preferred, false));
}

} // namespace

TEST(LocalWorkSize, MostNearlySquareSplitOfTheGroupSize)
{
    struct Case
    {
        std::int64_t g, m0, m1;
        LocalWorkSize expected;
    };
    // The larger factor goes to x: 768 becomes 32 by 24 and not 48 by 16. A last value of 16 turns
    // 1024 into 64 by 16, but 16 in the middle leaves no split with x at least y, so the result is
    // 1 by 1. Zeros also give 1 by 1, never an empty size.
    const Case cases[] = {
        {256, 256, 256, {16, 16}},   {1024, 1024, 1024, {32, 32}}, {1024, 1024, 64, {32, 32}},
        {512, 512, 512, {32, 16}},   {768, 768, 768, {32, 24}},    {1024, 1024, 16, {64, 16}},
        {1024, 16, 1024, {1, 1}},    {4096, 4096, 4096, {64, 64}}, {0, 0, 0, {1, 1}},
        {7, 7, 7, {7, 1}},
    };
    for (const Case& c : cases) {
        const LocalWorkSize size = ComputeLocalWorkSize(c.g, c.m0, c.m1);
        EXPECT_EQ(size.x, c.expected.x) << c.g << " " << c.m0 << " " << c.m1;
        EXPECT_EQ(size.y, c.expected.y) << c.g << " " << c.m0 << " " << c.m1;
    }
}

TEST(LocalWorkSize, ReadsTheLimitsOfARealDevice)
{
    // CPU devices are allowed, so a machine with only a CPU implementation of OpenCL can still run
    // this test.
    const std::vector<cl_device_id> ids = EnumerateGpuDeviceIds(SystemDeviceSource(), 0, true);
    if (ids.empty())
        VELMORA_SKIP_WITHOUT_OPENCL("no OpenCL device");
    // The second argument makes the wrapper take a reference of its own, which balances the one it
    // releases when destroyed.
    const cl::Device device(ids[0], true);
    const std::string version = device.getInfo<CL_DEVICE_VERSION>();
    if (version.find("PoCL") == std::string::npos)
        GTEST_SKIP() << "the expected size is PoCL's";
    EXPECT_EQ(ComputeLocalWorkSize(device), (LocalWorkSize{64, 64}));
}

TEST(GpuRanking, PreferredVendorThenNvidiaAmdIntelThenTheRest)
{
    const FakeDeviceSource two = FakeDeviceSource::OnePlatform({Gpu(kVendorNvidia, "nv"), Gpu(kVendorIntel, "intel")});
    EXPECT_EQ(Ranked(two, kVendorIntel), (std::vector<std::string>{"intel", "nv"}));
    EXPECT_EQ(Ranked(two, 0), (std::vector<std::string>{"nv", "intel"}));
    EXPECT_EQ(Ranked(two, kVendorAmd), (std::vector<std::string>{"nv", "intel"})) << "an absent vendor changes nothing";

    FakeDeviceSource mixed;
    // The vendors are spread over two platforms, so the order must be formed across all of them.
    // Devices of equal rank keep the order they were listed in: intelA before intelB, other before
    // zero.
    mixed.platforms.push_back({{Gpu(0x1234, "other"), Gpu(kVendorIntel, "intelA"), Gpu(kVendorAmd, "amd")}});
    mixed.platforms.push_back({{Gpu(kVendorIntel, "intelB"), Gpu(0, "zero"), Gpu(kVendorNvidia, "nv")}});
    // A preference of 0 means none. It must not be matched against the device whose vendor id is
    // 0, which stays last.
    EXPECT_EQ(Ranked(mixed, 0), (std::vector<std::string>{"nv", "amd", "intelA", "intelB", "other", "zero"}));
    EXPECT_EQ(Ranked(mixed, 0x1234), (std::vector<std::string>{"other", "nv", "amd", "intelA", "intelB", "zero"}));
}

TEST(GpuRanking, PlatformsThatFailOrHaveNoGpuAddNothing)
{
    FakeDeviceSource source;
    // This platform does hold a GPU, but its listing answers with an error, so the device must not
    // appear and the later platforms must still be read.
    source.platforms.push_back({{Gpu(kVendorNvidia, "broken")}, CL_INVALID_PLATFORM});
    FakeDeviceSource::Device cpu = Gpu(kVendorIntel, "cpu");
    cpu.type = CL_DEVICE_TYPE_CPU;
    // Asked for GPUs, this platform answers that no device was found, which must not end the
    // listing either.
    source.platforms.push_back({{cpu}});
    source.platforms.push_back({{Gpu(kVendorAmd, "amd")}});
    EXPECT_EQ(Ranked(source, 0), (std::vector<std::string>{"amd"})) << "CPUs never stand beside GPUs";
    EXPECT_TRUE(Ranked(FakeDeviceSource(), 0).empty());
}

TEST(GpuRanking, CpuDevicesStandInOnlyWhenNoGpuExistsAndTheSwitchIsOn)
{
    FakeDeviceSource::Device cpu = Gpu(kVendorIntel, "cpu");
    cpu.type = CL_DEVICE_TYPE_CPU;
    const FakeDeviceSource source = FakeDeviceSource::OnePlatform({cpu});
    EXPECT_TRUE(EnumerateGpuDeviceIds(source, 0, false).empty());
    // The same source that was empty a line earlier now offers its CPU; only the switch differs.
    EXPECT_EQ(Names(source, EnumerateGpuDeviceIds(source, 0, true)), (std::vector<std::string>{"cpu"}));
    EXPECT_EQ(BuildDeviceReport(source, true)["availableGpuDevices"].size(), 1u);
    EXPECT_EQ(BuildDeviceReport(source, false)["availableGpuDevices"].size(), 0u);
}

TEST(DeviceReport, ListsTheDefaultOrderAsIndentedSortedJson)
{
    FakeDeviceSource::Device intel = Gpu(kVendorIntel, "Iris");
    intel.vendorName = "Intel(R) Corporation";
    intel.driver = "31.0.101";
    intel.memory = 8589934592ull;
    FakeDeviceSource::Device nameless = Gpu(kVendorNvidia, "");
    // Makes the name query fail. The device stays in the report with an empty name instead of
    // being dropped.
    nameless.name.reset();
    nameless.vendorName = "NVIDIA Corporation";
    nameless.driver = "551.23";
    nameless.memory = 4096;
    const FakeDeviceSource source = FakeDeviceSource::OnePlatform({intel, nameless});

    // The NVIDIA device is listed second in the table but comes first here, because the report
    // follows the default ranking. Keys are in alphabetical order and memorySize is a number, not
    // a text.
    EXPECT_EQ(WriteIndentedJson(BuildDeviceReport(source, false)),
              "{\n"
              "  \"availableGpuDevices\": [\n"
              "    {\n"
              "      \"deviceName\": \"\",\n"
              "      \"driverVersion\": \"551.23\",\n"
              "      \"memorySize\": 4096,\n"
              "      \"vendorName\": \"NVIDIA Corporation\"\n"
              "    },\n"
              "    {\n"
              "      \"deviceName\": \"Iris\",\n"
              "      \"driverVersion\": \"31.0.101\",\n"
              "      \"memorySize\": 8589934592,\n"
              "      \"vendorName\": \"Intel(R) Corporation\"\n"
              "    }\n"
              "  ]\n"
              "}");
    EXPECT_EQ(WriteIndentedJson(BuildDeviceReport(FakeDeviceSource(), true)), "{\n  \"availableGpuDevices\": []\n}");
}

TEST(DeviceReport, TextsKeepUtf8AndReplaceBrokenBytes)
{
    FakeDeviceSource::Device device = Gpu(kVendorAmd, "");
    // Valid UTF-8 apart from the last byte, since 0xFF cannot occur in UTF-8. That byte becomes
    // the replacement character U+FFFD, written as EF BF BD, and the rest stays unescaped.
    device.name = "Radeon\xE2\x84\xA2 \xFF";
    const FakeDeviceSource source = FakeDeviceSource::OnePlatform({device});
    const std::string text = WriteIndentedJson(BuildDeviceReport(source, false));
    EXPECT_NE(text.find("\"deviceName\": \"Radeon\xE2\x84\xA2 \xEF\xBF\xBD\""), std::string::npos) << text;
}
