// Three still clips of the test scene, as a booth's stations record it from
// three heights, fused at the built-in full-body preset: the surface lies on
// the scene within a quarter voxel on average and one voxel for nearly all
// of it, and the last station ends where it stands.
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"

#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Sources/Mesh/FileFusion/Scene/FusionEndWait.h"
#include "tests/Sources/Mesh/FileFusion/SceneRecordings.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

// The booth's rig: one yaw, 1.2 m from the subject, three tilts.
simscene::Pose StationPose(const std::string& serial)
{
    return fusionscene::LookingAtCentre(0.0, 1.2, serial == "LOW" ? 5.0 : serial == "MID" ? 25.0 : 45.0);
}

using fusionscene::FromColumns;

class StillStations : public trackertest::FusionLayer
{
};

// 60 frames a clip; the preset's start time skips the first second (31
// frames), so 29 of each are fused.
TEST_F(StillStations, FuseOntoTheSceneAtTheFullBodyPreset)
{
    velmoratest::TempDir dir;
    MultiFusionCalibration store;
    store.SetFullBodyData(FullBodyData{"LOW", "MID", "HIGH"});
    for (const char* target : {"LOW", "HIGH"})
        store.AddPair(filefusiontest::Pair("MID", target, filefusiontest::PairTransform(StationPose("MID"), StationPose(target))));
    const QString calibration = QString::fromStdString(dir.File(MultiFusionCalibration::kFileName));
    ASSERT_TRUE(store.SaveFullBody(calibration));
    const std::shared_ptr<Preset> preset = Settings::FusionPreset("Multi", "FullBody", "R200");
    ASSERT_NE(preset, nullptr);

    OrbFileFusion fusion;
    ASSERT_TRUE(fusion.Init(preset, calibration));
    for (const char* serial : {"LOW", "MID", "HIGH"}) {
        const QString path = QString::fromStdString(dir.File(std::string(serial) + ".vxv"));
        ASSERT_TRUE(filefusiontest::WriteRecording(path, serial, std::vector<simscene::Pose>(60, StationPose(serial))));
        ASSERT_TRUE(fusion.Open(path));
    }
    ASSERT_TRUE(fusion.PrepareFrames());
    ASSERT_TRUE(fusion.CreateVolume());
    fusion.Reset(true);
    filefusiontest::FusionEndWait end;
    fusion.AddListener(&end);
    fusion.Start();
    ASSERT_TRUE(end.Wait());
    fusion.StopThread();
    fusion.RemoveListener(&end);
    ASSERT_EQ(fusion.FramesProcessed(), 3 * 29);

    std::lock_guard<std::recursive_mutex> hold(fusion.FusionLock());
    const FusionTracker& tracker = *fusion.GetTracker();
    const Eigen::Matrix4d toScene = filefusiontest::ToMatrix(StationPose("MID")) * FromColumns(fusion.GetBaseTransform()).inverse();
    Eigen::Matrix4d last = Eigen::Matrix4d::Identity();
    last.topLeftCorner<3, 3>() = tracker.Rotations().back();
    last.topRightCorner<3, 1>() = tracker.Translations().back();
    const Eigen::Matrix4d off = filefusiontest::ToMatrix(StationPose("HIGH")).inverse() * toScene * last;
    const double offMetres = off.topRightCorner<3, 1>().norm();
    EXPECT_LT(offMetres, 1e-4);

    std::vector<FusionTracker::Float4> vertices;
    ASSERT_TRUE(fusion.GetTracker()->ExtractTriangles(vertices));
    ASSERT_GT(vertices.size(), 3000u);
    double mean = 0;
    const std::vector<double> distances = fusionscene::SortedSceneDistances(vertices, toScene, mean);
    const double voxel = double(preset->VolumeBoxMaxX - preset->VolumeBoxMinX) / tracker.VoxelCounts()[0];
    RecordProperty("mean mm", std::to_string(mean * 1000));
    RecordProperty("95th mm", std::to_string(distances[distances.size() * 95 / 100] * 1000));
    EXPECT_LE(mean, voxel / 4) << "voxel " << voxel;
    EXPECT_LE(distances[distances.size() * 95 / 100], voxel) << "voxel " << voxel;
}

} // namespace
