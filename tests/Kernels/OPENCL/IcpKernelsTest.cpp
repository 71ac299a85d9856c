/*
 * Checks the 6 x 6 system A and the vector b that one ICP step builds from two frames of vertex
 * and normal maps. The tests fill Maps by formula or pixel by pixel, OnDevice uploads them and
 * launches the estimate, and the result is compared with OnHost, which sums the rows of the host
 * twin, or with Reference, which is written in Eigen. Other tests use normals along z, so that an
 * entry of A becomes a plain count of matches. The last one repeats the device's float summation
 * order and demands equal bits.
 */
#include "Sources/Mesh/FusionImp/OPENCL/LaunchSizing.h"
#include "tests/Kernels/OPENCL/VolumeTestSupport.h"

#include <Eigen/Dense>

#include <limits>
#include <random>

using namespace kerneltest;
namespace fk = fusionkernels;
using Map = std::vector<float>;

namespace {

// Marks a pixel without data.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class IcpKernels : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(InitLaunchers({{"estimate", {"combinedKernel", "combinedKernel_distortions", "transformReductionKernel"}}}));
    }
    static void TearDownTestSuite() { ReleaseLaunchers(); }
};

// A frame in the stacked layout of the device maps: the x plane, then y, then z. Both maps start
// as NaN, so a pixel is invalid until Set is called for it. nmap is copied from vmap, which relies
// on vmap being declared first.
struct Maps
{
    int cols, rows;
    Map vmap, nmap;
    Maps(int c, int r) : cols(c), rows(r), vmap(static_cast<size_t>(3 * c * r), kNaN), nmap(vmap) {}
    void Set(int x, int y, FusionVec3 v, FusionVec3 n)
    {
        // In a 45 x 11 frame a plane holds 495 floats, so pixel (2, 1) has its x at 47, y at 542
        // and z at 1037.
        const int at = y * cols + x, plane = rows * cols;
        vmap[at] = v.x, vmap[at + plane] = v.y, vmap[at + 2 * plane] = v.z;
        nmap[at] = n.x, nmap[at + plane] = n.y, nmap[at + 2 * plane] = n.z;
    }
};

// A default Pose stands for the identity. The tests change only Rcurr and tcurr, which keeps the
// previous camera at the world origin, as Reference assumes.
struct Pose
{
    FusionMat33 Rcurr, RprevInv;
    FusionVec3 tcurr, tprev;
};

struct Params
{
    FusionIntr intr{10.f, 10.f, 0.f, 0.f};
    // angleThres is compared with the length of the cross product of two unit normals, the sine of
    // their angle, so 0.5 means 30 degrees. distThres is a distance in the unit of the vertices.
    float distThres = 0.5f, angleThres = 0.5f;
    bool distorted = false;
    float k1 = 0, k2 = 0, k3 = 0, p1 = 0, p2 = 0;
};

// A lens for a frame of this size, off-centre, with or without distortion.
Params LensFor(int cols, int rows, bool distorted)
{
    Params p;
    // For 45 x 11 this gives a focal length of 40.5 and a centre of (22.2, 5.7), so no pixel lies
    // exactly on the optical axis.
    p.intr = {cols * 0.9f, cols * 0.9f, cols / 2.f - 0.3f, rows / 2.f + 0.2f};
    p.distorted = distorted;
    // The coefficients are set even when distorted is false, so that the flag alone must decide
    // whether they take effect.
    p.k1 = 0.05f, p.k2 = -0.01f, p.k3 = 0.002f, p.p1 = 0.001f, p.p2 = -0.002f;
    p.angleThres = 0.6f, p.distThres = 0.1f;
    return p;
}

// A is the full symmetric matrix stored row by row, A[i * 6 + j]. The unknowns are ordered
// rotation first, then translation, so A[5 * 6 + 5] is the sum of n.z squared over the matches.
struct System
{
    std::array<double, 36> A{};
    std::array<double, 6> b{};
};

// Runs one estimate on the device. A caller that wants to inspect the group buffer or reuse it in
// a later call passes keepGbuf; with null a local one lives for this call only.
System OnDevice(const Maps& curr, const Maps& prev, const Pose& pose, const Params& p,
                DeviceArray2D<float>* keepGbuf = nullptr)
{
    DeviceArray2D<float> vc = Up2D(curr.vmap, 3 * curr.rows, curr.cols), nc = Up2D(curr.nmap, 3 * curr.rows, curr.cols);
    DeviceArray2D<float> vp = Up2D(prev.vmap, 3 * prev.rows, prev.cols), np = Up2D(prev.nmap, 3 * prev.rows, prev.cols);
    DeviceArray2D<float> localGbuf;
    DeviceArray2D<float>& gbuf = keepGbuf ? *keepGbuf : localGbuf;
    DeviceArray<float> sums;
    System s;
    LaunchEstimateCombined(pose.Rcurr, pose.tcurr, vc, nc, pose.RprevInv, pose.tprev, p.intr, vp, np, p.distThres,
                           p.angleThres, gbuf, sums, s.A, s.b, p.distorted, p.k1, p.k2, p.k3, p.p1, p.p2);
    return s;
}

// The twin: the same rows, summed in double precision.
System OnHost(const Maps& curr, const Maps& prev, const Pose& pose, const Params& p, int* found = nullptr)
{
    // 27 is the upper triangle of A with b attached: 7 + 6 + 5 + 4 + 3 + 2 products.
    double sums[27] = {};
    int count = 0;
    for (int y = 0; y < curr.rows; ++y)
        for (int x = 0; x < curr.cols; ++x) {
            float row[7];
            // The row is added to the sums whatever the return value is, so a pixel without a
            // match has to yield seven zeros.
            count += fk::fk_icp_row(curr.cols, curr.cols, curr.rows, curr.nmap.data(), prev.nmap.data(),
                                    curr.vmap.data(), prev.vmap.data(), Row(pose.Rcurr, 0), Row(pose.Rcurr, 1),
                                    Row(pose.Rcurr, 2), Vec(pose.tcurr), Row(pose.RprevInv, 0), Row(pose.RprevInv, 1),
                                    Row(pose.RprevInv, 2), Vec(pose.tprev), p.distThres, p.angleThres, p.intr.fx,
                                    p.intr.fy, p.intr.cx, p.intr.cy, p.distorted, p.k1, p.k2, p.k3, p.p1, p.p2, x, y,
                                    row);
            // k walks the triangle row by row, the order ExpandIcpSums reads. Products with j = 6
            // belong to b: k = 6 is b[0], k = 7 is A[1][1] and k = 26 is b[5].
            int k = 0;
            for (int i = 0; i < 6; ++i)
                for (int j = i; j < 7; ++j)
                    sums[k++] += static_cast<double>(row[i]) * row[j];
        }
    // Rounding to float happens once, after the double sums are complete, because ExpandIcpSums
    // takes floats.
    float asFloat[27];
    for (int k = 0; k < 27; ++k)
        asFloat[k] = static_cast<float>(sums[k]);
    System s;
    launchsizing::ExpandIcpSums(asFloat, s.A, s.b);
    if (found)
        *found = count;
    return s;
}

// The tolerance is relative to the largest entry of A and is shared by all entries, b included:
// with a largest entry of 4000 and 2e-5, each may be off by 0.08. Small entries can be the
// remainder of large terms that cancel, so a tolerance relative to each entry would be too strict.
// The floor of 1e-6 covers an empty system.
void ExpectSame(const System& gpu, const System& cpu, double relative)
{
    double scale = 1e-6;
    for (double v : cpu.A)
        scale = std::max(scale, std::fabs(v));
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(gpu.A[i], cpu.A[i], relative * scale) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(gpu.b[i], cpu.b[i], relative * scale) << i;
}

// A curved surface seen by a camera at the origin, with holes.
Maps Surface(int cols, int rows, const FusionIntr& intr, float bend)
{
    Maps maps(cols, rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            // One pixel in 11 is skipped and keeps the NaN from the constructor.
            if ((x * 3 + y * 7) % 11 == 0)
                continue;
            // (a, b, 1) is the ray through the pixel. Since the vertex is that ray times z,
            // projecting it with the same intrinsics leads back to (x, y).
            const float a = (x - intr.cx) / intr.fx, b = (y - intr.cy) / intr.fy;
            const float z = 1.f + bend * (a * a + 0.5f * b);
            const float nx = -2.f * bend * a, ny = -0.5f * bend, nz = 1.f;
            const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            maps.Set(x, y, {a * z, b * z, z}, {nx / len, ny / len, -nz / len});
        }
    return maps;
}

// The normal equations as the point-to-plane step defines them, written
// apart from the kernel code: projective association in the previous
// camera, the distance and normal-angle gates, then A = sum r rT and
// b = sum r (n . (d - s)) with r = (s x n, n).
System Reference(const Maps& curr, const Maps& prev, const Eigen::Matrix3f& Rcurr, const Eigen::Vector3f& tcurr,
                 const Params& p, int* found)
{
    auto at = [](const Maps& m, const Map& map, int x, int y) {
        const int i = y * m.cols + x, plane = m.rows * m.cols;
        return Eigen::Vector3f(map[size_t(i)], map[size_t(i + plane)], map[size_t(i + 2 * plane)]);
    };
    Eigen::Matrix<double, 6, 6> A = Eigen::Matrix<double, 6, 6>::Zero();
    Eigen::Matrix<double, 6, 1> b = Eigen::Matrix<double, 6, 1>::Zero();
    *found = 0;
    for (int y = 0; y < curr.rows; ++y)
        for (int x = 0; x < curr.cols; ++x) {
            const Eigen::Vector3f ncurr = at(curr, curr.nmap, x, y);
            if (std::isnan(ncurr.x()))
                continue;
            const Eigen::Vector3f s = Rcurr * at(curr, curr.vmap, x, y) + tcurr;
            const Eigen::Vector3f c = s; // the previous camera sits at the world origin
            // nearbyint rounds halves to even in the default rounding mode, so 2.5 becomes 2. The
            // bounds are tested while u and v are still floats, because converting an out-of-range
            // float to int is undefined.
            const float u = std::nearbyint(c.x() * p.intr.fx / c.z() + p.intr.cx);
            const float v = std::nearbyint(c.y() * p.intr.fy / c.z() + p.intr.cy);
            if (c.z() < 0 || u < 0 || v < 0 || u >= float(prev.cols) || v >= float(prev.rows))
                continue;
            const Eigen::Vector3f n = at(prev, prev.nmap, int(u), int(v));
            const Eigen::Vector3f d = at(prev, prev.vmap, int(u), int(v));
            // The two gates treat their limits differently: a distance equal to distThres passes,
            // while a sine equal to angleThres is rejected.
            if (std::isnan(n.x()) || (d - s).norm() > p.distThres || (Rcurr * ncurr).cross(n).norm() >= p.angleThres)
                continue;
            Eigen::Matrix<double, 6, 1> r;
            r << s.cross(n).cast<double>(), n.cast<double>();
            A += r * r.transpose();
            b += r * double(n.dot(d - s));
            ++*found;
        }
    System out;
    for (int i = 0; i < 6; ++i) {
        out.b[size_t(i)] = b(i);
        for (int j = 0; j < 6; ++j)
            out.A[size_t(i * 6 + j)] = A(i, j);
    }
    return out;
}

} // namespace

TEST_F(IcpKernels, TheSystemOfARandomFramePairIsThePointToPlaneSystem)
{
    // A fixed seed makes every run draw the same sequence. All draws share this generator, so
    // adding or reordering one changes the data that follows.
    std::mt19937 random(130);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    Params p;
    p.intr = {70.f, 70.f, 39.5f, 29.5f};
    p.distThres = 0.1f, p.angleThres = 0.5f;
    // Two noisy views of a bumpy surface with random holes.
    auto frame = [&](float bend) {
        Maps maps = Surface(80, 60, p.intr, bend);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const int i = y * 80 + x, plane = 80 * 60;
                // Values above 0.8 make up a tenth of -1..1. Only the x of the normal is cleared
                // and the vertex stays finite, so the normal alone must mark the pixel as invalid.
                if (unit(random) > 0.8f) {
                    maps.nmap[size_t(i)] = kNaN;
                    continue;
                }
                for (int k = 0; k < 3; ++k)
                    maps.vmap[size_t(i + k * plane)] += 0.003f * unit(random);
            }
        return maps;
    };
    const Maps prev = frame(0.3f), curr = frame(0.33f);
    const Eigen::Matrix3f R =
        Eigen::AngleAxisf(0.02f, Eigen::Vector3f(unit(random), unit(random), 1.f).normalized()).toRotationMatrix();
    const Eigen::Vector3f t(0.01f * unit(random), 0.01f * unit(random), 0.01f * unit(random));
    Pose pose;
    // The matrix keeps its rows four floats apart, hence r * 4 + c.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pose.Rcurr.m[r * 4 + c] = R(r, c);
    pose.tcurr = {t.x(), t.y(), t.z()};
    int found = 0;
    const System reference = Reference(curr, prev, R, t, p, &found);
    // More than half of the pixels must match, otherwise two nearly empty systems could agree by
    // accident.
    EXPECT_GT(found, 80 * 60 / 2);
    ExpectSame(OnDevice(curr, prev, pose, p), reference, 2e-5);
}

// With the same frame and pose on both sides, each pixel is matched with itself, so d - s is
// exactly zero and b can be tested for equality instead of closeness.
TEST_F(IcpKernels, AnIdenticalFrameAtIdentityHasNoResidual)
{
    Params p;
    p.intr = {40.f, 40.f, 22.f, 5.f};
    const Maps maps = Surface(45, 11, p.intr, 0.3f);
    int found = 0;
    const System cpu = OnHost(maps, maps, Pose(), p, &found);
    // The frame has 495 pixels and 45 holes, which leaves 450 candidates.
    EXPECT_GT(found, 300);
    const System gpu = OnDevice(maps, maps, Pose(), p);
    for (double v : gpu.b)
        EXPECT_EQ(v, 0.0);
    // The normals tilt most at the side columns. There a = 0.55 in size, so nx is 0.33 and ny is
    // -0.15, and n.z squared is 1 / 1.1314 = 0.88. The factor 0.8 is thus below what any match
    // adds.
    EXPECT_GT(gpu.A[5 * 6 + 5], 300.0 * 0.8); // n.z^2 over the correspondences
    ExpectSame(gpu, cpu, 1e-5);
}

TEST_F(IcpKernels, ReductionsMatchADoubleSumOnOddSizesAndPoses)
{
    struct Case
    {
        int cols, rows;
        bool distorted;
    } cases[] = {{45, 11, false}, {33, 9, true}, {64, 16, false}, {97, 31, true}};
    for (const Case& c : cases) {
        const Params p = LensFor(c.cols, c.rows, c.distorted);
        const Maps curr = Surface(c.cols, c.rows, p.intr, 0.4f);
        // The previous surface has a different bend, so the residuals, and with them b, are not
        // zero.
        Maps prev = Surface(c.cols, c.rows, p.intr, 0.35f);
        Pose pose;
        pose.Rcurr = RotationY(0.01f);
        pose.tcurr = {0.005f, -0.003f, 0.01f};
        int found = 0;
        const System cpu = OnHost(curr, prev, pose, p, &found);
        EXPECT_GT(found, c.cols * c.rows / 3) << c.cols;
        ExpectSame(OnDevice(curr, prev, pose, p), cpu, 2e-5);
    }
}

TEST_F(IcpKernels, CorrespondenceRejections)
{
    // One valid current pixel against a previous frame valid everywhere,
    // normals along z: A[5][5] counts the correspondences found.
    const int cols = 40, rows = 8;
    // The default lens gives u = 10 * x / z. x = 4.0 lands on column 40, one past the end, and 3.9
    // on column 39. The vertex behind the camera projects to -0.5 / -1 * 10 = 5, inside the image,
    // so only the sign of z can reject it.
    struct Case
    {
        const char* what;
        FusionVec3 vertex, normal;
        int expected;
    } cases[] = {
        {"projects on column cols", {4.0f, 0.f, 1.f}, {0, 0, 1}, 0},
        {"projects on column cols - 1", {3.9f, 0.f, 1.f}, {0, 0, 1}, 1},
        {"normal at 90 degrees", {1.0f, 0.f, 1.f}, {1, 0, 0}, 0},
        {"behind the previous camera", {-0.5f, 0.f, -1.f}, {0, 0, 1}, 0},
        {"in front of it", {0.5f, 0.f, 1.f}, {0, 0, 1}, 1},
    };
    Params p;
    // The sine of an angle reaches 1.0 only at 90 degrees, so this limit rejects perpendicular
    // normals and nothing less.
    p.angleThres = 1.0f;
    p.distThres = 5.0f; // only the tested rule rejects
    Maps prev(cols, rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            prev.Set(x, y, {x / 10.f, y / 10.f, 1.f}, {0, 0, 1});
    for (const Case& c : cases) {
        Maps curr(cols, rows);
        // The pixel's own place does not choose its partner. The partner comes from projecting the
        // vertex, so pixel (3, 0) can match column 39.
        curr.Set(3, 0, c.vertex, c.normal);
        int found = -1;
        OnHost(curr, prev, Pose(), p, &found);
        EXPECT_EQ(found, c.expected) << c.what;
        EXPECT_EQ(OnDevice(curr, prev, Pose(), p).A[5 * 6 + 5], c.expected) << c.what;
    }
}

// The buffer has one row for each of the 27 sums and one column for each group. 640 x 480 pixels
// make 1200 groups of 256. 320 x 240 needs just 300, but the buffer keeps its 1200 columns, so
// Cols() is the row stride and not the number of groups in use.
TEST_F(IcpKernels, GroupBufferGrowsForFinerLevelsAndIsKept)
{
    Params p;
    DeviceArray2D<float> gbuf;
    struct Level
    {
        int cols, rows, groupsKept;
    } levels[] = {{640, 480, 1200}, {320, 240, 1200}};
    for (const Level& level : levels) {
        p.intr = {level.cols * 0.8f, level.cols * 0.8f, level.cols / 2.f, level.rows / 2.f};
        const Maps maps = Surface(level.cols, level.rows, p.intr, 0.2f);
        Pose pose;
        // A small shift gives b something to sum; at identity it would be zero.
        pose.tcurr = {0.002f, 0.f, 0.f};
        const System gpu = OnDevice(maps, maps, pose, p, &gbuf);
        EXPECT_EQ(gbuf.Rows(), 27);
        EXPECT_EQ(gbuf.Cols(), level.groupsKept);
        ExpectSame(gpu, OnHost(maps, maps, pose, p), 1e-4);
    }
}

TEST_F(IcpKernels, EveryPixelOfFullAndPartialTilesIsCountedOnce)
{
    // A frame against itself with normals along z: each valid pixel finds
    // itself, adds exactly 1 to A[5][5] and 0 to b. Widths that end inside
    // a run of eight columns and heights that end inside a tile check that
    // pixels past the image add nothing and none inside it is left out.
    struct Case
    {
        // holeEvery = 0 means no holes, and testing it first also avoids a remainder by zero.
        int cols, rows, holeEvery;
    } cases[] = {{40, 8, 0}, {45, 11, 0}, {45, 11, 5}, {64, 16, 3}, {7, 3, 0}, {97, 31, 7}};
    for (const Case& c : cases) {
        Params p;
        p.distThres = 5.0f, p.angleThres = 1.0f;
        Maps maps(c.cols, c.rows);
        int valid = 0;
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.cols; ++x) {
                if (c.holeEvery && (x + 3 * y) % c.holeEvery == 0)
                    continue;
                // With the default focal length of 10 and centre 0, the vertex (x / 10, y / 10, 1)
                // projects back to its own pixel.
                maps.Set(x, y, {x / 10.f, y / 10.f, 1.f}, {0, 0, 1});
                ++valid;
            }
        const System gpu = OnDevice(maps, maps, Pose(), p);
        // Equality holds without a tolerance because floats represent whole numbers exactly up to
        // 2^24, and the largest frame here has 3007 pixels.
        EXPECT_EQ(gpu.A[5 * 6 + 5], double(valid)) << c.cols << " x " << c.rows;
        for (double v : gpu.b)
            EXPECT_EQ(v, 0.0) << c.cols << " x " << c.rows;
    }
}

// Float addition depends on the grouping of its terms, so equal bits require the same order, not
// just the same terms. The replay below must therefore stay in float and follow the device's order
// step by step.
TEST_F(IcpKernels, TheLastTileSumsThePartialsInTheTwoStageOrderAndRearmsForTheNextStep)
{
    // The tiles' partials summed on the host exactly as the two-stage
    // reduction did (256 strided runs, then a tree over the runs): the
    // folded sums must match to the bit, on sizes with fewer and with more
    // tiles than runs, and again on the next call, which needs the count of
    // finished tiles set back to zero.
    struct Case
    {
        int cols, rows;
        bool distorted;
    } cases[] = {{45, 11, false}, {640, 480, false}, {321, 241, true}, {640, 480, true}};
    // Kept across the cases and calls, as the tracker keeps them.
    DeviceArray2D<float> gbuf;
    DeviceArray<float> sums;
    for (const Case& c : cases) {
        const Params p = LensFor(c.cols, c.rows, c.distorted);
        const Maps curr = Surface(c.cols, c.rows, p.intr, 0.4f), prev = Surface(c.cols, c.rows, p.intr, 0.35f);
        Pose pose;
        pose.Rcurr = RotationY(0.01f);
        pose.tcurr = {0.005f, -0.003f, 0.01f};
        DeviceArray2D<float> vc = Up2D(curr.vmap, 3 * c.rows, c.cols), nc = Up2D(curr.nmap, 3 * c.rows, c.cols);
        DeviceArray2D<float> vp = Up2D(prev.vmap, 3 * c.rows, c.cols), np = Up2D(prev.nmap, 3 * c.rows, c.cols);
        for (int repeat = 0; repeat < 2; ++repeat) {
            System gpu;
            LaunchEstimateCombined(pose.Rcurr, pose.tcurr, vc, nc, pose.RprevInv, pose.tprev, p.intr, vp, np,
                                   p.distThres, p.angleThres, gbuf, sums, gpu.A, gpu.b, p.distorted, p.k1, p.k2,
                                   p.k3, p.p1, p.p2);
            std::vector<float> partials;
            // The partials are read after the launch, from the same buffer the folded sums were
            // made of.
            gbuf.Download(partials);
            const int groups = launchsizing::IcpGroupCount(c.cols, c.rows);
            // Inside this loop the name stands for the host array and hides the device buffer that
            // the launch above received.
            float sums[launchsizing::kIcpSums];
            for (int k = 0; k < launchsizing::kIcpSums; ++k) {
                float runs[256];
                for (int tid = 0; tid < 256; ++tid) {
                    float sum = 0.f;
                    // With 1200 groups, run 0 adds columns 0, 256, 512, 768 and 1024, and runs
                    // from 176 on have four terms. The loop ends at groups rather than Cols(),
                    // because a kept buffer can hold columns from a larger frame. With fewer
                    // groups than runs, the remaining runs stay 0.
                    for (int column = tid; column < groups; column += 256)
                        sum += partials[size_t(k) * size_t(gbuf.Cols()) + size_t(column)];
                    runs[tid] = sum;
                }
                // The upper half is folded onto the lower one, 128 onto 128, then 64 onto 64,
                // until after eight rounds runs[0] holds the total.
                for (int span = 128; span > 0; span >>= 1)
                    for (int t = 0; t < span; ++t)
                        runs[t] += runs[t + span];
                sums[k] = runs[0];
            }
            System twoStage;
            launchsizing::ExpandIcpSums(sums, twoStage.A, twoStage.b);
            EXPECT_EQ(gpu.A, twoStage.A) << c.cols << " x " << c.rows << " call " << repeat;
            EXPECT_EQ(gpu.b, twoStage.b) << c.cols << " x " << c.rows << " call " << repeat;
            // Rules out a match between two systems that are both zero.
            EXPECT_NE(gpu.A[5 * 6 + 5], 0.0) << c.cols << " x " << c.rows;
        }
    }
}
