// The depth and map launchers pass their kernels the right arguments: each
// launch equals the host twin of its kernel on a 100 x 75 image (launched
// over 128 x 80 items).
#include "tests/Kernels/OPENCL/VolumeTestSupport.h"

using namespace kerneltest;
namespace fk = fusionkernels;
using Depth = std::vector<std::uint16_t>;
using Map = std::vector<float>;

namespace {

class DepthLaunchers : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Plain and _distortions kernels are both listed because the vertex map and cylinder tests
        // run their launchers with the distortion flag at 0 and at 1.
        ASSERT_TRUE(InitLaunchers(
            {{"bilateral_pyrdown", {"bilateralKernel", "pyrDownKernel", "truncateDepthKernel"}},
             {"maps",
              {"computeVmapKernel", "computeVmapKernel_distortions", "transformMapsKernel", "computeNmapKernelEigen",
               "computeNmapRowsKernel", "resizeMapKernel", "resizeMapKernelNormalized"}},
             {"cut",
              {"cutByCylinder", "cutByCylinder_distortions", "cutByPlane", "cutByPlane_distortions",
               "cutByCylinderWithoutPlane", "cutByCylinderWithoutPlane_distortions"}}}));
    }
    static void TearDownTestSuite() { ReleaseLaunchers(); }
};

// The launch covers 10240 items for 7500 pixels. Items with x >= 100 or y >= 75 must write
// nothing: in a packed image, column 100 of one row is column 0 of the next. The odd row count
// also makes halving round down, 75 to 37.
constexpr int kCols = 100, kRows = 75;
// The four values differ from one another, as do the five coefficients below, so a launcher that
// swaps two arguments no longer matches its twin.
const FusionIntr kIntr{80.f, 82.f, 49.5f, 37.2f};
const DistortionCoeffs kK{0.06f, -0.02f, 0.001f, -0.002f, 0.004f};

// One pixel in 17 is a hole. The rest run from 255 at (0, 1) to 1907 at (99, 74), which crosses
// both limits of the truncation test.
Depth Scene()
{
    Depth depth(kCols * kRows);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x)
            depth[y * kCols + x] = (x * 7 + y * 3) % 17 == 0 ? 0 : static_cast<std::uint16_t>(250 + 13 * x + 5 * y);
    return depth;
}

// Three-plane maps: x planes equal (NaN matching NaN); y and z only where x
// is valid, since kernels mark an invalid pixel in its x plane alone.
void ExpectSameMap(const Map& gpu, const Map& cpu)
{
    ASSERT_EQ(gpu.size(), cpu.size());
    // The x, y and z planes follow one another. For 100 x 75 pixels a plane holds 7500 floats, so
    // pixel i has its y at i + 7500 and its z at i + 15000.
    const size_t plane = gpu.size() / 3;
    for (size_t i = 0; i < plane; ++i) {
        // Validity is compared first because EXPECT_NEAR fails whenever a NaN is involved, even if
        // both sides are NaN.
        ASSERT_EQ(std::isnan(gpu[i]), std::isnan(cpu[i])) << i;
        if (std::isnan(cpu[i]))
            continue;
        for (size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(gpu[i + c * plane], cpu[i + c * plane], 1e-5f) << i;
    }
}

} // namespace

TEST_F(DepthLaunchers, TruncationKeepsTheRangeInMillimetres)
{
    Depth depth = Scene();
    // Places the values on and just outside both limits at known pixels, since the scene itself
    // does not promise them.
    depth[0] = 299, depth[1] = 300, depth[2] = 1500, depth[3] = 1501;
    DeviceArray2D<std::uint16_t> device = Up2D(depth, kRows, kCols);
    // The launcher takes metres and the twin millimetres, so the match also covers the conversion
    // of 0.3 to 300 and 1.5 to 1500.
    LaunchTruncateDepth(device, 0.3f, 1.5f);
    Depth cpu = depth;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x)
            fk::fk_truncate_depth(cpu.data(), kCols, 300, 1500, x, y);
    const Depth gpu = Down2D(device);
    EXPECT_EQ(gpu, cpu);
    EXPECT_EQ((Depth{gpu[0], gpu[1], gpu[2], gpu[3]}), (Depth{0, 300, 1500, 0}));
}

TEST_F(DepthLaunchers, PyramidHalvesTheImage)
{
    const Depth depth = Scene();
    // dst starts empty; the launcher has to give it its size.
    DeviceArray2D<std::uint16_t> src = Up2D(depth, kRows, kCols), dst;
    LaunchPyrDown(src, dst);
    ASSERT_EQ(dst.Cols(), kCols / 2);
    ASSERT_EQ(dst.Rows(), kRows / 2);
    Depth cpu(static_cast<size_t>(dst.Cols() * dst.Rows()));
    for (int y = 0; y < dst.Rows(); ++y)
        for (int x = 0; x < dst.Cols(); ++x)
            fk::fk_pyr_down(depth.data(), kCols, kCols, kRows, cpu.data(), dst.Cols(), 30.f, x, y);
    EXPECT_EQ(Down2D(dst), cpu);
}

TEST_F(DepthLaunchers, MapsFollowTheirTwins)
{
    const Depth depth = Scene();
    DeviceArray2D<std::uint16_t> deviceDepth = Up2D(depth, kRows, kCols);
    for (int distorted : {0, 1}) {
        DeviceArray2D<float> vmap;
        ASSERT_TRUE(LaunchComputeVmap(kIntr, deviceDepth, vmap, distorted, kK));
        ASSERT_EQ(vmap.Rows(), 3 * kRows);
        // The fill value 7 marks entries the twin leaves alone. The scene ends at 1.907 m, so no
        // vertex coordinate gets near it, and a pixel that was skipped on one side shows up as a
        // mismatch.
        Map cpu(3 * kCols * kRows, 7.f);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kCols; ++x)
                fk::fk_compute_vmap(depth.data(), kCols, kRows, kCols, cpu.data(), 1.f / kIntr.fx, 1.f / kIntr.fy,
                                    kIntr.cx, kIntr.cy, distorted, kK[0], kK[1], kK[2], kK[3], kK[4], x, y);
        ExpectSameMap(Down2D(vmap), cpu);
    }

    DeviceArray2D<float> vmap, nmap;
    ASSERT_TRUE(LaunchComputeVmap(kIntr, deviceDepth, vmap, false, kK));
    LaunchComputeNmap(vmap, nmap);
    // From here on the twins read the maps downloaded from the device, not their own earlier
    // results. Each launch is thus judged alone, without rounding carried over from the step
    // before.
    const Map hostV = Down2D(vmap), gpuN = Down2D(nmap);
    Map cpuN(hostV.size(), 7.f);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x)
            fk::fk_compute_nmap(kCols, kRows, kCols, hostV.data(), cpuN.data(), x, y);
    const int plane = kCols * kRows;
    for (int i = 0; i < plane; ++i) {
        ASSERT_EQ(std::isnan(gpuN[i]), std::isnan(cpuN[i])) << i;
        if (std::isnan(cpuN[i]))
            continue;
        // A normal and its negation describe the same plane, so only the size of the dot product
        // counts. For unit vectors, 0.999 allows an angle of about 2.6 degrees.
        EXPECT_NEAR(std::fabs(gpuN[i] * cpuN[i] + gpuN[i + plane] * cpuN[i + plane] +
                                  gpuN[i + 2 * plane] * cpuN[i + 2 * plane]),
                        1.f, 1e-3f)
                << i;
    }

    const FusionMat33 R = RotationY(0.3f);
    const FusionVec3 t{0.1f, -0.2f, 0.3f};
    DeviceArray2D<float> vWorld, nWorld;
    LaunchTransformMaps(vmap, nmap, R, t, vWorld, nWorld);
    // The normals given to the twin are gpuN, not cpuN, because those two may differ in sign and
    // the transform would carry the difference along.
    Map cpuVW(hostV.size(), 7.f), cpuNW(hostV.size(), 7.f);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x)
            fk::fk_transform_maps(kCols, kRows, hostV.data(), gpuN.data(), Row(R, 0), Row(R, 1), Row(R, 2), Vec(t),
                                  cpuVW.data(), cpuNW.data(), x, y);
    ExpectSameMap(Down2D(vWorld), cpuVW);
    ExpectSameMap(Down2D(nWorld), cpuNW);

    for (int normalized : {0, 1}) {
        DeviceArray2D<float> half;
        const Map& source = normalized ? gpuN : hostV;
        if (normalized)
            LaunchResizeNmap(nmap, half);
        else
            LaunchResizeVmap(vmap, half);
        // Each plane is halved by itself: 3 * (75 / 2) = 111 rows, whereas halving the stacked 225
        // rows would give 112.
        ASSERT_EQ(half.Rows(), 3 * (kRows / 2));
        ASSERT_EQ(half.Cols(), kCols / 2);
        Map cpu(static_cast<size_t>(half.Rows() * half.Cols()), 7.f);
        for (int y = 0; y < kRows / 2; ++y)
            for (int x = 0; x < kCols / 2; ++x)
                fk::fk_resize_map(kCols / 2, kRows / 2, kCols, kRows, source.data(), cpu.data(), normalized, x, y);
        ExpectSameMap(Down2D(half), cpu);
    }
}

TEST_F(DepthLaunchers, CylinderCutsFollowTheirTwins)
{
    const Depth depth = Scene();
    const FusionVec3 base{0.f, -0.3f, 0.9f}, dir{0.f, 1.f, 0.f};
    const std::array<float, 4> cut{0.36f, 0.09f, 0.2f, 2.0f};
    for (int withPlane : {1, 0})
        for (int distorted : {0, 1}) {
            // The cut works in place, so each of the four combinations starts from a fresh upload.
            DeviceArray2D<std::uint16_t> device = Up2D(depth, kRows, kCols);
            ASSERT_TRUE(withPlane ? LaunchCutByCylinder(device, kIntr, base, dir, cut, distorted, kK)
                                  : LaunchCutByCylinderWithoutPlane(device, kIntr, base, dir, cut, distorted, kK));
            Depth cpu = depth;
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kCols; ++x)
                    fk::fk_cut_by_cylinder(cpu.data(), kCols, Vec(base), Vec(dir), kIntr.cx, kIntr.cy, 1.f / kIntr.fx,
                                           1.f / kIntr.fy, cut[0], cut[1], cut[2], cut[3], withPlane, distorted, kK[0],
                                           kK[1], kK[2], kK[3], kK[4], x, y);
            const Depth gpu = Down2D(device);
            EXPECT_EQ(gpu, cpu) << withPlane << distorted;
            // Guards against a cut that does nothing on either side. With its holes alone the
            // scene keeps about 7059 of 7500 pixels, just above the bound of 7500 * 15 / 16 =
            // 7031.
            int kept = 0;
            for (std::uint16_t d : gpu)
                kept += d != 0;
            EXPECT_GT(kept, 0);
            EXPECT_LT(kept, static_cast<int>(depth.size()) * 15 / 16) << "the cut must remove something";
        }
}
