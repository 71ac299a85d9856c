// The raycast through the block summary against the raycast of the bare
// volume: the same vertex and normal maps to the byte. The summary's blocks
// are passed without reading their voxels when no sign change can lie in
// them (one distance throughout, or no voxel below zero); a march that
// passed a block it should have read would lose or move a hit. Views from
// the frames' side, beside and behind, with and without lens distortion,
// cross the band in front of the surface where the blocks with no voxel
// below zero lie.
#include "Sources/Mesh/FusionImp/OPENCL/IntegrationBlocks.h"
#include "Sources/Mesh/FusionImp/OPENCL/KernelArgs.h"
#include "Sources/Mesh/FusionImp/OPENCL/LaunchSizing.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kX = 152, kY = 144, kZ = 144;
constexpr float kVoxel = 1.0f / 480.0f;
constexpr float kTruncation = 0.01f;
constexpr int kMaxWeight = 300;
constexpr double kR200NoiseMm = 1.5;

using SummarisedRaycast = trackertest::FusionLayer;

int Blocks(int n) { return (n + integrationblocks::kBlockEdge - 1) / integrationblocks::kBlockEdge; }

FusionVec3 InVolume(const simscene::Pose& pose, const FusionVec3& size)
{
    return {float(pose.position.x() + size.x / 2), float(pose.position.y() + size.y / 2),
            float(pose.position.z() + size.z / 2)};
}

// A map's pixel without a hit is NaN in its first plane only (the other two
// keep what the buffer held); a pixel with one must match in all three.
int DifferentPixels(const std::vector<float>& a, const std::vector<float>& b, size_t plane)
{
    if (a.size() != b.size() || a.size() != 3 * plane)
        return -1;
    int different = 0;
    for (size_t p = 0; p < plane; ++p) {
        const bool noHit = std::isnan(a[p]) && std::isnan(b[p]);
        bool same = std::memcmp(&a[p], &b[p], sizeof(float)) == 0;
        for (size_t k = 1; k < 3 && same && !noHit; ++k)
            same = std::memcmp(&a[p + k * plane], &b[p + k * plane], sizeof(float)) == 0;
        different += !same;
    }
    return different;
}

// The volume of the scene's frames, its block summary and the summary's
// view for the launchers.
struct FusedVolume {
    FusedVolume() : volume(kY * kZ, kX), summary(size_t(Blocks(kX)) * Blocks(kY) * Blocks(kZ)) {}
    DeviceArray2D<VolumeElement> volume;
    DeviceArray<int> summary;
    BlockSummary withSummary;
};

// Four noisy frames of the scene fused into a cleared volume and its summary.
void Fuse(const simscene::Intrinsics& lens, FusedVolume& fused)
{
    DeviceArray2D<VolumeElement>& volume = fused.volume;
    DeviceArray<int>& summary = fused.summary;
    BlockSummary& withSummary = fused.withSummary;
    const FusionIntr intr{float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy)};
    const FusionVec3 size{kX * kVoxel, kY * kVoxel, kZ * kVoxel};
    const simscene::Scene scene = fusionscene::Scene();
    ASSERT_TRUE(LaunchInitVolume(kX, kY, kZ, volume.View()));
    const std::vector<int> cleared(summary.Size(), 0);
    summary.Upload(cleared.data(), cleared.size());
    withSummary.buffer = summary.Buffer();
    withSummary.blocksX = Blocks(kX);
    withSummary.blocksY = Blocks(kY);
    for (int i = 0; i < 4; ++i) {
        const simscene::Pose pose = fusionscene::LookingAtCentre(i * 3.0, 0.7);
        FusionMat33 worldToCamera;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                worldToCamera.m[r * 4 + k] = float(pose.rotation(k, r));
        const std::vector<std::uint16_t> frame = fusionscene::Depth(scene, pose, lens.width, kR200NoiseMm, i);
        DeviceArray2D<std::uint16_t> depth(lens.height, lens.width);
        depth.Upload(frame.data(), size_t(lens.width) * sizeof(std::uint16_t), lens.height, lens.width);
        DeviceArray2D<float> scaled;
        ASSERT_TRUE(LaunchIntegrate(kX, kY, kZ, kMaxWeight, depth, intr, size, worldToCamera, InVolume(pose, size),
                                    kTruncation, volume.View(), scaled, false, DistortionCoeffs{}, nullptr,
                                    withSummary));
    }
}

// The per-pixel raycast through the same summary and super-blocks as the
// launcher's, into maps that start as `held`.
void PerPixelRaycast(const FusionIntr& intr, const FusionMat33& R, const FusionVec3& t, const FusionVec3& size,
                     const DeviceArray2D<VolumeElement>& volume, const BlockSummary& summary, int cols, int rows,
                     const std::vector<float>& held, std::vector<float>& vmapOut, std::vector<float>& nmapOut)
{
    constexpr int kSuperEdge = 64;
    const int supersX = (kX + kSuperEdge - 1) / kSuperEdge, supersY = (kY + kSuperEdge - 1) / kSuperEdge,
              supersZ = (kZ + kSuperEdge - 1) / kSuperEdge;
    DeviceArray<int> supers(size_t(supersX) * supersY * supersZ);
    KernelArgs summarise;
    summarise << summary.buffer << summary.blocksX << summary.blocksY << Blocks(kZ) << supers.Buffer() << supersX
              << supersY << supersZ;
    const launchsizing::Range2D superRange = launchsizing::Grid2D(supersX, supersY * supersZ, 8, 8);
    ASSERT_TRUE(summarise.Run("raycast", "summariseSuperBlocks", 2, superRange.global, superRange.local));

    DeviceArray2D<float> vmap(3 * rows, cols), nmap(3 * rows, cols);
    vmap.Upload(held.data(), size_t(cols) * sizeof(float), 3 * rows, cols);
    nmap.Upload(held.data(), size_t(cols) * sizeof(float), 3 * rows, cols);
    const DeviceView2D view = volume.View();
    KernelArgs args;
    args << view.buffer << static_cast<int>(view.step / 4) << size << kX << kY << kZ
         << FusionVec3{size.x / kX, size.y / kY, size.z / kZ} << static_cast<int>(vmap.ElementStep()) << cols << rows
         << vmap.Buffer() << nmap.Buffer() << 0.8f * kTruncation << intr.fx << intr.fy << intr.cx << intr.cy << R << t
         << summary.buffer << summary.blocksX << summary.blocksY << supers.Buffer() << supersX << supersY;
    const launchsizing::Range2D range = launchsizing::Grid2D(cols, rows, 8, 8);
    ASSERT_TRUE(args.Run("raycast", "raycastKernel", 2, range.global, range.local));
    vmap.Download(vmapOut);
    nmap.Download(nmapOut);
}

FusionMat33 CameraToWorld(const simscene::Pose& pose)
{
    FusionMat33 cameraToWorld;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            cameraToWorld.m[r * 4 + k] = float(pose.rotation(r, k));
    return cameraToWorld;
}

} // namespace

TEST_F(SummarisedRaycast, HitsAndNormalsEqualTheBareVolumesToTheByte)
{
    const simscene::Intrinsics lens = fusionscene::Lens(320);
    const FusionIntr intr{float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy)};
    const FusionVec3 size{kX * kVoxel, kY * kVoxel, kZ * kVoxel};
    FusedVolume fused;
    ASSERT_NO_FATAL_FAILURE(Fuse(lens, fused));
    std::vector<int> entries(fused.summary.Size());
    fused.summary.Download(entries.data());
    int noNegative = 0;
    for (int s : entries)
        noNegative += s == kBlockNoNegative;
    ASSERT_GT(noNegative, 0);
    // Super-blocks of 4 x 4 x 4 blocks with no voxel below zero, which the
    // march passes whole: the views must cross some.
    const int bx = Blocks(kX), by = Blocks(kY), bz = Blocks(kZ);
    int passableSupers = 0;
    for (int sz = 0; sz < bz; sz += 4)
        for (int sy = 0; sy < by; sy += 4)
            for (int sx = 0; sx < bx; sx += 4) {
                bool passable = true;
                for (int z = sz; z < std::min(sz + 4, bz); ++z)
                    for (int y = sy; y < std::min(sy + 4, by); ++y)
                        for (int x = sx; x < std::min(sx + 4, bx); ++x) {
                            const int s = entries[size_t((z * by + y) * bx + x)];
                            passable &= s == kBlockNoNegative || (s >= 0 && (s < kBlockMixed));
                        }
                passableSupers += passable;
            }
    ASSERT_GT(passableSupers, 0);

    const DistortionCoeffs none{}, barrel{0.04f, -0.01f, 0.001f, -0.001f, 0.002f};
    int hits = 0;
    for (double yaw : {0.0, 5.0, 45.0, 90.0, 200.0})
        for (bool distorted : {false, true}) {
            const simscene::Pose pose = fusionscene::LookingAtCentre(yaw, 0.7);
            const FusionMat33 cameraToWorld = CameraToWorld(pose);
            const DistortionCoeffs& k = distorted ? barrel : none;
            DeviceArray2D<float> vmap(3 * lens.height, lens.width), nmap(3 * lens.height, lens.width);
            DeviceArray2D<float> bareVmap(3 * lens.height, lens.width), bareNmap(3 * lens.height, lens.width);
            ASSERT_TRUE(LaunchRaycast(intr, cameraToWorld, InVolume(pose, size), kTruncation, size, kX, kY, kZ,
                                      fused.volume.View(), vmap, nmap, distorted, k, fused.withSummary));
            ASSERT_TRUE(LaunchRaycast(intr, cameraToWorld, InVolume(pose, size), kTruncation, size, kX, kY, kZ,
                                      fused.volume.View(), bareVmap, bareNmap, distorted, k));
            std::vector<float> v, n, bareV, bareN;
            vmap.Download(v);
            nmap.Download(n);
            bareVmap.Download(bareV);
            bareNmap.Download(bareN);
            const size_t plane = size_t(lens.width) * size_t(lens.height);
            EXPECT_EQ(DifferentPixels(v, bareV, plane), 0) << "yaw " << yaw << (distorted ? " distorted" : "");
            EXPECT_EQ(DifferentPixels(n, bareN, plane), 0) << "yaw " << yaw << (distorted ? " distorted" : "");
            for (size_t p = 0; p < plane; ++p)
                hits += !std::isnan(bareV[p]);
        }
    EXPECT_GT(hits, 10000);
}

// The live raycast walks eight neighbouring rays of a row together in vector
// lanes; each lane must give the per-pixel kernel's vertex and normal to the
// bit, and leave the pixels without a hit as that kernel leaves them. The
// views see the fused surface, its holes and the free space around it, with
// rays that miss the volume, rays that cross it and leave, and (from inside)
// rays that start in it; a width that is no multiple of eight leaves the
// last item of each row partly outside the map.
TEST_F(SummarisedRaycast, RowsOfRaysEqualThePerPixelKernelToTheBit)
{
    const simscene::Intrinsics lens = fusionscene::Lens(320);
    const FusionIntr intr{float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy)};
    const FusionVec3 size{kX * kVoxel, kY * kVoxel, kZ * kVoxel};
    FusedVolume fused;
    ASSERT_NO_FATAL_FAILURE(Fuse(lens, fused));

    struct View
    {
        double yaw, radius;
        int cols;
    };
    int hits = 0, normals = 0, misses = 0;
    for (const View view : {View{0.0, 0.7, 320}, View{45.0, 0.7, 317}, View{200.0, 0.7, 320}, View{10.0, 0.45, 313},
                            View{30.0, 0.1, 320}}) {
        const simscene::Pose pose = fusionscene::LookingAtCentre(view.yaw, view.radius);
        const FusionMat33 R = CameraToWorld(pose);
        const FusionVec3 t = InVolume(pose, size);
        const int cols = view.cols, rows = lens.height;
        // Maps that held another view before, as the tracker's do.
        std::vector<float> held(size_t(3 * rows * cols));
        for (size_t i = 0; i < held.size(); ++i)
            held[i] = 0.001f * float(i % 977);
        DeviceArray2D<float> vmap(3 * rows, cols), nmap(3 * rows, cols);
        vmap.Upload(held.data(), size_t(cols) * sizeof(float), 3 * rows, cols);
        nmap.Upload(held.data(), size_t(cols) * sizeof(float), 3 * rows, cols);
        ASSERT_TRUE(LaunchRaycast(intr, R, t, kTruncation, size, kX, kY, kZ, fused.volume.View(), vmap, nmap, false,
                                  DistortionCoeffs{}, fused.withSummary));
        std::vector<float> v, n, perPixelV, perPixelN;
        vmap.Download(v);
        nmap.Download(n);
        ASSERT_NO_FATAL_FAILURE(
            PerPixelRaycast(intr, R, t, size, fused.volume, fused.withSummary, cols, rows, held, perPixelV, perPixelN));
        ASSERT_EQ(v.size(), held.size());
        ASSERT_EQ(perPixelV.size(), held.size());
        int differ = 0;
        for (size_t i = 0; i < held.size(); ++i) {
            differ += std::memcmp(&v[i], &perPixelV[i], sizeof(float)) != 0;
            differ += std::memcmp(&n[i], &perPixelN[i], sizeof(float)) != 0;
        }
        EXPECT_EQ(differ, 0) << "yaw " << view.yaw << " at " << view.radius << ", " << cols << " columns";
        for (int p = 0; p < rows * cols; ++p) {
            hits += !std::isnan(perPixelV[size_t(p)]);
            normals += !std::isnan(perPixelN[size_t(p)]);
            misses += std::isnan(perPixelV[size_t(p)]);
        }
    }
    // Hits with and without a normal, and rays without a hit, must all occur.
    EXPECT_GT(hits, 20000);
    EXPECT_GT(hits - normals, 0);
    EXPECT_GT(misses, 20000);
}
