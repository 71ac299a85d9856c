/*
 * Exercises the OpenCL wrapper from adapter choice to running kernels. The selection, driver and
 * text tests feed in hand-made adapters, while the kernel and loading tests call Init() and need a
 * real OpenCL runtime, which may be a CPU one. Programs are then built from source text, from a
 * packed or plain table, or from a folder, and looked up by name. Log output is captured in a
 * shared list, so a test can tell a silent refusal from a reported one.
 */
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/support/TempDir.h"

#include <lzo/lzo1x.h>

#include <QDir>
#include <cstring>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Filled by the listener for the whole suite. SetUp empties it, and a test clears it again before
// checking which messages one call produced.
QStringList g_log;
void Record(const QString& text, bool) { g_log.append(text); }

AdapterInfo Gpu(std::uint32_t vendor, const char* name)
{
    AdapterInfo info;
    info.vendorId = vendor;
    info.deviceName = QString::fromLatin1(name);
    return info;
}

class CLUtilsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        LogHub::AddLogListener(&Record);
    }
    void SetUp() override
    {
        g_log.clear();
        // The settings are shared by the whole process and some tests change them, so they are put
        // back before each test.
        Settings::General().PreferredAdapter = 0;
        Settings::General().AllowCpuOpenCL = true;
    }
    void TearDown() override { cl.Release(); }
    CLUtils cl;
};

// The i < n guard lets the global size exceed the array length: work items past the end write
// nothing.
const char* const kAdd = "__kernel void add(__global const float* a, __global const float* b, "
                         "__global float* c, int n) { int i = get_global_id(0); if (i < n) c[i] = a[i] + b[i]; }";

// Appends the low byte first whatever the host's byte order, so 1 becomes 01 00 00 00.
void Put32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Builds a packed table: the plain size, the packed size, then the LZO stream. sizeDelta falsifies
// only the stated plain size and leaves the stream intact.
QByteArray Pack(const QByteArray& plain, int sizeDelta = 0)
{
    lzo_init();
    std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
    // LZO1X can expand data that does not compress, by at most a sixteenth plus 67 bytes, and the
    // compressor does not check the output's room.
    QByteArray stream(plain.size() + plain.size() / 16 + 67, '\0');
    lzo_uint packed = 0;
    lzo1x_1_compress(reinterpret_cast<const unsigned char*>(plain.constData()), plain.size(),
                     reinterpret_cast<unsigned char*>(stream.data()), &packed, work.data());
    QByteArray out;
    Put32(out, static_cast<std::uint32_t>(plain.size() + sizeDelta));
    Put32(out, static_cast<std::uint32_t>(packed));
    out.append(stream.constData(), static_cast<int>(packed));
    return out;
}

} // namespace

TEST_F(CLUtilsTest, SelectsByPreferenceThenFirstNonIntel)
{
    const AdapterInfo amd = Gpu(0x1002, "amd"), intel = Gpu(0x8086, "intel"), nv1 = Gpu(0x10DE, "nv1"),
                      nv2 = Gpu(0x10DE, "nv2"), intel2 = Gpu(0x8086, "intel2");
    AdapterInfo cpu = Gpu(0x8086, "cpu");
    cpu.isGpu = false;
    struct Case
    {
        std::vector<AdapterInfo> adapters;
        int preferred;
        bool allowCpu;
        int expected;
    };
    // Preference 0 means no preference, so {intel, amd} gives 1, the first GPU not from Intel.
    // Other values are zero-based indices, and 3 with two adapters ends on the last one. Any GPU,
    // even Intel's, comes before a CPU, which is taken only if allowed; -1 means nothing is
    // usable.
    const Case cases[] = {
        {{intel, amd}, 0, false, 1},   {{amd, intel}, 3, false, 1},  {{nv1, nv2}, 1, false, 1},
        {{intel, intel2}, 0, false, 0}, {{cpu}, 0, false, -1},      {{cpu}, 0, true, 0},
        {{cpu, intel}, 0, true, 1},    {{}, 0, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectAdapter(c.adapters, c.preferred, c.allowCpu), c.expected) << c.preferred;
}

TEST_F(CLUtilsTest, DriverVersionReadsLikeAtoiAndOnlyNvidiaIsChecked)
{
    struct Case
    {
        const char* text;
        std::uint32_t vendor;
        bool passes;
    };
    // The lowest accepted version is 365.19. The major number decides first: 364.99 fails despite
    // its larger minor part, and 366.0 passes despite its smaller one.
    const Case cases[] = {{"365.19", 0x10DE, true}, {"365.18", 0x10DE, false}, {"364.99", 0x10DE, false},
                          {"366.0", 0x10DE, true},  {"1.0", 0x1002, true},     {"0.1", 0x8086, true}};
    for (const Case& c : cases) {
        AdapterInfo info = Gpu(c.vendor, "gpu");
        ParseDriverVersion(c.text, info.driverMajor, info.driverMinor);
        ASSERT_TRUE(cl.InitFromAdapters({info}));
        EXPECT_EQ(cl.CheckDriverVersion(), c.passes) << c.text;
    }
    // The minor part starts at 7 to show that text without a dot resets it to 0 and does not leave
    // the old value.
    int major = 0, minor = 7;
    ParseDriverVersion("400", major, minor);
    EXPECT_EQ(major, 400);
    EXPECT_EQ(minor, 0);
    EXPECT_FALSE(CheckCLDriver(nullptr));
}

TEST_F(CLUtilsTest, AdapterTextOfOneAdapter)
{
    AdapterInfo info = Gpu(0x1002, "Dev");
    info.platformName = QStringLiteral("Plat");
    info.vendor = QStringLiteral("Ven");
    info.maxMemAllocSize = 1234;
    ASSERT_TRUE(cl.InitFromAdapters({info}));
    const QString block = QStringLiteral("Platform: Plat\r\nVendor: Ven\r\nDevice: Dev\r\nMaxMemAllocSize: 1234\r\n\r\n");
    EXPECT_EQ(cl.GetAdaptersInfo(),
              QStringLiteral("Adapters Count: 1\r\n[0]\r\n") + block + QStringLiteral("Selected Adapter\r\n") + block);
    Settings::General().AllowCpuOpenCL = false;
    // Without a usable adapter, initialisation fails and the selection reads as a placeholder
    // named Empty.
    info.isGpu = false;
    EXPECT_FALSE(cl.InitFromAdapters({info}));
    EXPECT_EQ(cl.Selected().deviceName, QStringLiteral("Empty"));
}

TEST_F(CLUtilsTest, RunsAKernelBuiltFromSourceOnThisMachine)
{
    ASSERT_TRUE(cl.Init()) << "PoCL is expected through the CPU switch";
    ASSERT_TRUE(cl.AddProgramFromSource(kAdd, "sum"));
    ASSERT_TRUE(cl.GetProgram("sum")->AddKernel("add"));
    EXPECT_EQ(cl.GetProgram("sum")->GetKernel("add")->argCount, 4u);

    const int n = 5;
    float a[n] = {1, 2, 3, 4, 5}, b[n] = {10, 20, 30, 40, 50}, c[n] = {};
    cl_int err = CL_SUCCESS;
    cl_mem ba = clCreateBuffer(cl.Context(), CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, sizeof a, a, &err);
    cl_mem bb = clCreateBuffer(cl.Context(), CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, sizeof b, b, &err);
    cl_mem bc = clCreateBuffer(cl.Context(), CL_MEM_WRITE_ONLY, sizeof c, nullptr, &err);
    // Each argument is passed as a pointer to its value plus a size, as clSetKernelArg takes them.
    // For a buffer that means the address and size of the cl_mem handle, not of the data.
    const void* values[] = {&ba, &bb, &bc, &n};
    const size_t sizes[] = {sizeof ba, sizeof bb, sizeof bc, sizeof n};
    // Eight work items for five values, so the kernel's bound check is really used.
    const size_t global = 8;
    ASSERT_TRUE(cl.RunKernel("sum", "add", 1, &global, nullptr, values, sizes));
    clEnqueueReadBuffer(cl.Queue(), bc, CL_TRUE, 0, sizeof c, c, 0, nullptr, nullptr);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(c[i], a[i] + b[i]);
    for (cl_mem m : {ba, bb, bc})
        clReleaseMemObject(m);

    // Unknown kernel or program names are refused without a log entry, unlike a failed AddKernel
    // or build below.
    g_log.clear();
    EXPECT_FALSE(cl.RunKernel("sum", "nope", 1, &global, nullptr, values, sizes));
    EXPECT_FALSE(cl.RunKernel("none", "add", 1, &global, nullptr, values, sizes));
    EXPECT_TRUE(g_log.isEmpty());

    EXPECT_FALSE(cl.GetProgram("sum")->AddKernel("missing"));
    ASSERT_FALSE(g_log.isEmpty());
    EXPECT_TRUE(g_log.last().startsWith(QStringLiteral("OpenCL Error!!! Sources/Mesh/FusionImp/OPENCL/CLUtils ")));

    g_log.clear();
    EXPECT_FALSE(cl.AddProgramFromSource("__kernel void broken( {", "bad"));
    ASSERT_FALSE(g_log.isEmpty());
    EXPECT_TRUE(g_log.first().startsWith(QStringLiteral("Building kernel failed: \r\n")));
    EXPECT_EQ(cl.GetProgram("bad"), nullptr);
}

TEST_F(CLUtilsTest, MalformedTablesFailTheLoad)
{
    ASSERT_TRUE(cl.Init());
    // The plain layout is a program count, then a name and a source for each program, both
    // preceded by their length. The lengths include the terminating zero, hence 4 for "sum".
    QByteArray plain;
    Put32(plain, 1);
    Put32(plain, 4);
    plain.append("sum", 4);
    Put32(plain, static_cast<std::uint32_t>(std::strlen(kAdd) + 1));
    plain.append(kAdd, static_cast<int>(std::strlen(kAdd) + 1));

    // A table that decodes builds its program, then stops at the missing fusion programs.
    EXPECT_FALSE(cl.LoadProgramsFromPackedTable(Pack(plain)));
    EXPECT_NE(cl.GetProgram("sum"), nullptr);
    // Starting afresh drops the program built above, so the lookup after the three bad tables
    // shows that none of them added one.
    cl.Release();
    ASSERT_TRUE(cl.Init());
    EXPECT_FALSE(cl.LoadProgramsFromPackedTable(Pack(plain, 1)));
    EXPECT_FALSE(cl.LoadProgramsFromPackedTable(Pack(plain, -1)));
    // Twelve bytes keep both size fields and only four bytes of the stream, less than the packed
    // size promises.
    EXPECT_FALSE(cl.LoadProgramsFromPackedTable(Pack(plain).left(12)));
    EXPECT_EQ(cl.GetProgram("sum"), nullptr);

    QByteArray zeroCount;
    Put32(zeroCount, 0);
    QByteArray zeroName;
    Put32(zeroName, 1);
    Put32(zeroName, 0);
    // These go straight to the unpacked format: no programs, an empty name, no data at all, and a
    // count cut off after two of its four bytes.
    for (const QByteArray& table : {zeroCount, zeroName, QByteArray(), QByteArray("\x01\x00", 2)})
        EXPECT_FALSE(cl.LoadProgramsFromBinaryTable(table));
}

TEST_F(CLUtilsTest, FileModeStopsAtAMissingFileKeepingEarlierPrograms)
{
    velmoratest::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path());
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("Kernels/OPENCL")));
    QFile file(folder + QStringLiteral("/Kernels/OPENCL/tsdf_volume.cl"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The one file present defines all its kernels, with trivial bodies, so it loads and the
    // failure comes from a later file.
    for (const char* k : {"initializeVolume", "scaleDepth", "scaleDepth_distortions", "tsdf23",
                          "initializeColorVolume", "integrateVolumeWithColor"})
        file.write(QByteArray("__kernel void ") + k + "(__global int* p) { p[0] = 1; }\n");
    file.close();
    ASSERT_TRUE(cl.Init());
    EXPECT_FALSE(cl.LoadProgramsFromFolder(folder));
    ASSERT_NE(cl.GetProgram("tsdf_volume"), nullptr);
    EXPECT_NE(cl.GetProgram("tsdf_volume")->GetKernel("tsdf23"), nullptr);
    EXPECT_EQ(cl.ProgramCount(), 1u);
}
