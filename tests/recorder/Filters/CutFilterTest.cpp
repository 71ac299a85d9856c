// The cut filter on two stand-in views of one scene.
#include "FiltersTestSupport.h"

#include "recorder/RecScene.h"

#include "Sources/Device/RealSense/Scene/SceneRenderer.h"
#include "tests/Sources/Device/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace filtertest;

namespace {

constexpr int kW = 96, kH = 72;
constexpr double kHfovDeg = 60.0, kVfovDeg = 46.0;

simscene::Primitive Plate(double z, double x, double halfSize)
{
    simscene::Primitive plate;
    plate.type = simscene::Primitive::Type::Plane;
    plate.center = Eigen::Vector3d(x, 0.0, z);
    plate.halfSize = Eigen::Vector2d(halfSize, halfSize);
    return plate;
}

// Millimetres of the scene seen from the pose.
std::vector<std::uint16_t> Render(const simscene::Scene& scene, const simscene::Pose& pose)
{
    simscene::View view;
    view.scene = &scene;
    view.pose = pose;
    view.lens = simscene::IntrinsicsFromFov(kW, kH, kHfovDeg, kVfovDeg);
    view.lens.ppx = kW / 2.0;
    view.lens.ppy = kH / 2.0;
    simscene::RenderOptions options;
    options.threads = 1;
    options.maxDepth = 6.0;
    return simscene::RenderDepth(view, options);
}

// The scene-frame transform of a pose: point clouds have x and y against
// the scene's axes (flip F = diag(-1, -1, 1)), so common = F R F p + F t,
// in the cloud's units of 10 m (MAX_DEPTH 10000 over millimetres).
void SetTransform(RecSceneFrame& frame, const simscene::Pose& pose)
{
    Eigen::Matrix3d flip = Eigen::Vector3d(-1, -1, 1).asDiagonal();
    const Eigen::Matrix3d r = flip * pose.rotation * flip;
    const Eigen::Vector3d t = flip * pose.position / 10.0;
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c)
            frame.transform[row * 4 + c] = static_cast<float>(r(row, c));
        frame.transform[row * 4 + 3] = static_cast<float>(t(row));
    }
}

RecVideo TwoViews(const std::vector<std::uint16_t>& first, const std::vector<std::uint16_t>& second)
{
    RecVideo video = DepthVideo({{first}, {second}}, kW, kH);
    for (RecTimeline& timeline : video.mTimeLines) {
        RecFrameData& depth = timeline.GetFrameSet(0)->depth;
        depth.info.SetAttribute("DEPTH_HORIZONTAL_FOV", kHfovDeg * M_PI / 180.0);
        depth.info.SetAttribute("DEPTH_VERTICAL_FOV", kVfovDeg * M_PI / 180.0);
    }
    return video;
}

} // namespace

TEST(CutFilter, RemovesSamplesJustInFrontOfTheOtherDevicesSurface)
{
    velmoratest::ConfigFolder config("");
    // Device 0 sees a wall at 1.5 m. Device 1, 0.2 m to the side and turned
    // a little, sees a plate 3 cm in front of that wall, a plate 30 cm in
    // front of it, and its own far wall at 3 m.
    simscene::Scene wallScene;
    wallScene.primitives.push_back(Plate(1.5, 0.0, 0.0));
    simscene::Scene plateScene;
    plateScene.primitives.push_back(Plate(3.0, 0.0, 0.0));
    plateScene.primitives.push_back(Plate(1.47, 0.12, 0.1));
    plateScene.primitives.push_back(Plate(1.2, -0.12, 0.06));

    simscene::Pose first;
    simscene::Pose second;
    second.position = Eigen::Vector3d(0.2, 0.0, 0.0);
    second.rotation = Eigen::AngleAxisd(-0.1, Eigen::Vector3d::UnitY()).toRotationMatrix();
    const std::vector<std::uint16_t> wall = Render(wallScene, first);
    const std::vector<std::uint16_t> plates = Render(plateScene, second);

    RecScene scene;
    scene.Frames().resize(2);
    SetTransform(scene.GetSceneFrame(0), first);
    SetTransform(scene.GetSceneFrame(1), second);
    RecVideo video = TwoViews(wall, plates);
    // 0.1 m in the cloud's units.
    ASSERT_TRUE(video.CutFilter(scene, 0.01f, 0, 0));

    const auto after = Samples(video, 1, 0);
    int nearPlate = 0, kept = 0;
    for (std::size_t i = 0; i < plates.size(); ++i) {
        if (std::abs(plates[i] - 1470) < 60) {
            ++nearPlate;
            EXPECT_EQ(after[i], 0) << i % kW << "," << i / kW;
        } else {
            ++kept;
            EXPECT_EQ(after[i], plates[i]) << i % kW << "," << i / kW;
        }
    }
    EXPECT_GT(nearPlate, 100);
    EXPECT_GT(kept, 1000);
    // Device 0's wall lies behind everything device 1 sees closely.
    EXPECT_EQ(Samples(video, 0, 0), wall);
}

TEST(CutFilter, OneSceneFrameChangesNothing)
{
    velmoratest::ConfigFolder config("");
    simscene::Scene wallScene;
    wallScene.primitives.push_back(Plate(1.5, 0.0, 0.0));
    const std::vector<std::uint16_t> wall = Render(wallScene, simscene::Pose());
    RecScene scene;
    scene.Frames().resize(1);
    RecVideo video = TwoViews(wall, wall);
    ASSERT_TRUE(video.CutFilter(scene, 1.0f, 0, 0));
    EXPECT_EQ(Samples(video, 0, 0), wall);
    EXPECT_EQ(Samples(video, 1, 0), wall);
    // Two frames at the same pose see the same surface: nothing lies in front.
    scene.Frames().resize(2);
    ASSERT_TRUE(video.CutFilter(scene, 1.0f, 0, 0));
    EXPECT_EQ(Samples(video, 0, 0), wall);
    EXPECT_EQ(Samples(video, 1, 0), wall);
    auto& log = velmoratest::LogLines::Instance();
    log.Clear();
    EXPECT_FALSE(video.CutFilter(scene, 1.0f, 0, 1));
    EXPECT_TRUE(log.Contains(QStringLiteral("Invalid Parameters for Cut Filter")));
}
