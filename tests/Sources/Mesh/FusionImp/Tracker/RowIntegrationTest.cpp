// Integration with a block summary on the device against the update rule
// on the host, voxel by voxel: the volume must agree to the byte, and every
// block's summary must be the one its voxels give. The volume's x count is
// not a multiple of the block edge, so the last block of each row holds a
// partial row; the voxel, truncation and weight cap are the eye-head
// preset's, the frames the test scene's with the R200's depth noise.
#include "Kernels/OPENCL/fusion_volume_math.h"
#include "Sources/Mesh/FusionImp/OPENCL/IntegrationBlocks.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

namespace fk = fusionkernels;

constexpr int kX = 152, kY = 144, kZ = 144;
constexpr float kVoxel = 1.0f / 480.0f;
constexpr float kTruncation = 0.01f;
constexpr int kMaxWeight = 300;
constexpr double kR200NoiseMm = 1.5;
constexpr int kFrames = 4;

using RowIntegration = trackertest::FusionLayer;

int Blocks(int n) { return (n + integrationblocks::kBlockEdge - 1) / integrationblocks::kBlockEdge; }

// What a block's summary must be: 0 with no voxel, the packed tsdf all its
// voxels share, kBlockFree + w when all hold +1 at weight w, else mixed:
// kBlockNoNegative when none is below zero.
int SummaryOf(const std::vector<std::int16_t>& volume, int bx, int by, int bz)
{
    const int e = integrationblocks::kBlockEdge;
    bool any = false, oneTsdf = true, oneWeight = true, negative = false;
    int tsdf = 0, weight = 0;
    for (int z = bz * e; z < std::min(kZ, (bz + 1) * e); ++z)
        for (int y = by * e; y < std::min(kY, (by + 1) * e); ++y)
            for (int x = bx * e; x < std::min(kX, (bx + 1) * e); ++x) {
                const size_t at = 2 * size_t(fk::fk_voxel_element(kX, kY, x, y, z));
                negative = negative || volume[at] < 0;
                if (!any) {
                    tsdf = volume[at], weight = volume[at + 1], any = true;
                    continue;
                }
                oneTsdf = oneTsdf && volume[at] == tsdf;
                oneWeight = oneWeight && volume[at + 1] == weight;
            }
    if (!any)
        return 0;
    if (!oneTsdf)
        return negative ? kBlockMixed : kBlockNoNegative;
    return tsdf == FK_TSDF_FREE && oneWeight ? kBlockFree + weight : tsdf;
}

} // namespace

TEST_F(RowIntegration, VolumeAndSummaryFollowTheUpdateRuleVoxelByVoxel)
{
    const simscene::Intrinsics lens = fusionscene::Lens(320);
    const FusionIntr intr{float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy)};
    const FusionVec3 size{kX * kVoxel, kY * kVoxel, kZ * kVoxel};
    const simscene::Scene scene = fusionscene::Scene();

    DeviceArray2D<VolumeElement> volume(kY * kZ, kX);
    ASSERT_TRUE(LaunchInitVolume(kX, kY, kZ, volume.View()));
    std::vector<std::int16_t> host(size_t(2) * kX * kY * kZ, 0);
    DeviceArray<int> summary(size_t(Blocks(kX)) * Blocks(kY) * Blocks(kZ));
    const std::vector<int> cleared(summary.Size(), 0);
    summary.Upload(cleared.data(), cleared.size());
    BlockSummary withSummary;
    withSummary.buffer = summary.Buffer();
    withSummary.blocksX = Blocks(kX);
    withSummary.blocksY = Blocks(kY);
    const fk::fvec3 cell = fk::fk_vec(size.x / kX, size.y / kY, size.z / kZ);

    int mixed = 0, noNegative = 0, uniform = 0;
    for (int i = 0; i < kFrames; ++i) {
        const simscene::Pose pose = fusionscene::LookingAtCentre(i * 2.0, 0.7);
        FusionMat33 worldToCamera;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                worldToCamera.m[r * 4 + k] = float(pose.rotation(k, r));
        const FusionVec3 camera{float(pose.position.x() + size.x / 2), float(pose.position.y() + size.y / 2),
                                float(pose.position.z() + size.z / 2)};
        const std::vector<std::uint16_t> frame = fusionscene::Depth(scene, pose, lens.width, kR200NoiseMm, i);
        DeviceArray2D<std::uint16_t> depth(lens.height, lens.width);
        depth.Upload(frame.data(), size_t(lens.width) * sizeof(std::uint16_t), lens.height, lens.width);
        DeviceArray2D<float> scaled;
        ASSERT_TRUE(LaunchIntegrate(kX, kY, kZ, kMaxWeight, depth, intr, size, worldToCamera, camera, kTruncation,
                                    volume.View(), scaled, false, DistortionCoeffs{}, nullptr, withSummary));

        std::vector<float> rays;
        scaled.Download(rays);
        const fk::fvec3 r0 = fk::fk_vec(worldToCamera.m[0], worldToCamera.m[1], worldToCamera.m[2]);
        const fk::fvec3 r1 = fk::fk_vec(worldToCamera.m[4], worldToCamera.m[5], worldToCamera.m[6]);
        const fk::fvec3 r2 = fk::fk_vec(worldToCamera.m[8], worldToCamera.m[9], worldToCamera.m[10]);
        for (int y = 0; y < kY; ++y)
            for (int x = 0; x < kX; ++x)
                fk::fk_integrate_column(kX, kY, kZ, kMaxWeight, rays.data(), lens.width, lens.width, lens.height,
                                        host.data(), kX, kTruncation, r0, r1, r2,
                                        fk::fk_vec(camera.x, camera.y, camera.z), intr.fx, intr.fy, intr.cx, intr.cy,
                                        cell, nullptr, 0, nullptr, 0, 0, x, y);

        std::vector<VolumeElement> device;
        volume.Download(device);
        ASSERT_EQ(device.size() * 2, host.size());
        ASSERT_TRUE(std::equal(host.begin(), host.end(), reinterpret_cast<const std::int16_t*>(device.data())))
            << "after frame " << i;
        std::vector<int> s(summary.Size());
        summary.Download(s.data());
        for (int bz = 0; bz < Blocks(kZ); ++bz)
            for (int by = 0; by < Blocks(kY); ++by)
                for (int bx = 0; bx < Blocks(kX); ++bx) {
                    const int expected = SummaryOf(host, bx, by, bz);
                    const int at = (bz * Blocks(kY) + by) * Blocks(kX) + bx;
                    ASSERT_EQ(s[size_t(at)], expected) << "block " << bx << ", " << by << ", " << bz;
                    mixed += expected == kBlockMixed;
                    noNegative += expected == kBlockNoNegative;
                    uniform += expected != kBlockMixed && expected != kBlockNoNegative && expected != 0;
                }
    }
    // The frames reach the volume: surface blocks, blocks of the band in
    // front of the surface and blocks of free space.
    EXPECT_GT(mixed, 0);
    EXPECT_GT(noNegative, 0);
    EXPECT_GT(uniform, 0);
}
