/*
 * Checks where the simulated camera is at a given frame or time, for the built-in orbit, for
 * keyframes and for per-frame poses. It also pins down the frame clock the paths are sampled with,
 * and the direction in which an extrinsic is applied to get a second camera's pose. Expected
 * values are worked out by hand from the geometry.
 */
#include "Sources/Device/RealSense/Scene/CameraPath.h"

#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(CameraPath, FramesAreThirtiethsOfASecondStampedIn100ns)
{
    EXPECT_EQ(simscene::FrameStamp(0), 0);
    EXPECT_EQ(simscene::FrameStamp(1), 333333);
    // The stamp is a multiple of the rounded-down step, so frame 90 is 29999970 and not 30000000.
    // FrameTime does not carry that rounding: frame 45 is 1.5 s.
    EXPECT_EQ(simscene::FrameStamp(90), 90 * 333333LL);
    EXPECT_DOUBLE_EQ(simscene::FrameTime(45), 1.5);
}

TEST(CameraPath, BuiltInOrbitSwingsThirtyDegreesAtTenPerSecondAroundTheSphere)
{
    const simscene::CameraPath path = simscene::BuiltInPath();
    // The angle is a triangle wave with a period of 12 s: up to 30 degrees at 3 s, back through 0
    // at 6 s, down to -30 at 9 s. The entry at 15 s equals the one at 3 s and so covers the
    // repeat.
    const struct
    {
        double time;
        double angle;
    } cases[] = {{0, 0}, {1.5, 15}, {3, 30}, {6, 0}, {9, -30}, {10.5, -15}, {12, 0}, {15, 30}};
    // The orbit's radius equals the centre's distance from the origin, so at angle 0 the camera
    // sits at the origin.
    const Eigen::Vector3d center(0.0, 0.0, 0.8);
    for (const auto& c : cases) {
        EXPECT_NEAR(path.OrbitAngleDeg(c.time), c.angle, 1e-9) << c.time;
        const simscene::Pose pose = path.PoseAt(c.time);
        EXPECT_NEAR((pose.position - center).norm(), 0.8, 1e-12);
        // The optical axis goes through the sphere's centre.
        const Eigen::Vector3d axis = pose.rotation * Eigen::Vector3d::UnitZ();
        EXPECT_NEAR((pose.position + 0.8 * axis - center).norm(), 0.0, 1e-12);
        const double yaw = std::atan2(axis.x(), axis.z()) * 180.0 / kPi;
        EXPECT_NEAR(yaw, c.angle, 1e-9);
    }
    // isApprox is relative to the size of the vectors and accepts only an exact zero here, so the
    // plain norm check covers a tiny remainder.
    EXPECT_TRUE(path.PoseOfFrame(0).position.isApprox(Eigen::Vector3d::Zero(), 1e-12) ||
                path.PoseOfFrame(0).position.norm() < 1e-12);
}

TEST(CameraPath, KeyframesInterpolateAndHoldTheirEnds)
{
    simscene::Keyframe a;
    a.time = 1.0;
    a.pose.position = Eigen::Vector3d(0, 0, 0);
    simscene::Keyframe b;
    b.time = 3.0;
    b.pose.position = Eigen::Vector3d(1, 0, 0);
    b.pose.rotation = Eigen::AngleAxisd(kPi / 2, Eigen::Vector3d::UnitY()).toRotationMatrix();
    // Passing the later key first shows that the path sorts by time.
    const simscene::CameraPath path = simscene::CameraPath::FromKeyframes({b, a}); // any order

    EXPECT_TRUE(path.PoseAt(0.0).position.isZero());
    EXPECT_TRUE(path.PoseAt(5.0).position.isApprox(b.pose.position));
    // Time 2 is halfway between the keys at 1 and 3, so the position is 0.5 and the 90 degree turn
    // has reached 45.
    const simscene::Pose mid = path.PoseAt(2.0);
    EXPECT_NEAR(mid.position.x(), 0.5, 1e-12);
    const Eigen::AngleAxisd turn(mid.rotation);
    EXPECT_NEAR(turn.angle(), kPi / 4, 1e-9);
}

TEST(CameraPath, PerFramePosesHoldTheLast)
{
    std::vector<simscene::Pose> frames(3);
    frames[1].position = Eigen::Vector3d(0, 1, 0);
    frames[2].position = Eigen::Vector3d(0, 2, 0);
    const simscene::CameraPath path = simscene::CameraPath::FromFrames(frames);
    EXPECT_EQ(path.PoseOfFrame(1).position.y(), 1.0);
    EXPECT_EQ(path.PoseOfFrame(2).position.y(), 2.0);
    EXPECT_EQ(path.PoseOfFrame(40).position.y(), 2.0);
    // A time is turned back into its frame, so asking by time and by number gives the same pose.
    EXPECT_EQ(path.PoseAt(simscene::FrameTime(1)).position.y(), 1.0);
}

TEST(CameraPath, SecondCameraSeesTheFirstCamerasPointThroughTheExtrinsic)
{
    simscene::Pose first;
    first.rotation = Eigen::AngleAxisd(0.3, Eigen::Vector3d(0.2, 1, 0.1).normalized()).toRotationMatrix();
    first.position = Eigen::Vector3d(0.1, -0.2, 0.3);
    simscene::Extrinsic e;
    e.rotation = Eigen::AngleAxisd(0.05, Eigen::Vector3d::UnitX()).toRotationMatrix();
    e.translation = Eigen::Vector3d(0.025, 0, 0);
    const simscene::Pose second = simscene::SecondCameraPose(first, e);
    const Eigen::Vector3d p(0.3, -0.1, 1.4);
    // The extrinsic takes first-camera coordinates to second-camera ones. The same physical point,
    // expressed in either camera, must therefore reach the same world position.
    EXPECT_TRUE(second.ToWorld(e.rotation * p + e.translation).isApprox(first.ToWorld(p), 1e-12));
}

} // namespace
