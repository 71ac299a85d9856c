// Extraction limited to the blocks integration reached finds the very
// surface the search over every block finds: a restored tracker cannot know
// what was reached and searches the whole grid.
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <QBuffer>

#include <algorithm>
#include <array>

using namespace trackertest;

namespace {

class ReachedExtraction : public FusionLayer
{
protected:
    simscene::Scene scene = fusionscene::Scene();
};

using Triangle = std::array<float, 9>;

std::vector<Triangle> Triangles(FusionTracker& tracker)
{
    std::vector<FusionTracker::Float4> soup;
    EXPECT_TRUE(tracker.ExtractTriangles(soup));
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < soup.size(); i += 3) {
        Triangle t;
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c)
                t[size_t(v * 3 + c)] = soup[i + size_t(v)][size_t(c)];
        out.push_back(t);
    }
    // The listing pass fills its slots in no fixed order.
    std::sort(out.begin(), out.end());
    return out;
}

// The same volume read back from the tracker's state: the restored tracker
// knows neither which blocks were reached nor their summary.
std::unique_ptr<FusionTracker> Restored(FusionTracker& tracker, const FusionPreset& preset)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(tracker.WriteState(&buffer));
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto restored = std::make_unique<FusionTracker>();
    restored->SetPreset(&preset);
    EXPECT_EQ(restored->ReadState(&buffer), 0);
    return restored;
}

std::vector<Triangle> RestoredTriangles(FusionTracker& tracker, const FusionPreset& preset)
{
    return Triangles(*Restored(tracker, preset));
}

std::vector<std::uint8_t> View(FusionTracker& tracker, const simscene::Pose& pose)
{
    std::vector<std::uint8_t> image(size_t(fusionscene::Lens(320).width) * size_t(fusionscene::Lens(320).height) * 4);
    EXPECT_TRUE(tracker.RenderView(image.data(), ToVolumePose(pose, 0.6), false));
    return image;
}

} // namespace

TEST_F(ReachedExtraction, MatchesTheWholeGridSearchAfterFramesAndAfterAClear)
{
    // 128^3 voxels in 8^3 blocks: most of the grid is never reached.
    const FusionPreset preset = DefaultPreset();
    auto tracker = MakeTracker(preset, fusionscene::LookingAtCentre(0, 0.7, 10), 320, 128);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, fusionscene::LookingAtCentre(3.0 * i, 0.7, 10), 320)));
    const std::vector<Triangle> limited = Triangles(*tracker);
    ASSERT_GT(limited.size(), 1000u);
    EXPECT_EQ(limited, RestoredTriangles(*tracker, preset));

    // A cleared volume forgets what was reached: a frame from the other side
    // is all there is.
    tracker->SetInitialPose(ToVolumePose(fusionscene::LookingAtCentre(180, 0.7, 10), 0.6));
    tracker->Reset(true);
    ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, fusionscene::LookingAtCentre(180, 0.7, 10), 320)));
    const std::vector<Triangle> after = Triangles(*tracker);
    ASSERT_FALSE(after.empty());
    EXPECT_NE(after, limited);
    EXPECT_EQ(after, RestoredTriangles(*tracker, preset));
}

TEST_F(ReachedExtraction, ViewsThroughTheBlockSummaryMatchViewsOfTheVolume)
{
    // The frames leave blocks cleared, blocks of free space all at +1 and
    // blocks the surface crosses; views from the frames' side and from
    // beside and behind cross all three kinds.
    const FusionPreset preset = DefaultPreset();
    auto tracker = MakeTracker(preset, fusionscene::LookingAtCentre(0, 0.7, 10), 320, 128);
    for (double yaw : {0.0, 3.0, 6.0, 9.0})
        ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, fusionscene::LookingAtCentre(yaw, 0.7, 10), 320)));
    auto restored = Restored(*tracker, preset);
    int drawn = 0;
    for (double yaw : {0.0, 45.0, 90.0, 200.0}) {
        const simscene::Pose pose = fusionscene::LookingAtCentre(yaw, 0.7, 10);
        const std::vector<std::uint8_t> summarised = View(*tracker, pose);
        EXPECT_EQ(summarised, View(*restored, pose)) << "yaw " << yaw;
        const auto [low, high] = std::minmax_element(summarised.begin(), summarised.end());
        drawn += *low != *high;
    }
    EXPECT_GT(drawn, 0);
}
