// The tracker on PoCL: set-up, reset, the frame step's rules, views,
// triangles, the volume read-back and the state stream of real trackers.
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <QBuffer>
#include <QtEndian>

#include <cmath>

using namespace trackertest;

namespace {

// Small scenarios drive real trackers through their public interface and compare poses, counters,
// volume contents and state bytes before and after each step. Most build a tracker with
// MakeTracker at a known pose, feed it rendered depth, and read results back through Volume or
// State. Many comparisons are exact, because the rule tested is that something did not change at
// all. The first frame after a reset is fused at the initial pose, while later ones must be
// tracked against it, so the order of feeds matters in each test.
class Tracker : public FusionLayer
{
protected:
    simscene::Scene scene = fusionscene::Scene();
    // Yaw 0, no tilt: the camera frame is the volume frame turned by nothing.
    simscene::Pose straight = fusionscene::LookingAtCentre(0, 0.7, 0);
    simscene::Pose tilted = fusionscene::LookingAtCentre(0, 0.7, 25);
};

// Copies the whole volume back to the host, one 32-bit value per voxel, so that == between two
// results means no voxel changed.
std::vector<std::int32_t> Volume(const FusionTracker& tracker)
{
    std::vector<std::int32_t> values;
    tracker.DownloadVolume(values);
    return values;
}

QByteArray State(FusionTracker& tracker)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(tracker.WriteState(&buffer));
    return bytes;
}

// The bytes are taken by value because QBuffer needs an array it may modify, and callers pass
// temporaries and const data. The result is ReadState's code: the tests below expect 0 for a
// restored stream, 1 for a volume too large and 2 for a stream cut short.
int ReadInto(FusionTracker& tracker, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return tracker.ReadState(&buffer);
}

} // namespace

TEST_F(Tracker, InitTakesThePreset)
{
    // The preset gives degrees but the tracker holds the sine: 20 degrees becomes about 0.342, and
    // 90 becomes 1.
    const struct
    {
        float angleDegrees;
        float expected;
    } angles[] = {{90, 1.0f}, {0, 0.0f}, {20, std::sin(20 * 3.1415927f / 180)}};
    for (const auto& c : angles) {
        FusionPreset preset = DefaultPreset();
        preset.AngleThreshold = c.angleDegrees;
        EXPECT_FLOAT_EQ(MakeTracker(preset, straight, 320, 8)->AngleThreshold(), c.expected) << c.angleDegrees;
    }
    // The depth limit is truncated to whole millimetres: 0.9999 m keeps 999.
    FusionPreset preset = DefaultPreset();
    // 0.9999 m is 999.9 mm and is cut to 999, so a reading of 999 is kept and 1000 becomes 0.
    // Rounding would give a limit of 1000 and keep both.
    preset.MaxZ = 0.9999f;
    auto tracker = MakeTracker(preset, straight, 320, 8);
    std::vector<std::uint16_t> depth(320 * 240, 999);
    depth[1] = 1000;
    depth[2] = 0;
    ASSERT_TRUE(Feed(*tracker, depth));
    const auto kept = tracker->DownloadDepth();
    ASSERT_EQ(kept.size(), depth.size());
    EXPECT_EQ(kept[0], 999);
    EXPECT_EQ(kept[1], 0);
    EXPECT_EQ(kept[2], 0);
}

TEST_F(Tracker, ResetStartsOnePoseAndKeepsTheRing)
{
    const FusionPreset preset = DefaultPreset();
    auto tracker = MakeTracker(preset, tilted);
    EXPECT_EQ(tracker->GetTotalRotation(), 0.0f);
    EXPECT_EQ(tracker->Angles(), std::vector<double>{0.0});
    EXPECT_EQ(tracker->Rotations().size(), 1u);
    EXPECT_EQ(tracker->Translations().size(), 1u);
    // Four frames leave four poses, not five: the first frame uses the pose the reset stored, and
    // each of the other three adds one.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, fusionscene::LookingAtCentre(2.0 * i, 0.7), 320)));
    EXPECT_EQ(tracker->FrameCount(), 4);
    EXPECT_EQ(tracker->Rotations().size(), 4u);
    const double average = tracker->MotionAverage();
    EXPECT_GT(average, 0.0);
    // Fewer than ten tracked frames: the sum so far over ten.
    EXPECT_NEAR(average * 10, tracker->MotionMetric() * 1, tracker->MotionMetric() * 3);
    const auto fused = Volume(*tracker);
    // With false the reset restarts the path but leaves the volume and the motion average alone,
    // which the exact comparisons below confirm.
    tracker->Reset(false);
    EXPECT_EQ(tracker->FrameCount(), 0);
    EXPECT_EQ(tracker->Angles(), std::vector<double>{0.0});
    EXPECT_EQ(tracker->GetTotalRotation(), 0.0f);
    EXPECT_EQ(tracker->MotionAverage(), average);
    EXPECT_EQ(Volume(*tracker), fused);
    const auto pose = tracker->GetCurrentPose();
    // The current pose returns to the initial one, not to where the last tracked frame left the
    // camera.
    EXPECT_EQ(pose, ToVolumePose(tilted, 0.6));
}

TEST_F(Tracker, SameSizeInitClearsTheVolume)
{
    const FusionPreset preset = DefaultPreset();
    auto tracker = MakeTracker(preset, tilted, 320, 32);
    const auto cleared = Volume(*tracker);
    ASSERT_EQ(cleared.size(), 32u * 32 * 32);
    ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, tilted, 320)));
    // Proves that the frame did change the volume; otherwise the comparison after the second Init
    // would pass without any clearing.
    ASSERT_NE(Volume(*tracker), cleared);
    tracker->Init(&preset, 320, 240, 32, 32, 32, {0.6f, 0.6f, 0.6f});
    EXPECT_EQ(Volume(*tracker), cleared);
}

TEST_F(Tracker, PresetSwitchesAndPauseDecideWhatIsFused)
{
    const auto first = fusionscene::Depth(scene, tilted, 320);
    const auto moved = fusionscene::Depth(scene, fusionscene::LookingAtCentre(3, 0.68), 320);
    {
        FusionPreset preset = DefaultPreset();
        preset.NoIntegrationInFusion = true;
        auto tracker = MakeTracker(preset, tilted, 320, 32);
        const auto cleared = Volume(*tracker);
        EXPECT_TRUE(Feed(*tracker, first));
        // An empty frame is accepted here because nothing is fused or tracked in this mode. With
        // default settings, after a first frame, the same input is reported as lost.
        EXPECT_TRUE(Feed(*tracker, std::vector<std::uint16_t>(320 * 240, 0)));
        EXPECT_EQ(tracker->FrameCount(), 0);
        EXPECT_EQ(tracker->Rotations().size(), 1u);
        EXPECT_EQ(Volume(*tracker), cleared);
    }
    {
        // The first frame after a reset is fused even while paused.
        const FusionPreset preset = DefaultPreset();
        auto tracker = MakeTracker(preset, tilted, 320, 32);
        tracker->SetIntegrationPaused(true);
        EXPECT_TRUE(tracker->IsIntegrationPaused());
        const auto cleared = Volume(*tracker);
        ASSERT_TRUE(Feed(*tracker, first));
        const auto afterFirst = Volume(*tracker);
        EXPECT_NE(afterFirst, cleared);
        ASSERT_TRUE(Feed(*tracker, moved));
        EXPECT_EQ(Volume(*tracker), afterFirst);
        // The paused frame was still tracked and counted; only its fusion was skipped.
        EXPECT_EQ(tracker->FrameCount(), 2);
    }
    {
        // Without estimation the pose never moves, so a threshold keeps every
        // later frame out.
        FusionPreset preset = DefaultPreset();
        preset.NoEstimationPoseInFusion = true;
        // The motion metric stays at exactly 0, so even this tiny threshold is not reached. The
        // first frame is fused regardless.
        preset.IntegrationThreshold = 0.001f;
        auto tracker = MakeTracker(preset, tilted, 320, 32);
        ASSERT_TRUE(Feed(*tracker, first));
        const auto afterFirst = Volume(*tracker);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(Feed(*tracker, moved));
            EXPECT_EQ(tracker->MotionMetric(), 0.0);
            // The recorded angle is negative zero. Since -0.0 == 0.0, the equality check below
            // cannot tell the two apart and the sign bit has to be tested separately.
            EXPECT_TRUE(std::signbit(tracker->Angles().back()));
            EXPECT_EQ(tracker->Angles().back(), 0.0);
        }
        EXPECT_EQ(Volume(*tracker), afterFirst);
        EXPECT_EQ(tracker->Rotations().back(), tracker->Rotations().front());
    }
}

TEST_F(Tracker, IdenticalFrameKeepsThePoseExactly)
{
    const FusionPreset preset = DefaultPreset();
    auto tracker = MakeTracker(preset, straight);
    const auto depth = fusionscene::Depth(scene, straight, 320);
    ASSERT_TRUE(Feed(*tracker, depth));
    ASSERT_TRUE(Feed(*tracker, depth));
    ASSERT_EQ(tracker->Rotations().size(), 2u);
    // Exact equality, not a tolerance: a frame that matches the model must leave the pose
    // unchanged to the last bit, or a still camera could drift.
    EXPECT_EQ(tracker->Rotations()[1], tracker->Rotations()[0]);
    EXPECT_EQ(tracker->Translations()[1], tracker->Translations()[0]);
    EXPECT_EQ(tracker->Angles().back(), 0.0);
    EXPECT_TRUE(std::signbit(tracker->Angles().back()));
    EXPECT_EQ(tracker->MotionMetric(), 0.0);
}

TEST_F(Tracker, LostFrameChangesNoCounter)
{
    const FusionPreset preset = DefaultPreset();
    auto tracker = MakeTracker(preset, tilted);
    ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, tilted, 320)));
    ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, fusionscene::LookingAtCentre(2, 0.7), 320)));
    // Taken after two good frames, so the angles and the total come from a tracked frame and not
    // just from the reset.
    const float total = tracker->GetTotalRotation();
    const auto angles = tracker->Angles();
    const auto fused = Volume(*tracker);
    // No depth in range: no correspondence, a singular system.
    EXPECT_FALSE(Feed(*tracker, std::vector<std::uint16_t>(320 * 240, 0)));
    EXPECT_FALSE(Feed(*tracker, std::vector<std::uint16_t>(320 * 240, 2500)));
    EXPECT_EQ(tracker->FrameCount(), 2);
    EXPECT_EQ(tracker->Angles(), angles);
    EXPECT_EQ(tracker->GetTotalRotation(), total);
    EXPECT_EQ(Volume(*tracker), fused);
    // Two degrees on from the last good frame, this one is tracked, which shows that the lost
    // frames left the pose and the model usable. It becomes the third pose and the third counted
    // frame.
    ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, fusionscene::LookingAtCentre(4, 0.7), 320)));
    EXPECT_EQ(tracker->Rotations().size(), 3u);
    EXPECT_EQ(tracker->FrameCount(), 3);
}

TEST_F(Tracker, TurningAboutTheCameraVerticalAddsUp)
{
    const FusionPreset preset = DefaultPreset();
    auto tracker = MakeTracker(preset, tilted);
    ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, tilted, 320)));
    simscene::Pose pose = tilted;
    const Eigen::Matrix3d step = Eigen::AngleAxisd(2 * M_PI / 180, Eigen::Vector3d::UnitY()).toRotationMatrix();
    for (int i = 0; i < 5; ++i) {
        // Multiplying on the right turns the camera about its own vertical axis, which here is
        // tilted against the scene's, while its position stays fixed.
        pose.rotation = pose.rotation * step;
        ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, pose, 320))) << i;
    }
    // Five steps of 2 degrees are 10 degrees, or 0.1745 rad, with one degree of tolerance.
    EXPECT_NEAR(tracker->GetTotalRotation(), 0.1745, 0.0175);
    for (int i = 0; i < 5; ++i) {
        pose.rotation = pose.rotation * step.transpose();
        ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, pose, 320))) << i;
    }
    // The total is signed: turning back by the same steps must cancel it instead of adding up to
    // 20 degrees.
    EXPECT_NEAR(tracker->GetTotalRotation(), 0.0, 0.0175);
}

TEST_F(Tracker, ClearedVolumeHasNoTrianglesAndFramesGoOn)
{
    const FusionPreset preset = DefaultPreset();
    auto tracker = MakeTracker(preset, tilted, 320, 32);
    // Two marker entries show whether a failed extraction touches the caller's vector.
    std::vector<FusionTracker::Float4> vertices(2, {1, 2, 3, 4});
    EXPECT_FALSE(tracker->ExtractTriangles(vertices));
    EXPECT_EQ(vertices.size(), 2u);
    ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, tilted, 320)));
    ASSERT_TRUE(tracker->ExtractTriangles(vertices));
    // Besides whole triangles, this shows that the markers were replaced: appending to them would
    // leave a remainder of 2.
    EXPECT_EQ(vertices.size() % 3, 0u);
    EXPECT_GT(vertices.size(), 300u);
}

TEST_F(Tracker, RenderViewIgnoresAUniformScale)
{
    const FusionPreset preset = DefaultPreset();
    auto tracker = MakeTracker(preset, tilted);
    ASSERT_TRUE(Feed(*tracker, fusionscene::Depth(scene, tilted, 320)));
    const auto pose = ToVolumePose(fusionscene::LookingAtCentre(5, 0.7), 0.6);
    auto scaled = pose;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            scaled[c * 4 + r] *= 2.5f;
    std::vector<std::uint8_t> plain(320 * 240 * 4), wide(320 * 240 * 4);
    ASSERT_TRUE(tracker->RenderView(plain.data(), pose, false));
    ASSERT_TRUE(tracker->RenderView(wide.data(), scaled, true)); // no colour volume: shaded
    // The scaled block's nearest rotation differs from the plain one in the
    // last bits only: the same pixels to within a shade.
    int differing = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        differing += std::abs(int(plain[i]) - int(wide[i])) > 2;
    // One channel value in a thousand may differ by more than 2, which is 307 of the 307200 bytes.
    EXPECT_LE(differing, int(plain.size() / 1000)) << differing;
    // Two blank images would also agree, so at least one byte must differ from white.
    EXPECT_NE(std::count(plain.begin(), plain.end(), 255), std::ptrdiff_t(plain.size()));
    // The view image of the first frame is never rendered; GetViewImage with
    // colour asked falls back to it.
    std::vector<std::uint8_t> view(320 * 240 * 4, 7);
    EXPECT_TRUE(tracker->GetViewImage(view.data(), true));
}

TEST_F(Tracker, DownloadsEveryVoxelOfA512Volume)
{
    const FusionPreset preset = DefaultPreset();
    auto tracker = std::make_unique<FusionTracker>();
    std::vector<std::int32_t> values{1};
    tracker->DownloadVolume(values);
    EXPECT_EQ(values, std::vector<std::int32_t>{1}); // no volume: untouched
    tracker->Init(&preset, 64, 48, 512, 512, 512, {1.f, 1.f, 1.f});
    tracker->DownloadVolume(values);
    // 512 cubed. At four bytes each the values fill 512 MiB, so this test needs that much host
    // memory as well as a device able to hold the volume.
    EXPECT_EQ(values.size(), 134217728u);
}

TEST_F(Tracker, StateRoundTripsByteForByte)
{
    const FusionPreset preset = DefaultPreset();
    auto fresh = MakeTracker(preset, tilted, 320, 32);
    auto used = MakeTracker(preset, tilted, 320, 32);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Feed(*used, fusionscene::Depth(scene, fusionscene::LookingAtCentre(2.0 * i, 0.7), 320)));
    // Distinct values in the cylinder and colouring settings make the used tracker's stream differ
    // from the defaults, so a setting dropped on reading would show up in the byte comparison.
    used->SetCutCylinder({0.1f, 0.2f, 0.3f}, {0, -0.2f, 0}, {0, -1, 0}, 0.01f, 0.04f, 0.09f, true);
    used->SetColoringLevels(true, {0.1f, 0.2f, 0.3f, 0.01f});
    for (FusionTracker* tracker : {fresh.get(), used.get()}) {
        const QByteArray written = State(*tracker);
        FusionTracker restored;
        restored.SetPreset(&preset);
        ASSERT_EQ(ReadInto(restored, written), 0);
        // Writing the restored tracker again checks every stored field at once, without naming
        // them.
        EXPECT_EQ(State(restored), written);
        EXPECT_EQ(Volume(restored), Volume(*tracker));
        // Without colour, records 57, 58 and 60 are bare headers.
        QByteArray copy = written;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        fusionstate::State parsed;
        ASSERT_EQ(fusionstate::ReadState(&buffer, parsed, CLUtils::Instance().MaxMemAllocSize()), 0);
        EXPECT_EQ(parsed.buffers.colorViewImage.byteCount, 0);
        EXPECT_EQ(parsed.buffers.colorRenderImage.byteCount, 0);
        EXPECT_EQ(parsed.buffers.colorVolume.byteCount, 0);
        EXPECT_EQ(parsed.buffers.volume.byteCount, 32 * 32 * 32 * 4);
    }
    // The restored tracker goes on tracking where the used one stopped.
    FusionTracker restored;
    restored.SetPreset(&preset);
    ASSERT_EQ(ReadInto(restored, State(*used)), 0);
    EXPECT_TRUE(Feed(restored, fusionscene::Depth(scene, fusionscene::LookingAtCentre(6, 0.7), 320)));
    // Three frames came with the stream and one was fed after it, so the counter was restored and
    // not restarted.
    EXPECT_EQ(restored.FrameCount(), 4);
}

TEST_F(Tracker, StreamsThatCannotBeRestored)
{
    const FusionPreset preset = DefaultPreset();
    auto tracker = MakeTracker(preset, tilted, 320, 32);
    const QByteArray written = State(*tracker);
    {
        // Voxel counts whose volume exceeds the device's largest allocation.
        QByteArray huge = written;
        const std::int32_t side = 4096;
        for (int i = 0; i < 3; ++i)
            qToLittleEndian(side, huge.data() + 68 + 4 * i);
        FusionTracker restored;
        restored.SetPreset(&preset);
        // Confirms that the device really cannot hold it: 4096 cubed times 4 is 2^38 bytes, or 256
        // GiB. The cast comes first because the product would overflow 32 bits.
        ASSERT_GT(std::uint64_t(side) * side * side * 4, CLUtils::Instance().MaxMemAllocSize());
        EXPECT_EQ(ReadInto(restored, huge), 1);
    }
    {
        // Cut inside the volume: 2, and the tracker keeps what it held.
        auto other = MakeTracker(preset, tilted, 320, 32);
        ASSERT_TRUE(Feed(*other, fusionscene::Depth(scene, tilted, 320)));
        const auto fused = Volume(*other);
        // The cut stream comes from a tracker that had seen no frame, so a partial restore would
        // show as a changed volume or a frame count of 0 instead of 1.
        EXPECT_EQ(ReadInto(*other, written.left(written.size() / 2)), 2);
        EXPECT_EQ(Volume(*other), fused);
        EXPECT_EQ(other->FrameCount(), 1);
    }
}
