// Integration that takes free-space blocks from the block summary (written
// as a constant, or left alone at the weight cap) against the same frames
// integrated voxel by voxel without a summary: the volumes must agree to the
// byte, at the eye-head preset's voxel, truncation and weight cap, on the
// test scene with the R200's depth noise, while the camera moves and then
// holds still long enough for free space to reach the cap.
#include "Sources/Mesh/FusionImp/OPENCL/IntegrationBlocks.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The eye-head box's voxel (1 m over 480) in a cube around the scene.
constexpr int kN = 144;
constexpr float kEdge = kN * (1.0f / 480.0f);
constexpr float kTruncation = 0.01f;
constexpr int kMaxWeight = 300;
constexpr double kR200NoiseMm = 1.5;
constexpr int kMovingFrames = 12;

using FreeSpaceIntegration = trackertest::FusionLayer;

struct Camera
{
    FusionMat33 worldToCamera;
    FusionVec3 position; // in the volume's frame
};

Camera ToVolume(const simscene::Pose& pose)
{
    const Eigen::Matrix3d& R = pose.rotation;
    Camera c;
    // Rows of the transpose, four floats a row.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            c.worldToCamera.m[r * 4 + k] = float(R(k, r));
    const Eigen::Vector3d t = pose.position + Eigen::Vector3d::Constant(kEdge / 2.0);
    c.position = {float(t.x()), float(t.y()), float(t.z())};
    return c;
}

std::vector<VolumeElement> Voxels(const DeviceArray2D<VolumeElement>& volume)
{
    std::vector<VolumeElement> host;
    volume.Download(host);
    return host;
}

int CountFree(const std::vector<int>& summary, bool atCap)
{
    int n = 0;
    for (int s : summary)
        n += atCap ? s == kBlockFree + kMaxWeight : (s >= kBlockFree && s < kBlockMixed);
    return n;
}

} // namespace

TEST_F(FreeSpaceIntegration, VolumeEqualsVoxelByVoxelIntegrationWhileMovingAndAtTheWeightCap)
{
    const simscene::Intrinsics lens = fusionscene::Lens(320);
    const FusionIntr intr{float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy)};
    const FusionVec3 size{kEdge, kEdge, kEdge};
    const simscene::Scene scene = fusionscene::Scene();
    const int blocks = (kN + integrationblocks::kBlockEdge - 1) / integrationblocks::kBlockEdge;

    DeviceArray2D<VolumeElement> summarised(kN * kN, kN), plain(kN * kN, kN);
    ASSERT_TRUE(LaunchInitVolume(kN, kN, kN, summarised.View()));
    ASSERT_TRUE(LaunchInitVolume(kN, kN, kN, plain.View()));
    DeviceArray<int> summary(size_t(blocks) * blocks * blocks);
    const std::vector<int> cleared(summary.Size(), 0);
    summary.Upload(cleared.data(), cleared.size());
    BlockSummary withSummary;
    withSummary.buffer = summary.Buffer();
    withSummary.blocksX = withSummary.blocksY = blocks;
    DeviceArray2D<float> scaledA, scaledB;

    bool sawEveryVoxel = false;
    const int frames = kMovingFrames + kMaxWeight + 4;
    for (int i = 0; i < frames; ++i) {
        // An orbit step a frame, then the camera holds still (noise differs per frame).
        const simscene::Pose pose = fusionscene::LookingAtCentre(std::min(i, kMovingFrames) * 0.5, 0.7);
        const Camera cam = ToVolume(pose);
        const std::vector<std::uint16_t> frame = fusionscene::Depth(scene, pose, lens.width, kR200NoiseMm, i);
        DeviceArray2D<std::uint16_t> depth(lens.height, lens.width);
        depth.Upload(frame.data(), size_t(lens.width) * sizeof(std::uint16_t), lens.height, lens.width);
        std::vector<int> launched;
        ASSERT_TRUE(LaunchIntegrate(kN, kN, kN, kMaxWeight, depth, intr, size, cam.worldToCamera, cam.position,
                                    kTruncation, summarised.View(), scaledA, false, DistortionCoeffs{}, &launched,
                                    withSummary));
        ASSERT_TRUE(LaunchIntegrate(kN, kN, kN, kMaxWeight, depth, intr, size, cam.worldToCamera, cam.position,
                                    kTruncation, plain.View(), scaledB, false, DistortionCoeffs{}));
        if (i < 3 || i == kMovingFrames || i >= frames - 2) {
            ASSERT_TRUE(Voxels(summarised) == Voxels(plain)) << "after frame " << i;
        }
        std::vector<int> s(summary.Size());
        summary.Download(s.data());
        sawEveryVoxel = sawEveryVoxel || CountFree(s, false) > 0;
    }
    std::vector<int> s(summary.Size());
    summary.Download(s.data());
    // Both shortcuts were taken: free blocks were written whole, and some reached the cap.
    EXPECT_TRUE(sawEveryVoxel);
    EXPECT_GT(CountFree(s, true), 0);
}
