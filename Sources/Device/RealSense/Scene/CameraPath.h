#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>

#include <cstdint>
#include <vector>

namespace simscene {

// Frame n of a simulated stream is taken at n / 30 s; its time stamp is
// n * 333333 in units of 100 ns.
constexpr double kFrameRate = 30.0;
constexpr int64_t kFrameStamp100ns = 333333;
inline double FrameTime(int64_t frame) { return double(frame) / kFrameRate; }
inline int64_t FrameStamp(int64_t frame) { return frame * kFrameStamp100ns; }

// Where a camera is: a camera point p lands at rotation * p + position in
// the world.
struct Pose
{
    Eigen::Matrix3d rotation = Eigen::Matrix3d::Identity();
    Eigen::Vector3d position = Eigen::Vector3d::Zero();

    Eigen::Vector3d ToWorld(const Eigen::Vector3d& p) const { return rotation * p + position; }
    Eigen::Vector3d ToCamera(const Eigen::Vector3d& w) const { return rotation.transpose() * (w - position); }
};

// Camera-to-camera transform of a second camera on the same body: a point of
// the first camera is rotation * p + translation in the second.
struct Extrinsic
{
    Eigen::Matrix3d rotation = Eigen::Matrix3d::Identity();
    Eigen::Vector3d translation = Eigen::Vector3d::Zero();
};

// The pose of the second camera when the first stands at `first`.
Pose SecondCameraPose(const Pose& first, const Extrinsic& extrinsic);

struct Keyframe
{
    double time = 0.0;
    Pose pose;
};

// The camera's ground-truth motion: keyframes (rotations interpolated on the
// sphere, positions linearly, held before the first and after the last),
// one pose per frame (the last held), or an orbit swinging about a centre.
class CameraPath
{
public:
    enum class Kind { Fixed, Keyframes, PerFrame, Orbit };

    static CameraPath Fixed(const Pose& pose);
    static CameraPath FromKeyframes(std::vector<Keyframe> keyframes);
    static CameraPath FromFrames(std::vector<Pose> frames);
    // The camera looks along +z at `center` from `radius` metres and swings
    // about the vertical axis through it between -amplitude and +amplitude
    // degrees at `speed` degrees per second, starting at 0 towards +.
    static CameraPath Orbit(const Eigen::Vector3d& center, double radius, double amplitudeDeg, double speedDegPerS);

    Kind GetKind() const { return m_kind; }
    Pose PoseAt(double time) const;
    Pose PoseOfFrame(int64_t frame) const;

    // The swing angle of an orbit at a time (degrees).
    double OrbitAngleDeg(double time) const;

private:
    Kind m_kind = Kind::Fixed;
    Pose m_fixed;
    std::vector<Keyframe> m_keyframes;
    std::vector<Pose> m_frames;
    Eigen::Vector3d m_center = Eigen::Vector3d::Zero();
    double m_radius = 0.0;
    double m_amplitude = 0.0;
    double m_speed = 0.0;
};

// The built-in path: 0.8 m around the sphere of the built-in scene, +-30
// degrees at 10 degrees per second.
CameraPath BuiltInPath();

} // namespace simscene
