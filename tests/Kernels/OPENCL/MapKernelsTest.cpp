/*
 * Runs the map kernels on the device and checks them against the fk_ functions on the host or, for
 * the row kernel, against the per-pixel kernel. Maps are planar: all x values, then all y, then
 * all z, with NaN in the x plane marking an invalid pixel. Outputs are filled with a marker value
 * first, so a test can tell what a kernel left untouched. The fixture's tests need the suite's
 * setup to have succeeded, while the eigen solver test runs on the host alone.
 */
#include "tests/Kernels/OPENCL/KernelTestSupport.h"

#include <Eigen/Eigenvalues>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

using namespace kerneltest;
namespace fk = fusionkernels;
using Map = std::vector<float>;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

class MapKernels : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(CLUtils::Instance().Init());
        ASSERT_TRUE(BuildProgram("maps", {"computeVmapKernel", "computeVmapKernel_distortions", "transformMapsKernel",
                                          "computeNmapKernelEigen", "computeNmapRowsKernel", "resizeMapKernel",
                                          "resizeMapKernelNormalized"}));
    }
    static void TearDownTestSuite() { CLUtils::Instance().Release(); }
};

// A tilted wall with holes, as a vertex map of cols x rows.
Map Wall(int cols, int rows, float tilt, int holeEvery)
{
    // The 7 stays in the y and z planes of a hole, since just x is overwritten there.
    Map map(static_cast<size_t>(3 * rows * cols), 7.f);
    for (int v = 0; v < rows; ++v)
        for (int u = 0; u < cols; ++u) {
            const int i = v * cols + u;
            // Zero means no holes and also keeps the modulo from dividing by zero. Pixel (0, 0) is
            // a hole for any other period, which the transform test counts on.
            if (holeEvery && (u * 7 + v * 3) % holeEvery == 0) {
                map[i] = kNaN;
                continue;
            }
            const float x = (u - cols / 2) * 0.002f, y = (v - rows / 2) * 0.002f;
            map[i] = x;
            map[i + rows * cols] = y;
            // The last term ripples the depth by up to 0.4 mm, so even tilt 0 is not an exact
            // plane.
            map[i + 2 * rows * cols] = 1.f + tilt * x + 0.3f * tilt * y + 0.0001f * ((u * v) % 5);
        }
    return map;
}

// Computes normals on both sides, checks them against each other and returns the device's map. The
// checks are EXPECT because ASSERT cannot be used in a function that returns a value.
Map Normals(const Map& vmap, int cols, int rows)
{
    DeviceArray<float> in = Up(vmap), out = Up(Map(vmap.size(), 7.f));
    EXPECT_TRUE((Args() << cols << rows << cols << in << out).Run("maps", "computeNmapKernelEigen", cols, rows));
    Map cpu(vmap.size(), 7.f);
    for (int v = 0; v < rows; ++v)
        for (int u = 0; u < cols; ++u)
            fk::fk_compute_nmap(cols, rows, cols, vmap.data(), cpu.data(), u, v);
    const Map gpu = Down(out);
    // Normals carry no sign: compare the x planes' validity and |n . n_ref|.
    for (int i = 0; i < rows * cols; ++i) {
        EXPECT_EQ(std::isnan(gpu[i]), std::isnan(cpu[i])) << i;
        if (!std::isnan(gpu[i]) && !std::isnan(cpu[i])) {
            const int p = rows * cols;
            EXPECT_NEAR(std::fabs(gpu[i] * cpu[i] + gpu[i + p] * cpu[i + p] + gpu[i + 2 * p] * cpu[i + 2 * p]), 1.f,
                        1e-3f)
                << i;
        }
    }
    return gpu;
}

} // namespace

TEST_F(MapKernels, VertexMapsMatchTheReferenceAndLeaveHolesAlone)
{
    const int cols = 33, rows = 17;
    std::vector<std::uint16_t> depth(cols * rows);
    for (int i = 0; i < cols * rows; ++i)
        depth[i] = static_cast<std::uint16_t>(i % 11 == 0 ? 0 : 500 + (i * 29) % 700);
    const float k[5] = {0.08f, -0.02f, 0.004f, -0.003f, 0.001f};
    for (int distorted : {0, 1}) {
        DeviceArray<std::uint16_t> d = Up(depth);
        DeviceArray<float> vmap = Up(Map(3 * cols * rows, 7.f));
        Args args;
        args << d << cols << cols << rows << cols << vmap << 1.f / 60.f << 1.f / 61.f << 16.f << 8.f;
        // The distortion kernel takes the same arguments and then five coefficients, so they are
        // appended last. The host function takes them in both cases, along with a flag.
        if (distorted)
            args << k[0] << k[1] << k[2] << k[3] << k[4];
        ASSERT_TRUE(args.Run("maps", distorted ? "computeVmapKernel_distortions" : "computeVmapKernel", cols, rows));
        Map cpu(3 * cols * rows, 7.f);
        for (int v = 0; v < rows; ++v)
            for (int u = 0; u < cols; ++u)
                fk::fk_compute_vmap(depth.data(), cols, rows, cols, cpu.data(), 1.f / 60.f, 1.f / 61.f, 16.f, 8.f,
                                    distorted, k[0], k[1], k[2], k[3], k[4], u, v);
        const Map gpu = Down(vmap);
        ExpectClose(gpu, cpu, 1e-6f);
        // Pixel 0 has depth 0: its x turns NaN while y and z keep the 7 uploaded beforehand.
        EXPECT_TRUE(std::isnan(gpu[0]));
        EXPECT_EQ(gpu[cols * rows], 7.f) << "an invalid vertex keeps its y plane";
        EXPECT_EQ(gpu[2 * cols * rows], 7.f);
    }
}

TEST_F(MapKernels, NormalsOfWallsAndSparseWindows)
{
    const int cols = 24, rows = 20;
    const Map flat = Normals(Wall(cols, rows, 0.f, 0), cols, rows);
    const int p = cols * rows;
    // The window stops one column short of the edge: 3 x 7 vertices are too few.
    EXPECT_TRUE(std::isnan(flat[10 * cols + cols - 1]));
    // A corner window holds at most 4 x 4 = 16 vertices, below the 24 that the loop further down
    // shows to be needed.
    EXPECT_TRUE(std::isnan(flat[0]));
    for (int i : {5 * cols + 7, 10 * cols + 12, 16 * cols + 20}) {
        EXPECT_NEAR(std::fabs(flat[i + 2 * p]), 1.f, 1e-3f) << i;
        EXPECT_NEAR(flat[i], 0.f, 1e-2f);
    }
    // Run for the comparison inside Normals; the returned map is not needed.
    Normals(Wall(cols, rows, 0.7f, 5), cols, rows);

    // Pixel (3, 3) sees a full 7 x 7 window; leave 24, then 23, of its vertices valid.
    for (int valid : {24, 23}) {
        Map map = Wall(10, 10, 0.2f, 0);
        int kept = 0;
        // The centre is kept without being counted, because the && stops before kept++. With valid
        // = 24 the first 23 neighbours stay, 24 vertices with the centre; with 23 one fewer stays
        // and the normal becomes NaN.
        for (int v = 0; v < 7; ++v)
            for (int u = 0; u < 7; ++u)
                if (!(u == 3 && v == 3) && kept++ >= valid - 1)
                    map[v * 10 + u] = kNaN;
        const Map n = Normals(map, 10, 10);
        EXPECT_EQ(std::isnan(n[3 * 10 + 3]), valid == 23) << valid;
    }
}

// A depth camera's view of a surface with holes: bumps at the sensor's noise,
// then planes with little or no noise (windows whose determinant falls below
// the solver's epsilon), and a patch of collinear vertices whose windows give
// the solver its repeated eigenvalues: vertex map of cols x rows.
Map BumpyScene(int cols, int rows)
{
    // A fixed seed gives the same scene on every run with the same standard library, whose
    // distributions are implementation-defined.
    std::mt19937 random(11);
    std::normal_distribution<float> noise(0.f, 1.f);
    std::uniform_int_distribution<int> hole(0, 9);
    Map map(static_cast<size_t>(3 * rows * cols), 7.f);
    const int plane = rows * cols;
    for (int v = 0; v < rows; ++v)
        for (int u = 0; u < cols; ++u) {
            const int i = v * cols + u;
            const float x = (u - cols / 2) * 0.002f, y = (v - rows / 2) * 0.002f;
            // Inside this patch y and z are constant and x alone varies, so a window lying wholly
            // in it sees points on one line. No holes are drawn here.
            const bool line = u >= 20 && u < 36 && v >= 12 && v < 30;
            if (!line && hole(random) == 0) {
                map[i] = kNaN;
                continue;
            }
            // Bands: bumps at the sensor's noise, an exact plane, a plane
            // at a hundredth of a millimetre's noise.
            const int band = 3 * u / cols;
            // With 83 columns the bands are u 0 to 27, 28 to 55 and 56 to 82.
            const float bump = band == 0 ? 0.01f * std::sin(40.f * x) * std::cos(30.f * y) : 0.f;
            const float sigma = band == 0 ? 0.0015f : band == 1 ? 0.f : 1e-5f;
            map[i] = x;
            map[i + plane] = line ? 0.01f : y;
            map[i + 2 * plane] = line ? 0.75f : 0.8f + 0.3f * x - 0.2f * y + bump + sigma * noise(random);
        }
    return map;
}

// The row kernel solves eight pixels' windows at once; each normal must be
// the per-pixel kernel's to the bit, whichever branch of the solve its
// window takes (the collinear patch's repeated eigenvalues included).
TEST_F(MapKernels, RowNormalsEqualThePerPixelKernelsToTheBit)
{
    const int cols = 83, rows = 41;
    const Map vmap = BumpyScene(cols, rows);
    // Both outputs start at 7 in all three planes, so what is left in y and z of invalid pixels is
    // compared as well.
    DeviceArray<float> in = Up(vmap), perPixel = Up(Map(vmap.size(), 7.f)), byRows = Up(Map(vmap.size(), 7.f));
    ASSERT_TRUE((Args() << cols << rows << cols << in << perPixel).Run("maps", "computeNmapKernelEigen", cols, rows));
    // One work item covers eight columns: (83 + 7) / 8 = 11 items reach column 87, and the last
    // has just three real ones.
    ASSERT_TRUE((Args() << cols << rows << cols << in << byRows).Run("maps", "computeNmapRowsKernel", (cols + 7) / 8,
                                                                         rows));
    const Map a = Down(perPixel), b = Down(byRows);
    int valid = 0, differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Comparing bytes lets identical NaNs count as equal, which == would not, and tells -0
        // from 0.
        differ += std::memcmp(&a[i], &b[i], sizeof(float)) != 0;
        // Counted in the x plane, where NaN marks invalid pixels. It guards against two maps that
        // agree because nearly everything is NaN.
        valid += i < size_t(rows * cols) && !std::isnan(a[i]);
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(valid, rows * cols / 2) << "most windows must be solved";
}

TEST_F(MapKernels, TransformKeepsInvalidPixelsYAndZ)
{
    const int cols = 9, rows = 5;
    // Different hole periods give pixels where just one map is invalid: (4, 0) loses its vertex,
    // (3, 0) its normal.
    Map vsrc = Wall(cols, rows, 0.3f, 4), nsrc = Wall(cols, rows, -0.2f, 3);
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    // The destinations start at 5, not the 7 in the sources' holes, so a y or z copied from an
    // invalid source pixel would show.
    DeviceArray<float> vs = Up(vsrc), ns = Up(nsrc), vd = Up(Map(vsrc.size(), 5.f)), nd = Up(Map(vsrc.size(), 5.f));
    ASSERT_TRUE((Args() << cols << rows << cols << vs << ns << F3(c, -s, 0) << F3(s, c, 0) << F3(0, 0, 1)
                        << F3(0.1f, -0.2f, 0.3f) << vd << nd)
                    .Run("maps", "transformMapsKernel", cols, rows));
    Map vcpu(vsrc.size(), 5.f), ncpu(vsrc.size(), 5.f);
    for (int v = 0; v < rows; ++v)
        for (int u = 0; u < cols; ++u)
            fk::fk_transform_maps(cols, rows, vsrc.data(), nsrc.data(), fk::fk_vec(c, -s, 0), fk::fk_vec(s, c, 0),
                                  fk::fk_vec(0, 0, 1), fk::fk_vec(0.1f, -0.2f, 0.3f), vcpu.data(), ncpu.data(), u, v);
    const Map vgpu = Down(vd);
    ExpectClose(vgpu, vcpu, 1e-6f);
    ExpectClose(Down(nd), ncpu, 1e-6f);
    ASSERT_TRUE(std::isnan(vsrc[0]));
    EXPECT_TRUE(std::isnan(vgpu[0]));
    EXPECT_EQ(vgpu[cols * rows], 5.f);
    EXPECT_EQ(vgpu[2 * cols * rows], 5.f);
}

TEST_F(MapKernels, HalvingDropsBlocksWithAHole)
{
    const int cols = 8, rows = 6, dc = 4, dr = 3;
    Map src = Wall(cols, rows, 0.4f, 0);
    src[2 * cols + 3] = kNaN; // inside the block of destination (1, 1)
    for (int normalized : {0, 1}) {
        DeviceArray<float> in = Up(src), out = Up(Map(3 * dc * dr, 9.f));
        ASSERT_TRUE((Args() << dc << dr << dc << cols << rows << cols << in << out)
                        .Run("maps", normalized ? "resizeMapKernelNormalized" : "resizeMapKernel", dc, dr));
        Map cpu(3 * dc * dr, 9.f);
        for (int y = 0; y < dr; ++y)
            for (int x = 0; x < dc; ++x)
                fk::fk_resize_map(dc, dr, cols, rows, src.data(), cpu.data(), normalized, x, y);
        const Map gpu = Down(out);
        ExpectClose(gpu, cpu, 1e-6f);
        EXPECT_TRUE(std::isnan(gpu[1 * dc + 1]));
        EXPECT_FALSE(std::isnan(gpu[0]));
    }
    Map cpu(3 * dc * dr);
    // The host function itself is pinned down here: without normalisation a destination value is
    // the plain mean of its 2 x 2 block.
    fk::fk_resize_map(dc, dr, cols, rows, src.data(), cpu.data(), 0, 0, 0);
    EXPECT_FLOAT_EQ(cpu[0], (src[0] + src[1] + src[cols] + src[cols + 1]) / 4);
}

TEST(EigenSolver, SmallestEigenvectorMatchesEigenOnRandomSpdMatrices)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> entry(-1.f, 1.f);
    for (int trial = 0; trial < 200; ++trial) {
        Eigen::Matrix3f b;
        for (int i = 0; i < 9; ++i)
            b(i) = entry(random);
        // b times its transpose has no negative eigenvalue, and the added 0.01 shifts all of them
        // up, keeping the matrix positive definite.
        const Eigen::Matrix3f m = b * b.transpose() + 0.01f * Eigen::Matrix3f::Identity();
        Eigen::SelfAdjointEigenSolver<Eigen::Matrix3f> reference(m);
        float values[3];
        fk::fvec3 vectors[3];
        fk::fk_eigen33(m(0, 0), m(0, 1), m(0, 2), m(1, 1), m(1, 2), m(2, 2), values, vectors);
        // Eigen sorts these eigenvalues in increasing order, so index 2 is the largest and sets
        // the scale of the tolerance.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(values[i], reference.eigenvalues()(i), 2e-3f * reference.eigenvalues()(2)) << trial;
        const Eigen::Vector3f e = reference.eigenvectors().col(0);
        // When the two smallest eigenvalues nearly coincide, the direction of the smallest is
        // poorly determined, so such matrices are skipped. The sign is free as well, hence the
        // absolute dot product.
        if (reference.eigenvalues()(1) - reference.eigenvalues()(0) > 1e-2f) {
            EXPECT_NEAR(std::fabs(e.x() * vectors[0].x + e.y() * vectors[0].y + e.z() * vectors[0].z), 1.f, 1e-3f)
                << trial;
        }
    }
    float values[3];
    fk::fvec3 vectors[3];
    fk::fk_eigen33(2, 0, 0, 2, 0, 2, values, vectors); // all equal: the axes
    EXPECT_EQ(vectors[0].x, 1.f);
    EXPECT_EQ(vectors[2].z, 1.f);
    // The two equal eigenvalues are the larger ones, so the smallest still has a unique direction,
    // the x axis.
    fk::fk_eigen33(1, 0, 0, 4, 0, 4, values, vectors); // double largest eigenvalue
    EXPECT_NEAR(std::fabs(vectors[0].x), 1.f, 1e-5f);
}
