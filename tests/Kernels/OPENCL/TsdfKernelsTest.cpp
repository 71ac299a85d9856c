/*
 * Checks the kernels that clear a volume, scale depth to ray length and fuse frames into truncated
 * distances and colours. The small cases upload a volume, integrate flat or stepped depth through
 * Integrate and compare the downloaded voxels with values worked out by hand. The last test runs
 * three frames through the launchers and through IntegrateOnHost and demands identical voxels.
 * Frames add up in the volume, so their number and order are part of the expected result. The
 * fixture sets up the launchers once, and each test creates its own volumes.
 */
#include "tests/Kernels/OPENCL/VolumeTestSupport.h"

#include <cmath>

using namespace kerneltest;
namespace fk = fusionkernels;
using Depth = std::vector<std::uint16_t>;

namespace {

class TsdfKernels : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(InitLaunchers({{"tsdf_volume",
                                    {"initializeVolume", "initializeColorVolume", "scaleDepth", "scaleDepth_distortions",
                                     "tsdf23", "integrateVolumeWithColor"}}}));
    }
    static void TearDownTestSuite() { ReleaseLaunchers(); }
};

// An 8^3 volume of 1 m (cells of 1/8 m, exact in binary) and a 5 x 5 camera
// 1 m in front of it, looking along +z through the centre of column (4, 4).
constexpr int kN = 8, kCols = 5, kRows = 5;
const FusionVec3 kVolumeSize{1.f, 1.f, 1.f};
// x and y are (4 + 0.5) / 8, the centre of column 4.
const FusionVec3 kCamera{0.5625f, 0.5625f, -1.f};
// With a focal length of one pixel, every voxel seen from kCamera lands on pixel (2, 2): the
// largest offset, 0.5 m at a depth of 1.0625 m, is only 0.47 pixel.
const FusionIntr kIntr{1.f, 1.f, 2.f, 2.f};
const DistortionCoeffs kNoDistortion{};

// Depth is in millimetres. The scaled map starts empty and is filled by the launcher with ray
// lengths in metres.
struct Frame
{
    DeviceArray2D<std::uint16_t> depth;
    DeviceArray2D<float> scaled;
};

// One frame without lens distortion. The default pose is the unrotated camera at kCamera; the
// result says whether the launch succeeded.
bool Integrate(Frame& frame, DeviceArray2D<VolumeElement>& volume, float tranc, int maxWeight,
               const FusionMat33& R = FusionMat33(), const FusionVec3& t = kCamera)
{
    return LaunchIntegrate(kN, kN, kN, maxWeight, frame.depth, kIntr, kVolumeSize, R, t, tranc, volume.View(),
                           frame.scaled, false, kNoDistortion);
}

Frame Flat(std::uint16_t millimetres)
{
    return {Up2D(Depth(kCols * kRows, millimetres), kRows, kCols), {}};
}

// The CPU twin of one integration with colour, on host copies.
void IntegrateOnHost(HostVolume& volume, std::vector<std::uint8_t>* color, const std::vector<float>& scaled, int cols,
                     int rows, const FusionIntr& intr, const FusionMat33& R, const FusionVec3& t, float tranc,
                     int maxWeight, const std::vector<std::uint8_t>* image, int maxColorWeight)
{
    // The volume's size is taken from kVolumeSize, so a test that passes its own size to the
    // launcher must use the same one. Each call below handles a whole column in z. Colour and
    // image are either both given or both null.
    const fk::fvec3 cell = fk::fk_vec(kVolumeSize.x / volume.X, kVolumeSize.y / volume.Y, kVolumeSize.z / volume.Z);
    for (int y = 0; y < volume.Y; ++y)
        for (int x = 0; x < volume.X; ++x)
            fk::fk_integrate_column(volume.X, volume.Y, volume.Z, maxWeight, scaled.data(), cols, cols, rows,
                                    volume.data.data(), volume.X, tranc, Row(R, 0), Row(R, 1), Row(R, 2), Vec(t),
                                    intr.fx, intr.fy, intr.cx, intr.cy, cell, color ? color->data() : nullptr, volume.X,
                                    image ? image->data() : nullptr, cols, maxColorWeight, x, y);
}

} // namespace

// Every voxel of a volume already observed, after one frame from a turned
// camera, against the update rule written out here apart from the kernel
// code: the voxel's pixel, the ray distance there, the truncated distance
// and the running mean.
TEST_F(TsdfKernels, OneUpdateFollowsTheRunningMeanOfTheTruncatedDistance)
{
    // Starting from a non-zero value and weight makes the update a real blend; from weight 0 the
    // mean would simply be the new distance.
    const short seeded = 4000, seededWeight = 3;
    HostVolume before(kN, kN, kN);
    for (size_t i = 0; i < before.data.size(); i += 2)
        before.data[i] = seeded, before.data[i + 1] = seededWeight;
    DeviceArray2D<VolumeElement> volume = before.Upload();
    Depth depth(kCols * kRows);
    // Pixel 7 is a hole, and every other pixel has a depth of its own, from 1300 to 2188 mm, so a
    // voxel that reads the wrong pixel gets the wrong distance.
    for (int i = 0; i < kCols * kRows; ++i)
        depth[size_t(i)] = std::uint16_t(i == 7 ? 0 : 1300 + 37 * i);
    Frame frame{Up2D(depth, kRows, kCols), {}};
    const float angle = 0.15f, tranc = 0.1875f;
    const FusionMat33 R = RotationY(angle);
    const FusionVec3 t{0.45f, 0.55f, -0.9f};
    ASSERT_TRUE(Integrate(frame, volume, tranc, 32, R, t));
    const HostVolume after = HostVolume::Download(volume, kN, kN, kN);

    int updated = 0;
    for (int z = 0; z < kN; ++z)
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x) {
                // The voxel's centre relative to the camera, in metres, for a volume 1 m wide.
                const double g[3] = {(x + 0.5) / kN - t.x, (y + 0.5) / kN - t.y, (z + 0.5) / kN - t.z};
                double c[3];
                // The matrix is stored in rows of four, hence the stride, and turns volume axes
                // into camera axes.
                for (int r = 0; r < 3; ++r)
                    c[r] = R.m[r * 4] * g[0] + R.m[r * 4 + 1] * g[1] + R.m[r * 4 + 2] * g[2];
                short tsdf = seeded, weight = seededWeight;
                const double u = std::nearbyint(c[0] * kIntr.fx / c[2] + kIntr.cx);
                const double v = std::nearbyint(c[1] * kIntr.fy / c[2] + kIntr.cy);
                // A c[2] of zero makes the divisions above infinite or NaN, so the sign is tested
                // before u and v are used as an index.
                if (c[2] > 0 && u >= 0 && v >= 0 && u < kCols && v < kRows) {
                    const double a = (u - kIntr.cx) / kIntr.fx, b = (v - kIntr.cy) / kIntr.fy;
                    // Depth is measured along the optical axis, and the root stretches it to the
                    // length of the pixel's ray. Pixel (3, 2) holds 1781 mm, which becomes 1781 *
                    // 1.414 / 1000 = 2.519 m.
                    const double ray = depth[size_t(v * kCols + u)] * std::sqrt(a * a + b * b + 1) / 1000.0;
                    const double sdf = ray - std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
                    // Holes and voxels more than the truncation behind the surface are left alone.
                    // In front there is no such limit: those voxels are updated with the distance
                    // clamped to 1.
                    if (ray != 0 && sdf >= -tranc) {
                        // The old value counts three times and the new one once. For a voxel far
                        // in front this is (12000 + 32767) / 4, stored as 11191 after truncation.
                        const double mean = (seeded / 32767.0 * seededWeight + std::min(1.0, sdf / tranc))
                                          / (seededWeight + 1);
                        tsdf = short(std::max(-32767.0, std::min(32767.0, std::trunc(mean * 32767.0))));
                        weight = seededWeight + 1;
                        ++updated;
                    }
                }
                const short* voxel = after.At(x, y, z);
                // Two steps of slack, since this rule is worked out in double and the stored
                // values pass through float. The weight is a whole number and must match exactly.
                EXPECT_NEAR(voxel[0], tsdf, 2) << x << " " << y << " " << z;
                EXPECT_EQ(voxel[1], weight) << x << " " << y << " " << z;
            }
    // More than 64 of the 512 voxels must be reached, or the test would mostly confirm untouched
    // ones.
    EXPECT_GT(updated, kN * kN);
}

TEST_F(TsdfKernels, ClearingZeroesEveryVoxelAndColour)
{
    HostVolume garbage(kN, kN, kN);
    // Only element 0 starts at zero, because 7919 is odd and the index stays far below 65536.
    // Memory that happened to be zero already would prove nothing.
    for (size_t i = 0; i < garbage.data.size(); ++i)
        garbage.data[i] = static_cast<short>(i * 7919);
    DeviceArray2D<VolumeElement> volume = garbage.Upload();
    DeviceArray2D<ColorElement> color = Up2D(std::vector<ColorElement>(kN * kN * kN, 0xdeadbeef), kN * kN, kN);
    ASSERT_TRUE(LaunchInitVolume(kN, kN, kN, volume.View()));
    ASSERT_TRUE(LaunchInitColorVolume(kN, kN, kN, color.View()));
    const HostVolume cleared = HostVolume::Download(volume, kN, kN, kN);
    for (short value : cleared.data)
        ASSERT_EQ(value, 0);
    for (ColorElement value : Down2D(color))
        ASSERT_EQ(value, 0u);
}

TEST_F(TsdfKernels, VoxelsAlongTheRayFollowTheTruncatedDistance)
{
    // Depth 1.5 m on the axis; voxel z of column (4, 4) lies 1 + (z + 0.5) / 8 m from the camera.
    DeviceArray2D<VolumeElement> volume = HostVolume(kN, kN, kN).Upload();
    // On the axis the ray length is the depth itself. 1.5, 0.1875 and the voxel distances are
    // exact in binary, and voxel 5 depends on that: 1.5 - 1.6875 is exactly -0.1875, which still
    // counts as inside the truncation.
    Frame frame = Flat(1500);
    ASSERT_TRUE(Integrate(frame, volume, 0.1875f, 32));
    const HostVolume host = HostVolume::Download(volume, kN, kN, kN);
    // The volume starts with weight 0, so one frame stores the distance itself. Voxel 3 is 1.4375
    // m away: 0.0625 / 0.1875 = 1/3, stored as 10922.
    struct Case
    {
        int z;
        short tsdf, weight;
    } cases[] = {
        {0, 32767, 1},                         // far in front: clamped to +1
        {3, fk::fk_pack_tsdf(1.f / 3.f), 1},   // 1/16 m in front
        {4, fk::fk_pack_tsdf(-1.f / 3.f), 1},  // 1/16 m behind
        {5, -32767, 1},                        // exactly the truncation behind: -1
        {6, 0, 0},                             // further behind: untouched
        {7, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host.At(4, 4, c.z)[0], c.tsdf) << c.z;
        EXPECT_EQ(host.At(4, 4, c.z)[1], c.weight) << c.z;
    }
}

TEST_F(TsdfKernels, DepthZeroUpdatesNothing)
{
    HostVolume before(kN, kN, kN);
    // Each voxel gets a value of its own, from 1000 down to -22, so moved or swapped voxels show
    // as well as changed ones.
    for (size_t i = 0; i < before.data.size(); i += 2)
        before.data[i] = static_cast<short>(1000 - static_cast<int>(i)), before.data[i + 1] = 3;
    DeviceArray2D<VolumeElement> volume = before.Upload();
    Frame frame = Flat(0);
    ASSERT_TRUE(Integrate(frame, volume, 0.1875f, 32));
    EXPECT_EQ(HostVolume::Download(volume, kN, kN, kN).data, before.data);
}

TEST_F(TsdfKernels, WeightStopsAtItsCapWhileTheMeanKeepsMoving)
{
    DeviceArray2D<VolumeElement> volume = HostVolume(kN, kN, kN).Upload();
    Frame near = Flat(1500), far = Flat(1625);
    // 32 equal frames bring the weight exactly to its cap.
    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE(Integrate(near, volume, 0.1875f, 32));
    // Read back rather than taken as 1/3, because the packing truncates after every frame and the
    // stored mean may have drifted from it.
    const short before = HostVolume::Download(volume, kN, kN, kN).At(4, 4, 3)[0];
    EXPECT_EQ(HostVolume::Download(volume, kN, kN, kN).At(4, 4, 3)[1], 32);
    // The 33rd frame puts voxel (4, 4, 3) exactly the truncation in front: tsdf 1.
    ASSERT_TRUE(Integrate(far, volume, 0.1875f, 32));
    const HostVolume after = HostVolume::Download(volume, kN, kN, kN);
    const short* voxel = after.At(4, 4, 3);
    EXPECT_EQ(voxel[1], 32);
    // The new frame is blended against the old weight of 32, so it counts for 1/33, and only
    // afterwards is the weight held at 32. From a mean near 0.333 the voxel moves to about 0.354.
    const double mean = before / 32767.0, expected = mean + (1.0 - mean) / 33.0;
    // One and a half packed steps leave room for the truncation when the value is stored.
    EXPECT_NEAR(voxel[0] / 32767.0, expected, 1.5 / 32767.0);
}

TEST_F(TsdfKernels, PackingRoundsTowardZeroAndClamps)
{
    // 0.5 * 32767 = 16383.5 drops to 16383 on both sides of zero, where rounding down would give
    // -16384. Clamping keeps the range symmetric, so -32768 never occurs.
    struct Case
    {
        float tsdf;
        short packed;
    } cases[] = {{1.f, 32767}, {-1.f, -32767}, {0.5f, 16383}, {-0.5f, -16383}, {2.f, 32767}, {-3.f, -32767}, {0.f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(fk::fk_pack_tsdf(c.tsdf), c.packed) << c.tsdf;
    // Unpacking divides by the same 32767, so 0.5 returns as slightly less than 0.5.
    EXPECT_FLOAT_EQ(fk::fk_unpack_tsdf(16383), 16383.f / 32767.f);
}

TEST_F(TsdfKernels, ColourAveragesInIntegers)
{
    // The fourth byte is the voxel's weight; the pixel's fourth byte, 99, plays no part.
    std::uint8_t voxel[4] = {10, 20, 30, 2};
    const std::uint8_t pixel[4] = {40, 50, 61, 99};
    // With weight 2 the channels become (20 + 40) / 3 = 20, (40 + 50) / 3 = 30 and (60 + 61) / 3 =
    // 40, the fraction dropped, and the weight rises to 3.
    fk::fk_color_update(voxel, pixel, 3);
    EXPECT_EQ((std::vector<int>{voxel[0], voxel[1], voxel[2], voxel[3]}), (std::vector<int>{20, 30, 40, 3}));
    // Now at the cap, the old colour still counts three times: (60 + 40) / 4 = 25, (90 + 50) / 4 =
    // 35, (120 + 61) / 4 = 45. The weight stays at 3.
    fk::fk_color_update(voxel, pixel, 3);
    EXPECT_EQ((std::vector<int>{voxel[0], voxel[1], voxel[2], voxel[3]}), (std::vector<int>{25, 35, 45, 3}));
}

TEST_F(TsdfKernels, IntegrationMatchesTheHostTwin)
{
    // A tilted, holed surface seen from an oblique pose, three frames, with and
    // without colour and lens distortion.
    const int cols = 37, rows = 29, n = 16;
    const FusionIntr intr{30.f, 31.f, 18.3f, 14.1f};
    const FusionVec3 size{1.f, 1.f, 1.f};
    const FusionMat33 Rinv = RotationY(-0.2f);
    const FusionVec3 t{0.3f, 0.45f, -0.6f};
    for (int distorted : {0, 1}) {
        const DistortionCoeffs k{0.05f, -0.01f, 0.002f, -0.001f, 0.003f};
        for (int withColor : {0, 1}) {
            // Host and device volumes start afresh from the same contents for each combination, so
            // nothing carries over from the one before.
            HostVolume host(n, n, n);
            std::vector<std::uint8_t> hostColor(static_cast<size_t>(4 * n * n * n), 0);
            DeviceArray2D<VolumeElement> volume = host.Upload();
            DeviceArray2D<ColorElement> color = Up2D(std::vector<ColorElement>(n * n * n, 0), n * n, n);
            // Both weight caps are 2, so the third frame is blended with the weight already at its
            // limit.
            for (int f = 0; f < 3; ++f) {
                Depth depth(cols * rows);
                std::vector<std::uint8_t> image(static_cast<size_t>(4 * cols * rows));
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < cols; ++x) {
                        const int i = y * cols + x;
                        // About one pixel in 13 is a hole, and the holes shift with each frame.
                        // Pixel (0, 0) is empty in frame 0 and 1030 mm in frame 1.
                        depth[i] = (x * 5 + y * 3 + f) % 13 == 0 ? 0 : static_cast<std::uint16_t>(1000 + 9 * x + 4 * y + 30 * f);
                        for (int c = 0; c < 4; ++c)
                            image[4 * i + c] = static_cast<std::uint8_t>((x * 31 + y * 17 + c * 59 + f * 7) % 256);
                    }
                DeviceArray2D<std::uint16_t> deviceDepth = Up2D(depth, rows, cols);
                DeviceArray2D<ColorElement> deviceImage(rows, cols);
                deviceImage.Upload(reinterpret_cast<const ColorElement*>(image.data()), cols * 4u, rows, cols);
                // Empty on purpose: the launcher has to size and fill it, and the comparison below
                // reads it back.
                DeviceArray2D<float> scaled;
                const bool ok = withColor ? LaunchIntegrateWithColor(n, n, n, 2, deviceDepth, intr, size, Rinv, t, 0.05f,
                                                                     volume.View(), scaled, color.View(),
                                                                     deviceImage.View(), 2, distorted, k)
                                          : LaunchIntegrate(n, n, n, 2, deviceDepth, intr, size, Rinv, t, 0.05f,
                                                            volume.View(), scaled, distorted, k);
                ASSERT_TRUE(ok);

                std::vector<float> cpuScaled(cols * rows);
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < cols; ++x)
                        fk::fk_scale_depth(depth.data(), cols, cpuScaled.data(), cols, intr.fx, intr.fy, intr.cx,
                                           intr.cy, distorted, k[0], k[1], k[2], k[3], k[4], x, y);
                // The scaled depth is allowed a small float difference, so it is compared here by
                // itself.
                ExpectClose(Down2D(scaled), cpuScaled, 1e-5f);
                // Integrates from the device's own scaled map, not cpuScaled. Otherwise that
                // permitted difference could tip a voxel into another packed value and break the
                // exact comparison below.
                IntegrateOnHost(host, withColor ? &hostColor : nullptr, Down2D(scaled), cols, rows, intr, Rinv, t,
                                0.05f, 2, withColor ? &image : nullptr, 2);
            }
            const HostVolume gpu = HostVolume::Download(volume, n, n, n);
            int updated = 0;
            // Weights sit at the odd indices, and a weight above zero means that at least one
            // frame reached the voxel.
            for (size_t i = 1; i < host.data.size(); i += 2)
                updated += host.data[i] > 0;
            EXPECT_GT(updated, 200) << "the scene must reach the volume";
            // Exact equality of distances and weights, with no tolerance.
            EXPECT_EQ(gpu.data, host.data) << distorted << withColor;
            if (withColor) {
                std::vector<ColorElement> gpuColor = Down2D(color);
                EXPECT_EQ(std::memcmp(gpuColor.data(), hostColor.data(), hostColor.size()), 0);
            }
        }
    }
}
