// A camera that does not move: its frames repeat exactly (a still subject
// under a noise-free sensor, or a stream that delivers a frame twice). The
// tracker must keep its pose, in a volume of the full-body preset's 1/256 m
// voxels, from the distance and heights of a booth's stations.
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <Eigen/Geometry>

#include <cmath>

using namespace trackertest;

namespace {

constexpr double kEdge = 0.75;
constexpr int kRes = 192; // 1/256 m voxels

class StillCamera : public FusionLayer
{
protected:
    std::unique_ptr<FusionTracker> Tracker(const simscene::Pose& start)
    {
        return MakeTracker(preset, start, 320, kRes, kEdge);
    }
    const FusionPreset preset = DefaultPreset();
    const simscene::Scene scene = fusionscene::Scene();
};

// Aligned to the volume's prediction, the repeated frame used to walk off
// by 1.5 mm (tilt 25) to 25 mm (tilt 5) within ten frames.
TEST_F(StillCamera, RepeatedFramesKeepThePoseAtEveryStationHeight)
{
    for (double tilt : {5.0, 25.0, 45.0}) {
        const simscene::Pose pose = fusionscene::LookingAtCentre(0.0, 1.2, tilt);
        auto tracker = Tracker(pose);
        const auto depth = fusionscene::Depth(scene, pose, 320);
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(Feed(*tracker, depth)) << "tilt " << tilt << ", frame " << i;
        ASSERT_EQ(tracker->Translations().size(), 30u);
        EXPECT_EQ(tracker->Translations().back(), tracker->Translations().front()) << "tilt " << tilt;
        EXPECT_EQ(tracker->Rotations().back(), tracker->Rotations().front()) << "tilt " << tilt;
        EXPECT_NEAR(tracker->GetTotalRotation(), 0.0f, 1e-5f) << "tilt " << tilt;
        EXPECT_EQ(tracker->MotionMetric(), 0.0) << "tilt " << tilt;
    }
}

// A frame repeats the last frame that was tracked: after a move, and across
// a frame that lost tracking; it keeps the pose and is not fused again. A
// reset forgets it.
TEST_F(StillCamera, ARepeatIsOfTheLastTrackedFrame)
{
    const simscene::Pose first = fusionscene::LookingAtCentre(0.0, 1.2, 25.0);
    const simscene::Pose moved = fusionscene::LookingAtCentre(0.0, 1.18, 25.0); // 2 cm nearer
    auto tracker = Tracker(first);
    const auto a = fusionscene::Depth(scene, first, 320);
    const auto b = fusionscene::Depth(scene, moved, 320);
    const std::vector<std::uint16_t> blank(a.size(), 0);
    ASSERT_TRUE(Feed(*tracker, a));
    ASSERT_TRUE(Feed(*tracker, b));
    std::vector<std::int32_t> fused, after;
    tracker->DownloadVolume(fused);
    ASSERT_FALSE(Feed(*tracker, blank));
    ASSERT_TRUE(Feed(*tracker, b));
    ASSERT_TRUE(Feed(*tracker, b));
    tracker->DownloadVolume(after);
    EXPECT_EQ(after, fused) << "a repeat is not fused again";
    const auto& t = tracker->Translations();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_GT((t[1] - t[0]).norm(), 0.01) << "the move was tracked";
    EXPECT_EQ(t[2], t[1]);
    EXPECT_EQ(t[3], t[1]);
    EXPECT_EQ(tracker->Rotations()[3], tracker->Rotations()[1]);

    // After a reset the first frame is fused at the initial pose and the
    // same frame again is aligned as any other.
    tracker->Reset(true);
    ASSERT_TRUE(Feed(*tracker, b));
    ASSERT_TRUE(Feed(*tracker, b));
    ASSERT_TRUE(Feed(*tracker, a));
    EXPECT_EQ(tracker->Translations()[1], tracker->Translations()[0]);
    EXPECT_GT((tracker->Translations()[2] - tracker->Translations()[0]).norm(), 0.01) << "a was tracked back";
}

} // namespace
