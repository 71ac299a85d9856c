/*
 * Shares one CLUtils instance across a test suite and turns scene poses into trackers that are
 * ready for depth frames. The fixture initialises the instance before a suite's first test and
 * releases it after the last. In between, a test takes a preset, passes it with a start pose to
 * MakeTracker, then hands depth images to Feed one at a time.
 */
#pragma once

// The fusion layer on this machine's OpenCL (PoCL in CI) and trackers set
// up on the test scene.
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace trackertest {

inline bool InitFusionLayer()
{
    if (!LoadBuiltInDefaults() || !InitCLUtils(CLUtils::Handle()))
        return false;
    CLUtils& cl = CLUtils::Instance();
    // The packed sources are tried only when loading the binaries fails, so either one is enough.
    return cl.LoadProgramsFromBinaries() || cl.LoadProgramsFromPackedSources();
}

inline void ReleaseFusionLayer() { ReleaseCLUtils(CLUtils::Handle()); }

class FusionLayer : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InitFusionLayer()); }
    static void TearDownTestSuite() { ReleaseFusionLayer(); }
};

inline FusionPreset DefaultPreset()
{
    FusionPreset preset;
    preset.MinZ = 0.0f;
    preset.MaxZ = 2.0f;
    preset.Weight = 300;
    preset.DistThreshold = 0.1f;
    preset.AngleThreshold = 20.0f;
    preset.IntegrationThreshold = 0.0f;
    preset.TruncationDistance = 0.01f;
    return preset;
}

// The volume is a cube of `edge` metres centred on the scene's origin; its
// frame starts at the cube's corner.
inline Eigen::Vector3d VolumeOrigin(double edge) { return Eigen::Vector3d::Constant(-edge / 2); }

// Fills a column-major 4x4 matrix: rotation in the upper 3x3, translation in elements 12 to 14.
// Only the position shifts, as both frames have parallel axes. With edge 0.6 the corner is at
// -0.3, so a camera at the scene's origin gets the translation (0.3, 0.3, 0.3).
inline FusionTracker::Mat4 ToVolumePose(const simscene::Pose& pose, double edge)
{
    FusionTracker::Mat4 m{};
    const Eigen::Vector3d t = pose.position - VolumeOrigin(edge);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[c * 4 + r] = static_cast<float>(pose.rotation(r, c));
        m[12 + r] = static_cast<float>(t[r]);
    }
    m[15] = 1;
    return m;
}

inline std::unique_ptr<FusionTracker> MakeTracker(const FusionPreset& preset, const simscene::Pose& start,
                                                  int width = 320, int res = 64, double edge = 0.6)
{
    auto tracker = std::make_unique<FusionTracker>();
    const simscene::Intrinsics lens = fusionscene::Lens(width);
    const float e = static_cast<float>(edge);
    tracker->Init(&preset, lens.width, lens.height, res, res, res, {e, e, e});
    // Keeps the truncation band at least 2.1 voxels wide: 0.6 / 64 gives 0.0197, which replaces
    // the default preset's 0.01.
    tracker->SetTruncationDistance(std::max(preset.TruncationDistance, 2.1f * e / res));
    tracker->SetIntrinsics(float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy));
    tracker->SetInitialPose(ToVolumePose(start, edge));
    // Comes after the intrinsics and the initial pose are set.
    tracker->Reset(false);
    return tracker;
}

inline bool Feed(FusionTracker& tracker, const std::vector<std::uint16_t>& depth)
{
    return tracker.ProcessFrame(depth.data(), nullptr, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

} // namespace trackertest
