/*
 * Runs the depth filters and cuts on the OpenCL device and checks them against the fk:: host
 * functions, and in places against values worked out by hand. A depth image goes up to a device
 * buffer, Args gathers the kernel arguments in order, Run launches one item per pixel, and Down
 * reads the result back. The host function is then called pixel by pixel on the same input. The
 * programs are built once for the suite, so the tests share the CLUtils singleton but no buffers.
 */
#include "tests/Kernels/OPENCL/KernelTestSupport.h"

#include <cstdint>

using namespace kerneltest;
namespace fk = fusionkernels;
using Depth = std::vector<std::uint16_t>;

namespace {

class DepthKernels : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The order matters: defaults, then the device, then the programs that need it. A failing
        // ASSERT returns from this function at once, so no program is built without a device.
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(CLUtils::Instance().Init());
        ASSERT_TRUE(BuildProgram("bilateral_pyrdown", {"bilateralKernel", "pyrDownKernel", "truncateDepthKernel"}));
        ASSERT_TRUE(BuildProgram("cut", {"cutByCylinder", "cutByCylinder_distortions", "cutByPlane",
                                         "cutByPlane_distortions", "cutByCylinderWithoutPlane",
                                         "cutByCylinderWithoutPlane_distortions"}));
    }
    static void TearDownTestSuite() { CLUtils::Instance().Release(); }
};

// Makes a repeatable image with holes. 91 is a multiple of 7, so y drops out of the hole test and
// the zeros form whole columns x = 0, 7, 14 and so on. The other pixels lie in 600..899, for
// example 613 at (1, 0).
Depth Pattern(int cols, int rows)
{
    Depth depth(static_cast<size_t>(cols * rows));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            depth[y * cols + x] = static_cast<std::uint16_t>((x * 37 + y * 91) % 7 == 0 ? 0 : 600 + (x * 13 + y * 7) % 300);
    return depth;
}

// Filters on both sides, compares them pixel by pixel, and returns the device result so that a
// caller can add checks on single pixels.
Depth Bilateral(const Depth& src, int cols, int rows, float space, float color)
{
    // The width goes in twice because the buffer is tightly packed: its row stride equals its
    // column count.
    DeviceArray<std::uint16_t> in = Up(src), out(src.size());
    EXPECT_TRUE((Args() << in << cols << cols << rows << out << space << color).Run("bilateral_pyrdown",
                                                                                     "bilateralKernel", cols, rows));
    Depth cpu(src.size());
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            fk::fk_bilateral(src.data(), cols, cols, rows, cpu.data(), space, color, x, y);
    const Depth gpu = Down(out);
    for (size_t i = 0; i < gpu.size(); ++i)
        EXPECT_NEAR(gpu[i], cpu[i], 1) << i; // exp differs by an ulp between the two sides
    return gpu;
}

} // namespace

// Both limits are inclusive: 300 and 1500 stay while 299 and 1501 become 0. A pixel that is
// already 0 stays 0.
TEST_F(DepthKernels, TruncationKeepsTheLimits)
{
    const Depth depth = {299, 300, 1500, 1501, 0, 800};
    DeviceArray<std::uint16_t> gpu = Up(depth);
    const cl_ushort minZ = 300, maxZ = 1500;
    ASSERT_TRUE((Args() << gpu << 6 << 6 << 1 << minZ << maxZ).Run("bilateral_pyrdown", "truncateDepthKernel", 6, 1));
    Depth cpu = depth;
    for (int x = 0; x < 6; ++x)
        fk::fk_truncate_depth(cpu.data(), 6, minZ, maxZ, x, 0);
    EXPECT_EQ(Down(gpu), (Depth{0, 300, 1500, 0, 0, 800}));
    EXPECT_EQ(cpu, Down(gpu));
}

TEST_F(DepthKernels, BilateralKeepsFlatBlocksAndIgnoresFarNeighbours)
{
    const float space = 0.5f / (4.5f * 4.5f), color = 0.5f / (30.f * 30.f);
    Bilateral(Pattern(37, 21), 37, 21, space, color);

    // The outlier sits one row above the centre, well inside its window. Its colour weight is
    // exp(-200 * 200 * 0.5 / 900), about 2e-10, so the mean still rounds to 1000.
    Depth flat(13 * 13, 1000);
    flat[5 * 13 + 6] = 1200; // 200 mm from the centre (6, 6)
    const Depth out = Bilateral(flat, 13, 13, space, color);
    EXPECT_EQ(out[6 * 13 + 6], 1000);
    EXPECT_EQ(out[0], 1000);

    // The last column never enters a window: its own pixel is filtered from its neighbours.
    Depth edge(16 * 4, 1000);
    for (int y = 0; y < 4; ++y)
        edge[y * 16 + 15] = 3000;
    // With no colour weight a step of 2000 mm costs nothing, so a single sample taken from column
    // 15 would pull these means above 1000.
    const Depth filtered = Bilateral(edge, 16, 4, space, 0.f); // no colour weight
    EXPECT_EQ(filtered[15], 1000);
    EXPECT_EQ(filtered[14], 1000);
}

TEST_F(DepthKernels, PyrDownHalvesAndAveragesWithin90mm)
{
    const int cols = 640, rows = 480;
    Depth src = Pattern(cols, rows);
    // Destination (10, 10): centre (20, 20) at 500, one 1 mm value in its window.
    for (int y = 18; y < 23; ++y)
        for (int x = 18; x < 23; ++x)
            src[y * cols + x] = 500;
    // The window is 5 x 5 pixels around (20, 20). The 1 is 499 away from the centre and is left
    // out; 580 is 80 away and counts. That leaves 23 values of 500 and one of 580, 12080 / 24,
    // which truncates to 503.
    src[19 * cols + 21] = 1;
    src[21 * cols + 19] = 580;
    DeviceArray<std::uint16_t> in = Up(src), out(320 * 240);
    ASSERT_TRUE((Args() << in << cols << cols << rows << out << 320 << 320 << 240 << 30.f)
                    .Run("bilateral_pyrdown", "pyrDownKernel", 320, 240));
    Depth cpu(320 * 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            fk::fk_pyr_down(src.data(), cols, cols, rows, cpu.data(), 320, 30.f, x, y);
    const Depth gpu = Down(out);
    // Exact equality is required here, unlike in the bilateral check, which allows a difference of
    // 1.
    EXPECT_EQ(gpu, cpu);
    EXPECT_EQ(gpu[10 * 320 + 10], (500 * 23 + 580) / 24);
}

TEST_F(DepthKernels, CutsMatchTheReferenceAndTheirBoundaries)
{
    // Inverse focal lengths 0 put every pixel at (0, 0, z).
    const int cols = 4, rows = 1;
    const cl_float4 intr = {{0.f, 0.f, 0.f, 0.f}}; // every pixel on the optical axis
    const cl_float4 base = F3(0.f, 0.f, 1.f), dir = F3(0.f, 0.f, 1.f); // axis 1 m along z from z = 1
    const cl_float4 params = {{1.f, 0.25f, 0.1f, 5.f}};
    const Depth depth = {1000, 2000, 2001, 999}; // d = 0, top, just past the top, behind the base
    struct Case
    {
        const char* kernel;
        int withCaps;
        Depth expected;
    };
    // On the axis the height above the base is z - 1, giving 0, 1, 1.001 and -0.001. With caps, 0
    // and 1 are kept, both ends included. Without caps all four stay, since their distance from
    // the axis is 0.
    const Case cases[] = {{"cutByCylinder", 1, {1000, 2000, 0, 0}},
                          {"cutByCylinderWithoutPlane", 0, {1000, 2000, 2001, 999}}};
    for (const Case& c : cases) {
        DeviceArray<std::uint16_t> gpu = Up(depth);
        ASSERT_TRUE((Args() << gpu << cols << cols << rows << base << dir << intr << params).Run("cut", c.kernel, 4, 1));
        Depth cpu = depth;
        for (int x = 0; x < cols; ++x)
            fk::fk_cut_by_cylinder(cpu.data(), cols, fk::fk_vec(0, 0, 1), fk::fk_vec(0, 0, 1), 0, 0, 0, 0, 1.f, 0.25f,
                                   0.1f, 5.f, c.withCaps, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(Down(gpu), c.expected) << c.kernel;
        EXPECT_EQ(cpu[0], c.expected[0]);
    }

    // Plane z = 1.5: s = z - 1.5 removes the point on the plane and the near one.
    const cl_float4 plane = {{0.f, 0.f, 1.f, -1.5f}};
    // 1500 gives s = 0 and 1400 gives s = -0.1, so both go. 6000 has s = 4.5, on the kept side,
    // and is removed by the 0.1 to 5 m depth range instead.
    DeviceArray<std::uint16_t> gpu = Up(Depth{1500, 1600, 1400, 6000});
    ASSERT_TRUE((Args() << gpu << cols << cols << rows << intr << plane << 0.1f << 5.f).Run("cut", "cutByPlane", 4, 1));
    EXPECT_EQ(Down(gpu), (Depth{0, 1600, 0, 0}));

    // The distorted forms against the reference over a whole image.
    const int w = 40, h = 30;
    const Depth image = Pattern(w, h);
    const float k[5] = {0.1f, -0.05f, 0.01f, -0.02f, 0.003f};
    const cl_float4 intr2 = {{20.f, 15.f, 1.f / 50.f, 1.f / 52.f}};
    const cl_float4 params2 = {{0.09f, 0.0225f, 0.3f, 1.0f}};
    const cl_float4 base2 = F3(0.f, 0.f, 0.6f), dir2 = F3(0.f, 0.f, 0.3f);
    // The cuts overwrite their input, so each kernel gets its own upload and each host function
    // its own copy.
    DeviceArray<std::uint16_t> cyl = Up(image), pl = Up(image);
    ASSERT_TRUE((Args() << cyl << w << w << h << base2 << dir2 << intr2 << params2 << k[0] << k[1] << k[2] << k[3]
                        << k[4])
                    .Run("cut", "cutByCylinder_distortions", w, h));
    // This plane passes through the camera centre; the host call below spells out its offset as
    // 0.f.
    ASSERT_TRUE((Args() << pl << w << w << h << intr2 << F3(0.1f, 0.2f, 1.f) << 0.3f << 1.0f << k[0] << k[1] << k[2]
                        << k[3] << k[4])
                    .Run("cut", "cutByPlane_distortions", w, h));
    Depth cpuCyl = image, cpuPl = image;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            fk::fk_cut_by_cylinder(cpuCyl.data(), w, fk::fk_vec(0, 0, 0.6f), fk::fk_vec(0, 0, 0.3f), 20.f, 15.f,
                                   1.f / 50.f, 1.f / 52.f, 0.09f, 0.0225f, 0.3f, 1.0f, 1, 1, k[0], k[1], k[2], k[3],
                                   k[4], x, y);
            fk::fk_cut_by_plane(cpuPl.data(), w, 20.f, 15.f, 1.f / 50.f, 1.f / 52.f, 0.1f, 0.2f, 1.f, 0.f, 0.3f, 1.0f,
                                1, k[0], k[1], k[2], k[3], k[4], x, y);
        }
    EXPECT_EQ(Down(cyl), cpuCyl);
    EXPECT_EQ(Down(pl), cpuPl);
}
