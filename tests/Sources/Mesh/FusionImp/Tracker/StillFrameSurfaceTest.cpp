// Integration and extraction on their own, without tracking: frames of the
// test scene fused at the poses they were rendered from (the tracker reset to
// each true pose, so its first-frame step integrates there). The extracted
// surface then lies on the scene with no offset: whatever a tracked scan
// misses beyond this comes from the poses, not from the volume's conventions
// (voxel centres in integration, raycast and marching cubes, pixel centres in
// projection).
#include "Sources/Device/RealSense/Scene/LensModel.h"
#include "Sources/Mesh/FusionImp/FusionTrackerMath.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace trackertest;

namespace {

// The live scan's volume: 0.64 m in 128 voxels of 5 mm.
constexpr double kEdge = 0.64;
constexpr int kRes = 128;
constexpr double kVoxel = kEdge / kRes;

// The simulated R200's depth lens at 628 x 468 (59 x 46 degrees): fx and fy
// differ, as on the camera the live scan reads.
simscene::Intrinsics R200Depth()
{
    return simscene::IntrinsicsFromFov(628, 468, 59.0, 46.0, simscene::Distortion::None, {});
}

struct SurfaceError
{
    double signedMean = 0; // metres, negative inside the objects
    double median = 0;
    double p95 = 0;
    size_t vertices = 0;
};

// Distances of the extracted vertices to the scene, leaving out a band of
// 3 cm along the volume's faces, where the cut surface ends.
SurfaceError Measure(FusionTracker& tracker)
{
    std::vector<FusionTracker::Float4> soup;
    SurfaceError error;
    if (!tracker.ExtractTriangles(soup))
        return error;
    std::vector<double> distances;
    for (const auto& v : soup) {
        const Eigen::Vector3d q(v[0], v[1], v[2]);
        if ((q.array() < 0.03).any() || (q.array() > kEdge - 0.03).any())
            continue;
        const double d = fusionscene::SignedDistance(q + VolumeOrigin(kEdge));
        error.signedMean += d;
        distances.push_back(std::fabs(d));
    }
    if (distances.empty())
        return error;
    error.vertices = distances.size();
    error.signedMean /= double(distances.size());
    std::sort(distances.begin(), distances.end());
    error.median = distances[distances.size() / 2];
    error.p95 = distances[distances.size() * 95 / 100];
    return error;
}

std::vector<std::uint16_t> Frame(const simscene::Scene& scene, const simscene::Pose& pose, std::int64_t frame)
{
    simscene::View view;
    view.scene = &scene;
    view.frame = frame;
    view.pose = pose;
    view.lens = R200Depth();
    return simscene::RenderDepth(view, simscene::RenderOptions());
}

// Fuses `path` at its own poses into the live scan's volume at the shipped preset.
bool FuseAtTruePoses(FusionTracker& tracker, const FusionPreset& preset, const std::vector<simscene::Pose>& path)
{
    const simscene::Intrinsics lens = R200Depth();
    const float e = float(kEdge);
    if (!tracker.Init(&preset, lens.width, lens.height, kRes, kRes, kRes, {e, e, e}))
        return false;
    tracker.SetTruncationDistance(std::max(preset.TruncationDistance, 2.1f * e / kRes));
    tracker.SetIntrinsics(float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy));
    const simscene::Scene scene = fusionscene::Scene();
    for (size_t i = 0; i < path.size(); ++i) {
        tracker.SetInitialPose(ToVolumePose(path[i], kEdge));
        tracker.Reset(false);
        if (!Feed(tracker, Frame(scene, path[i], std::int64_t(i))))
            return false;
    }
    return true;
}

SurfaceError FuseAtTruePoses(const std::vector<simscene::Pose>& path)
{
    const FusionPreset preset = DefaultPreset();
    FusionTracker tracker;
    return FuseAtTruePoses(tracker, preset, path) ? Measure(tracker) : SurfaceError{};
}

class VolumeConventions : public FusionLayer
{
};

void ExpectOnTheScene(const SurfaceError& error, const char* name)
{
    ASSERT_GT(error.vertices, 10000u) << name;
    EXPECT_LE(std::fabs(error.signedMean), kVoxel / 10) << name;
    EXPECT_LE(error.median, kVoxel / 10) << name;
    EXPECT_LE(error.p95, kVoxel / 4) << name;
    ::testing::Test::RecordProperty(std::string(name) + " signed mean mm", std::to_string(error.signedMean * 1000));
    ::testing::Test::RecordProperty(std::string(name) + " median mm", std::to_string(error.median * 1000));
    ::testing::Test::RecordProperty(std::string(name) + " 95th mm", std::to_string(error.p95 * 1000));
}

TEST_F(VolumeConventions, OneStillFrameIsExtractedWhereTheSceneIs)
{
    ExpectOnTheScene(FuseAtTruePoses({fusionscene::LookingAtCentre(0.0, 0.7)}), "still frame");
}

TEST_F(VolumeConventions, TheOrbitFusedAtItsTruePosesIsExtractedWhereTheSceneIs)
{
    ExpectOnTheScene(FuseAtTruePoses(fusionscene::Orbit()), "orbit at true poses");
}

// The view the tracker predicts from the volume is what the next frame is
// aligned to, so it must lie on the scene as the extracted surface does: a
// bias along the rays there moves every tracked pose along its optical axis.
TEST_F(VolumeConventions, TheVolumesViewFromATruePoseLiesOnTheScene)
{
    const FusionPreset preset = DefaultPreset();
    const std::vector<simscene::Pose> orbit = fusionscene::Orbit();
    FusionTracker tracker;
    ASSERT_TRUE(FuseAtTruePoses(tracker, preset, orbit));
    std::vector<std::int32_t> voxels;
    tracker.DownloadVolume(voxels);
    ASSERT_EQ(voxels.size(), size_t(kRes) * kRes * kRes);
    DeviceArray2D<VolumeElement> volume(kRes * kRes, kRes);
    volume.Upload(voxels.data(), size_t(kRes) * 4, kRes * kRes, kRes);

    const simscene::Intrinsics lens = R200Depth();
    const FusionIntr intr{float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy)};
    const float e = float(kEdge);
    std::vector<double> distances;
    double signedMean = 0;
    for (size_t k : {size_t(0), size_t(60), size_t(120), size_t(180)}) {
        DeviceArray2D<float> vmap(3 * lens.height, lens.width), nmap(3 * lens.height, lens.width);
        const fusionpose::Vec3 t = orbit[k].position - VolumeOrigin(kEdge);
        ASSERT_TRUE(LaunchRaycast(intr, fusiontracker::ToKernelRotation(orbit[k].rotation),
                                  fusiontracker::ToKernelVector(t), std::max(preset.TruncationDistance, 2.1f * e / kRes), {e, e, e}, kRes,
                                  kRes, kRes, volume.View(), vmap, nmap, false, DistortionCoeffs{}));
        std::vector<float> v;
        vmap.Download(v);
        const size_t plane = size_t(lens.width) * size_t(lens.height);
        for (size_t i = 0; i < plane; ++i) {
            const Eigen::Vector3d q(v[i], v[i + plane], v[i + 2 * plane]);
            if (std::isnan(q.x()) || (q.array() < 0.03).any() || (q.array() > kEdge - 0.03).any())
                continue;
            const double d = fusionscene::SignedDistance(q + VolumeOrigin(kEdge));
            signedMean += d;
            distances.push_back(std::fabs(d));
        }
    }
    ASSERT_GT(distances.size(), 100000u);
    signedMean /= double(distances.size());
    std::sort(distances.begin(), distances.end());
    const double median = distances[distances.size() / 2], p95 = distances[distances.size() * 95 / 100];
    RecordProperty("view signed mean mm", std::to_string(signedMean * 1000));
    RecordProperty("view median mm", std::to_string(median * 1000));
    RecordProperty("view 95th mm", std::to_string(p95 * 1000));
    // As close as the extracted surface: a fiftieth of a voxel on average, a
    // hundredth for most rays, an eighth for nearly all.
    EXPECT_LE(std::fabs(signedMean), kVoxel / 50);
    EXPECT_LE(median, kVoxel / 100);
    EXPECT_LE(p95, kVoxel / 8);
}

} // namespace
