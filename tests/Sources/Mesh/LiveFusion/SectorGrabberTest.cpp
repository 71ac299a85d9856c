/*
 * Drives a SectorGrabber with a hand-moved camera and a hand-set clock, and checks the targets it
 * lays out, the moments it fires a shot and the hints it gives. Rig wires the parts together: the
 * grabber gets the camera through a callback and its time from the manual clock, and its shots
 * land in a fusion that copies the same camera. A test calls Setup or SetupLevels first, then
 * changes the camera or the clock and calls Update to let the grabber react. Follow runs that loop
 * for an operator who goes wherever the grabber points.
 */
#include "Sources/Mesh/LiveFusion/SectorGrabber.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Mat4 = SectorGrabber::Mat4;
using Float3 = SectorGrabber::Float3;
constexpr float kPi = 3.14159265f;
const Float3 kCentre{0.5f, 0.5f, 0.5f};

// Counts the shots and keeps the camera pose each was asked at.
class ShotCounter : public OrbFusion
{
public:
    void MakeShot() override { shots.push_back(*camera); }
    // Not owned, and read without a null check, so it must be set before the first shot; Rig
    // points it at its own camera.
    const Mat4* camera = nullptr;
    std::vector<Mat4> shots;
};

FusionPreset GrabberPreset(float angle, float top = 0, float chin = 0)
{
    FusionPreset preset;
    preset.SectorGrabberAngle = angle;
    preset.SectorGrabberTopHeadAngle = top;
    preset.SectorGrabberChinHeadAngle = chin;
    preset.SectorGrabberAngleThreshold = 0.12f;
    preset.SectorGrabberMovementThreshold = 0.1f;
    // In milliseconds, while the tests advance the clock in microseconds: 800000 is too short a
    // hold, 1100000 is enough.
    preset.SectorGrabberHoldTime = 1000;
    preset.SectorGrabberNearDistanceWarning = 0.9f;
    preset.SectorGrabberFarDistanceWarning = 1.8f;
    preset.SectorGrabberOutOfCenterThreshold = 0.4f;
    preset.SectorGrabberArrowOffsetZ = 0.55f;
    preset.SectorGrabberArrowScaleZ = 1.25f;
    return preset;
}

// A level camera at `position` looking horizontally at the centre, turned
// `sideways` radians to its right.
Mat4 LevelCamera(const Float3& position, float sideways = 0)
{
    // Height is ignored, so the camera stays level. The position must differ from the centre in x
    // or z, or the length is 0 and the heading NaN.
    const float dx = kCentre[0] - position[0], dz = kCentre[2] - position[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    const float heading = std::atan2(dx / length, dz / length) + sideways;
    const Float3 z{std::sin(heading), 0, std::cos(heading)};
    const Float3 x{z[2], 0, -z[0]}; // y x z with y up
    // Column by column: the x, y and z axes, then the position in elements 12 to 14, where Azimuth
    // and the height checks read it.
    return {x[0], x[1], x[2], 0, 0, 1, 0, 0, z[0], z[1], z[2], 0, position[0], position[1], position[2], 1};
}

// Azimuth of the centre seen from the camera, as the grabber measures it.
float Azimuth(const Mat4& camera)
{
    const float dx = kCentre[0] - camera[12], dz = kCentre[2] - camera[14];
    const float angle = std::atan2(dx, dz);
    // Angles run from 0 up to a full turn, but a tiny negative stays as it is: -0.0005 from
    // rounding must read as about 0, not as nearly 2 pi. A real -pi/2 becomes 3 pi/2.
    return angle < -1e-3f ? angle + 2 * kPi : angle;
}

struct Rig
{
    explicit Rig(const FusionPreset& p)
        : preset(p)
        , grabber(&fusion, &preset, clock.MakeTimer())
    {
        // The fusion and the callback refer to members of this very object, so a Rig must stay
        // where it was built; a copy would still use the first one's camera.
        fusion.camera = &camera;
        grabber.SetPoseSource([this] { return camera; });
    }
    // The operator follows the arrow: each step the camera moves to the
    // target, 400 ms pass.
    int Follow(int steps)
    {
        // Returns the steps really made, fewer than asked once the grabber has finished and 0 if
        // it already had.
        int done = 0;
        for (; done < steps && !grabber.IsFinished(); ++done) {
            grabber.Update();
            // Moving after Update means the first step just aims and the second finds the camera
            // in place. With 400 ms a step, a 1000 ms hold is over at the third update after
            // arrival, at 1200 ms.
            camera = grabber.GetTargetPose();
            clock.Advance(400000);
        }
        return done;
    }
    FusionPreset preset;
    ShotCounter fusion;
    ManualClock clock;
    Mat4 camera = LevelCamera({0.5f, 0.5f, -0.7f});
    // Declared last because its constructor takes the fusion, the preset and a timer of the clock,
    // which must exist by then.
    SectorGrabber grabber;
};

TEST(SectorGrabber, RingTargetsFromTheSectorAngle)
{
    struct Case
    {
        float angle;
        int targets;
    };
    // The counts match 360 / angle rounded to nearest: 50 gives 7.2 and so 7, 100 gives 3.6 and so
    // 4. The targets then share the full turn evenly.
    for (const Case& c : {Case{45, 8}, Case{50, 7}, Case{60, 6}, Case{100, 4}}) {
        Rig rig(GrabberPreset(c.angle));
        rig.grabber.Setup(kCentre);
        EXPECT_EQ(rig.grabber.GetRingCount(), c.targets) << c.angle;
        EXPECT_EQ(rig.fusion.Header().faceTextureShot, c.targets - 1) << c.angle;
        ASSERT_EQ(rig.grabber.GetRingAngles().size(), size_t(c.targets));
        EXPECT_FLOAT_EQ(rig.grabber.GetRingAngles().front(), 2 * kPi / c.targets);
        EXPECT_FLOAT_EQ(rig.grabber.GetRingAngles().back(), 2 * kPi) << "the last target closes the turn";
        EXPECT_EQ(rig.grabber.GetHeadCount(), 0);
    }
    Rig rig(GrabberPreset(45));
    EXPECT_EQ(rig.grabber.GetArrowOffset(), (Float3{0, 0, 0.55f}));
    EXPECT_EQ(rig.grabber.GetArrowScale(), (Float3{0, 0, 1.25f}));
}

TEST(SectorGrabber, HeadTargetsFromTopAndChinAngles)
{
    struct Case
    {
        float top, chin;
        std::vector<float> degrees;
    };
    // A zero angle adds no target. The chin lies on the other side of the ring, so 20 degrees
    // appears as 360 - 20 = 340.
    for (const Case& c : {Case{30, 0, {30}}, Case{30, 20, {30, 340}}, Case{0, 20, {340}}, Case{0, 0, {}}}) {
        Rig rig(GrabberPreset(45, c.top, c.chin));
        rig.grabber.Setup(kCentre);
        ASSERT_EQ(rig.grabber.GetHeadCount(), int(c.degrees.size())) << c.top << " " << c.chin;
        for (size_t i = 0; i < c.degrees.size(); ++i)
            EXPECT_NEAR(rig.grabber.GetHeadAngles()[i] * 180 / kPi, c.degrees[i], 1e-3f);
    }
}

// The operator follows the arrow round the ring and over the head: one
// shot per target, each at its target, then finished.
TEST(SectorGrabber, ACameraFollowingTheTargetsGetsOneShotEach)
{
    Rig rig(GrabberPreset(45, 30, 20));
    rig.grabber.Setup(kCentre);
    rig.Follow(400);
    ASSERT_TRUE(rig.grabber.IsFinished());
    ASSERT_EQ(rig.fusion.shots.size(), 10u) << "8 ring and 2 head targets";
    for (int k = 0; k < 8; ++k) {
        // The first target is already 45 degrees on, not the start pose. The eighth is a full
        // turn, which fmod brings to 0, as Azimuth reports it.
        const float expected = std::fmod((k + 1) * kPi / 4, 2 * kPi);
        EXPECT_NEAR(Azimuth(rig.fusion.shots[size_t(k)]), expected, 0.01f) << k;
        EXPECT_NEAR(rig.fusion.shots[size_t(k)][13], kCentre[1], 1e-3f) << "the ring stays level";
    }
    // The head targets leave the ring's plane by 30 and 20 degrees, to
    // opposite sides (the volume's y points down, as the camera's does).
    const float top = rig.fusion.shots[8][13] - kCentre[1], chin = rig.fusion.shots[9][13] - kCentre[1];
    // 1.2 is the start distance from the centre, 0.5 - (-0.7). The expected offsets are -0.6 for
    // the top and about 0.41 for the chin.
    EXPECT_NEAR(top, -1.2f * std::sin(30 * kPi / 180), 0.01f);
    EXPECT_NEAR(chin, 1.2f * std::sin(20 * kPi / 180), 0.01f);
    rig.Follow(20);
    EXPECT_EQ(rig.fusion.shots.size(), 10u) << "no shot once finished";
    rig.grabber.ClearState();
    EXPECT_FALSE(rig.grabber.IsFinished());
}

TEST(SectorGrabber, LeavingTheTargetEarlyRestartsTheHold)
{
    Rig rig(GrabberPreset(45));
    rig.grabber.Setup(kCentre);
    rig.Follow(2); // aims, then arrives: holding from here
    ASSERT_TRUE(rig.grabber.IsHolding());
    const Mat4 target = rig.camera;
    rig.clock.Advance(800000);
    rig.camera = LevelCamera({0.5f, 0.5f, -0.7f}, 0.5f); // looks away
    // 1200 ms have passed since the hold began, 400 in Follow and 800 here, more than the hold
    // time. Being off the target must still win, without a shot.
    rig.grabber.Update();
    EXPECT_FALSE(rig.grabber.IsHolding());
    rig.camera = target;
    rig.grabber.Update(); // back: the hold starts again
    rig.clock.Advance(800000);
    rig.grabber.Update();
    EXPECT_TRUE(rig.fusion.shots.empty()) << "800 ms into the new hold";
    rig.clock.Advance(300000);
    rig.grabber.Update();
    EXPECT_EQ(rig.fusion.shots.size(), 1u);
}

TEST(SectorGrabber, LevelsCountCompletedRings)
{
    Rig rig(GrabberPreset(45));
    rig.grabber.SetupLevels(kCentre, 1.8f, 2);
    EXPECT_EQ(rig.grabber.GetRingCount(), 16);
    // The height 1.8 is cut into two levels at 0.9; the unused bounds hold 10 and the fourth
    // element counts finished rings.
    EXPECT_EQ(rig.grabber.GetLevels(), (std::array<float, 4>{0.9f, 10, 10, 0}));
    while (rig.fusion.shots.size() < 7)
        ASSERT_GT(rig.Follow(1), 0);
    EXPECT_EQ(rig.grabber.GetLevels()[3], 0);
    while (rig.fusion.shots.size() < 8)
        rig.Follow(1);
    EXPECT_EQ(rig.grabber.GetLevels()[3], 1) << "after the 8th shot";
    rig.Follow(400);
    EXPECT_EQ(rig.fusion.shots.size(), 16u);
    EXPECT_EQ(rig.grabber.GetLevels()[3], 2);

    Rig three(GrabberPreset(45));
    three.grabber.SetupLevels(kCentre, 1.8f, 3);
    EXPECT_NEAR(three.grabber.GetLevels()[0], 0.6f, 1e-6f);
    EXPECT_NEAR(three.grabber.GetLevels()[1], 1.2f, 1e-6f);
    EXPECT_EQ(three.grabber.GetLevels()[2], 10);
    Rig one(GrabberPreset(45, 30));
    one.grabber.SetupLevels(kCentre, 1.8f, 1);
    EXPECT_EQ(one.grabber.GetRingCount(), 8) << "one level is the plain ring";
    EXPECT_EQ(one.grabber.GetHeadCount(), 1);
}

TEST(SectorGrabber, HintsForDistanceAndCentring)
{
    struct Case
    {
        Mat4 camera;
        int hint;
    };
    const Case cases[] = {
        {LevelCamera({0.5f, 0.5f, -0.7f}), SectorGrabber::kNoHint},
        {LevelCamera({0.5f, 0.5f, 0.0f}), SectorGrabber::kTooNear},
        {LevelCamera({0.5f, 0.5f, -1.6f}), SectorGrabber::kTooFar},
        {LevelCamera({0.5f, 0.5f, -0.7f}, 0.5f), SectorGrabber::kOutOfCentre},
    };
    for (const Case& c : cases) {
        Rig rig(GrabberPreset(45));
        rig.grabber.Setup(kCentre);
        rig.camera = c.camera;
        rig.grabber.Update();
        EXPECT_EQ(rig.grabber.GetHint(), c.hint);
    }
    // Straight above the centre: no horizontal offset at all.
    Rig rig(GrabberPreset(45));
    rig.grabber.Setup(kCentre);
    // It looks along -y from 1.0 away, which is beyond the near limit of 0.9. The expected hint
    // therefore rests on the horizontal distance, which is 0.
    rig.camera = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, kCentre[0], 1.5f, kCentre[2], 1};
    rig.grabber.Update();
    EXPECT_EQ(rig.grabber.GetHint(), SectorGrabber::kTooNear);
}

TEST(SectorGrabber, RotationAboutAxis)
{
    Mat4 m;
    // The axis has length 2, so the result is a pure rotation only if the axis is normalised.
    ASSERT_TRUE(RotationAboutAxis({0, 2, 0}, kPi / 2, m));
    // (0, 0, 1) turns to (1, 0, 0) about y.
    EXPECT_NEAR(m[8], 1, 1e-6f);
    EXPECT_NEAR(m[10], 0, 1e-6f);
    // A zero axis gives no direction: the call fails and must overwrite the quarter turn left in m
    // with the identity.
    EXPECT_FALSE(RotationAboutAxis({0, 0, 0}, 1, m));
    EXPECT_EQ(m, (Mat4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

} // namespace
