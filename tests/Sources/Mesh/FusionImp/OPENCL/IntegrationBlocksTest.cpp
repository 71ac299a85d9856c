// The blocks kept for a frame against the integration rule itself: every
// voxel the CPU twin of the kernel changes lies in a kept block, and the
// frame's frustum and depth band leave most blocks out.
#include "Kernels/OPENCL/fusion_volume_math.h"
#include "Sources/Mesh/FusionImp/OPENCL/IntegrationBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace fk = fusionkernels;
namespace ib = integrationblocks;

namespace {

constexpr int kN = 64, kCols = 80, kRows = 60;
constexpr float kEdge = 0.6f, kTrunc = 0.04f;
constexpr float kFx = 70.f, kFy = 70.f, kCx = 39.5f, kCy = 29.5f;

struct Pose
{
    float yaw; // about the volume's y axis
    float camera[3];
};

// Rows of the world-to-camera rotation of a camera turned by yaw, looking along +z at yaw 0.
void Rows(float yaw, float r[3][3])
{
    const float c = std::cos(yaw), s = std::sin(yaw);
    const float m[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = m[i][j];
}

// A sphere of radius 0.12 m at the volume's centre seen from the camera,
// rays of 0.5 m where they miss it (the image's edges reach into the
// volume), and a hole of no depth.
std::vector<float> SphereRays(const Pose& pose)
{
    float r[3][3];
    Rows(pose.yaw, r);
    std::vector<float> rays(size_t(kCols * kRows), 0.f);
    for (int v = 0; v < kRows; ++v)
        for (int u = 0; u < kCols; ++u) {
            if (u > 30 && u < 36 && v > 20 && v < 26)
                continue;
            const float a = (u - kCx) / kFx, b = (v - kCy) / kFy;
            // World direction: the transpose of the rows applied to the camera ray.
            float d[3];
            for (int k = 0; k < 3; ++k)
                d[k] = r[0][k] * a + r[1][k] * b + r[2][k] * 1.f;
            const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            float o[3], ob = 0, oo = 0;
            for (int k = 0; k < 3; ++k) {
                d[k] /= len;
                o[k] = pose.camera[k] - kEdge / 2;
                ob += o[k] * d[k];
                oo += o[k] * o[k];
            }
            const float disc = ob * ob - (oo - 0.12f * 0.12f);
            const bool hit = disc >= 0 && -ob - std::sqrt(disc) > 0;
            rays[size_t(v * kCols + u)] = hit ? -ob - std::sqrt(disc) : 0.5f;
        }
    return rays;
}

// The CPU twin's update of the whole volume by one frame at the pose, and
// the block search's description of that frame.
ib::Frame IntegrateOnTheCpu(const Pose& pose, const std::vector<float>& rays, float cell, std::vector<short>& volume)
{
    float r[3][3];
    Rows(pose.yaw, r);
    for (int y = 0; y < kN; ++y)
        for (int x = 0; x < kN; ++x)
            fk::fk_integrate_column(kN, kN, kN, 64, rays.data(), kCols, kCols, kRows, volume.data(), kN, kTrunc,
                                    fk::fk_vec(r[0][0], r[0][1], r[0][2]), fk::fk_vec(r[1][0], r[1][1], r[1][2]),
                                    fk::fk_vec(r[2][0], r[2][1], r[2][2]),
                                    fk::fk_vec(pose.camera[0], pose.camera[1], pose.camera[2]), kFx, kFy, kCx, kCy,
                                    fk::fk_vec(cell, cell, cell), nullptr, 0, nullptr, 0, 0, x, y);
    ib::Frame frame;
    frame.volumeX = frame.volumeY = frame.volumeZ = kN;
    frame.cell[0] = frame.cell[1] = frame.cell[2] = cell;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            frame.rotation[i][j] = r[i][j];
    for (int k = 0; k < 3; ++k)
        frame.camera[k] = pose.camera[k];
    frame.fx = kFx, frame.fy = kFy, frame.cx = kCx, frame.cy = kCy;
    frame.cols = kCols, frame.rows = kRows;
    frame.truncation = kTrunc;
    frame.depth = rays.data();
    frame.depthPitch = kCols;
    return frame;
}

} // namespace

TEST(IntegrationBlocks, KeepEveryBlockTheUpdateChangesAndLeaveOutMost)
{
    const Pose poses[] = {
        {0.f, {0.3f, 0.3f, -0.3f}},   // outside, facing the volume
        {0.6f, {0.05f, 0.32f, -0.1f}}, // turned, off centre
        {0.f, {0.3f, 0.3f, 0.05f}},   // inside the volume
        {3.1f, {0.3f, 0.3f, 0.9f}},   // from behind
    };
    const float cell = kEdge / kN;
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.yaw);
        const std::vector<float> rays = SphereRays(pose);
        std::vector<short> volume(size_t(2 * kN * kN * kN), 0);
        const ib::Frame frame = IntegrateOnTheCpu(pose, rays, cell, volume);
        const std::vector<int> kept = ib::ActiveBlocks(frame);
        const std::set<int> keptSet(kept.begin(), kept.end());

        int changed = 0;
        for (int z = 0; z < kN; ++z)
            for (int y = 0; y < kN; ++y)
                for (int x = 0; x < kN; ++x) {
                    if (volume[size_t(2 * ((z * kN + y) * kN + x) + 1)] == 0)
                        continue;
                    ++changed;
                    const int block = x / ib::kBlockEdge | (y / ib::kBlockEdge) << ib::kAxisBits |
                                      (z / ib::kBlockEdge) << 2 * ib::kAxisBits;
                    ASSERT_EQ(keptSet.count(block), 1u) << x << " " << y << " " << z;
                }
        EXPECT_GT(changed, 0);
        const int blocks = (kN / ib::kBlockEdge) * (kN / ib::kBlockEdge) * (kN / ib::kBlockEdge);
        EXPECT_LT(int(kept.size()), blocks);
    }
}

TEST(IntegrationBlocks, FrameWithoutDepthKeepsNothing)
{
    const std::vector<float> rays(size_t(kCols * kRows), 0.f);
    ib::Frame frame;
    frame.volumeX = frame.volumeY = frame.volumeZ = kN;
    frame.cell[0] = frame.cell[1] = frame.cell[2] = kEdge / kN;
    frame.fx = kFx, frame.fy = kFy, frame.cx = kCx, frame.cy = kCy;
    frame.cols = kCols, frame.rows = kRows;
    frame.truncation = kTrunc;
    frame.depth = rays.data();
    frame.depthPitch = kCols;
    EXPECT_TRUE(ib::ActiveBlocks(frame).empty());
    EXPECT_FALSE(ib::Packable(16 * 1025, 16, 16));
    EXPECT_TRUE(ib::Packable(512, 512, 512));
}

// Blocks flagged as free space against the CPU twin on a volume of +1 at
// weight 5: in a kFreeOnly block each voxel either keeps (+1, 5) or takes
// (+1, 6); in a kFreeEveryVoxel block each takes (+1, 6). The hole of no
// depth and the image's edges must keep their blocks off the second kind.
// The last view looks at a wall of rays 1.2 m long from afar, where blocks
// of free space fit in the image.
TEST(IntegrationBlocks, FreeSpaceFlagsOnlyBlocksTheFrameWritesPlusOneInto)
{
    const Pose poses[] = {
        {0.f, {0.3f, 0.3f, -0.3f}},
        {0.6f, {0.05f, 0.32f, -0.1f}},
        {0.f, {0.3f, 0.3f, 0.05f}},
        {0.f, {0.3f, 0.3f, -0.6f}},
    };
    const float cell = kEdge / kN;
    int freeOnly = 0, everyVoxel = 0;
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.camera[2]);
        const bool wall = &pose == &poses[3];
        const std::vector<float> rays = wall ? std::vector<float>(size_t(kCols * kRows), 1.2f) : SphereRays(pose);
        std::vector<short> volume(size_t(2 * kN * kN * kN), 0);
        for (size_t i = 0; i < volume.size(); i += 2)
            volume[i] = 32767, volume[i + 1] = 5;
        const ib::Frame frame = IntegrateOnTheCpu(pose, rays, cell, volume);
        std::vector<unsigned char> flags;
        const std::vector<int> kept = ib::ActiveBlocks(frame, &flags);
        ASSERT_EQ(flags.size(), kept.size());
        EXPECT_EQ(kept, ib::ActiveBlocks(frame)); // the flags leave the blocks as they were
        const int mask = (1 << ib::kAxisBits) - 1;
        for (size_t b = 0; b < kept.size(); ++b) {
            if (!flags[b])
                continue;
            ASSERT_TRUE(flags[b] == ib::kFreeOnly || flags[b] == ib::kFreeEveryVoxel);
            (flags[b] == ib::kFreeOnly ? freeOnly : everyVoxel)++;
            const int bx = kept[b] & mask, by = (kept[b] >> ib::kAxisBits) & mask,
                      bz = (kept[b] >> 2 * ib::kAxisBits) & mask;
            for (int z = bz * ib::kBlockEdge; z < (bz + 1) * ib::kBlockEdge; ++z)
                for (int y = by * ib::kBlockEdge; y < (by + 1) * ib::kBlockEdge; ++y)
                    for (int x = bx * ib::kBlockEdge; x < (bx + 1) * ib::kBlockEdge; ++x) {
                        const size_t at = size_t(2 * ((z * kN + y) * kN + x));
                        ASSERT_EQ(volume[at], 32767) << x << " " << y << " " << z;
                        if (flags[b] == ib::kFreeEveryVoxel)
                            ASSERT_EQ(volume[at + 1], 6) << x << " " << y << " " << z;
                        else
                            ASSERT_TRUE(volume[at + 1] == 5 || volume[at + 1] == 6);
                    }
        }
    }
    EXPECT_GT(freeOnly, 0);
    EXPECT_GT(everyVoxel, 0);
}

// Each kept block's depth bounds against the CPU twin on a cleared volume,
// by the voxel's distance from the camera centre as the kernel computes it:
// a voxel beyond the far bound is never updated; one nearer than the free
// bound is either left alone or takes +1, and in a block marked everyVoxel
// it takes +1. Each kind must occur, or the bounds would pass vacuously.
TEST(IntegrationBlocks, DepthBoundsSettleTheVoxelsTheyClaim)
{
    const Pose poses[] = {
        {0.f, {0.3f, 0.3f, -0.3f}},
        {0.6f, {0.05f, 0.32f, -0.1f}},
        {0.f, {0.3f, 0.3f, 0.05f}},
        {3.1f, {0.3f, 0.3f, 0.9f}},
        {0.f, {0.3f, 0.3f, -0.6f}},
    };
    const float cell = kEdge / kN;
    int behind = 0, freeSpace = 0, everyFree = 0;
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.yaw);
        const bool wall = &pose == &poses[4];
        const std::vector<float> rays = wall ? std::vector<float>(size_t(kCols * kRows), 1.2f) : SphereRays(pose);
        std::vector<short> volume(size_t(2 * kN * kN * kN), 0);
        const ib::Frame frame = IntegrateOnTheCpu(pose, rays, cell, volume);
        std::vector<ib::DepthBounds> bounds;
        const std::vector<int> kept = ib::ActiveBlocks(frame, nullptr, &bounds);
        ASSERT_EQ(bounds.size(), kept.size());
        EXPECT_EQ(kept, ib::ActiveBlocks(frame)); // the bounds leave the blocks as they were
        const int mask = (1 << ib::kAxisBits) - 1;
        const fk::fvec3 camera = fk::fk_vec(pose.camera[0], pose.camera[1], pose.camera[2]);
        for (size_t b = 0; b < kept.size(); ++b) {
            const int bx = kept[b] & mask, by = (kept[b] >> ib::kAxisBits) & mask,
                      bz = (kept[b] >> 2 * ib::kAxisBits) & mask;
            for (int z = bz * ib::kBlockEdge; z < (bz + 1) * ib::kBlockEdge; ++z)
                for (int y = by * ib::kBlockEdge; y < (by + 1) * ib::kBlockEdge; ++y)
                    for (int x = bx * ib::kBlockEdge; x < (bx + 1) * ib::kBlockEdge; ++x) {
                        const fk::fvec3 centre =
                            fk::fk_vec((float(x) + 0.5f) * cell, (float(y) + 0.5f) * cell, (float(z) + 0.5f) * cell);
                        const float distance = fk::fk_length(fk::fk_sub(centre, camera));
                        const size_t at = size_t(2 * ((z * kN + y) * kN + x));
                        if (distance > bounds[b].beyond) {
                            ++behind;
                            ASSERT_EQ(volume[at + 1], 0) << x << " " << y << " " << z;
                        } else if (distance < bounds[b].freeBelow) {
                            ++freeSpace;
                            ASSERT_TRUE(volume[at + 1] == 0 || volume[at] == 32767) << x << " " << y << " " << z;
                            if (bounds[b].everyVoxel != 0.f) {
                                ++everyFree;
                                ASSERT_EQ(volume[at + 1], 1) << x << " " << y << " " << z;
                            }
                        }
                    }
        }
    }
    EXPECT_GT(behind, 0);
    EXPECT_GT(freeSpace, 0);
    EXPECT_GT(everyFree, 0);
}
