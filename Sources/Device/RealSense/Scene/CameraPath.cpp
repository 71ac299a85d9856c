/*
 * Turns a description of camera motion into a pose at a time or frame number. A static factory
 * sets the kind and the fields that kind reads, and the const queries then branch on it.
 * PoseOfFrame converts the frame to a time and goes through PoseAt, except on per-frame paths,
 * which it indexes directly.
 */
#include "Sources/Device/RealSense/Scene/CameraPath.h"

#include <algorithm>
#include <cmath>

namespace simscene {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Pose SecondCameraPose(const Pose& first, const Extrinsic& extrinsic)
{
    // p2 = R p1 + t, so p1 = R^T (p2 - t) and the world point is
    // first.rotation * R^T * p2 + (first.position - first.rotation * R^T * t).
    Pose second;
    second.rotation = first.rotation * extrinsic.rotation.transpose();
    // Uses the rotation just computed, which already contains R^T, so it has to be set first.
    second.position = first.position - second.rotation * extrinsic.translation;
    return second;
}

CameraPath CameraPath::Fixed(const Pose& pose)
{
    CameraPath path;
    path.m_kind = Kind::Fixed;
    path.m_fixed = pose;
    return path;
}

CameraPath CameraPath::FromKeyframes(std::vector<Keyframe> keyframes)
{
    CameraPath path;
    // The search in PoseAt needs ascending times. The stable sort keeps keyframes of equal time in
    // the given order, so the pose jumps from the first to the last of them just after that time.
    std::stable_sort(keyframes.begin(), keyframes.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // An empty list becomes a fixed path at the identity pose, because PoseAt reads front() and
    // back() unchecked.
    path.m_kind = keyframes.empty() ? Kind::Fixed : Kind::Keyframes;
    path.m_keyframes = std::move(keyframes);
    return path;
}

CameraPath CameraPath::FromFrames(std::vector<Pose> frames)
{
    CameraPath path;
    path.m_kind = frames.empty() ? Kind::Fixed : Kind::PerFrame;
    path.m_frames = std::move(frames);
    return path;
}

CameraPath CameraPath::Orbit(const Eigen::Vector3d& center, double radius, double amplitudeDeg, double speedDegPerS)
{
    CameraPath path;
    path.m_kind = Kind::Orbit;
    path.m_center = center;
    path.m_radius = radius;
    path.m_amplitude = std::fabs(amplitudeDeg);
    path.m_speed = std::fabs(speedDegPerS);
    return path;
}

double CameraPath::OrbitAngleDeg(double time) const
{
    // Also keeps the period below from dividing by zero.
    if (m_amplitude <= 0.0 || m_speed <= 0.0)
        return 0.0;
    // A triangle wave: 0 -> +A -> -A -> 0 over one period of 4A / speed.
    const double period = 4.0 * m_amplitude / m_speed;
    double phase = std::fmod(time, period);
    if (phase < 0.0)
        phase += period;
    // With amplitude 30 and speed 10 the period is 12 s: time 5 gives 50 travelled and angle 60 -
    // 50 = 10; time 10 gives 100 and angle 100 - 120 = -20.
    const double travelled = phase * m_speed; // degrees along the wave
    if (travelled <= m_amplitude)
        return travelled;
    if (travelled <= 3.0 * m_amplitude)
        return 2.0 * m_amplitude - travelled;
    return travelled - 4.0 * m_amplitude;
}

Pose CameraPath::PoseAt(double time) const
{
    switch (m_kind) {
    case Kind::Fixed: return m_fixed;
    case Kind::PerFrame: {
        // The small nudge keeps a frame time that rounds just below n / 30 from selecting frame n
        // - 1.
        const double index = std::floor(time * kFrameRate + 1e-6);
        const size_t n = index <= 0.0 ? 0 : std::min(m_frames.size() - 1, size_t(index));
        return m_frames[n];
    }
    case Kind::Keyframes: {
        if (time <= m_keyframes.front().time)
            return m_keyframes.front().pose;
        if (time >= m_keyframes.back().time)
            return m_keyframes.back().pose;
        // The loop needs no bound check: the last keyframe is later than time here.
        size_t next = 1;
        while (m_keyframes[next].time < time)
            ++next;
        const Keyframe& a = m_keyframes[next - 1];
        const Keyframe& b = m_keyframes[next];
        const double span = b.time - a.time;
        const double s = span > 0.0 ? (time - a.time) / span : 1.0;
        const Eigen::Quaterniond qa(a.pose.rotation);
        const Eigen::Quaterniond qb(b.pose.rotation);
        Pose pose;
        pose.rotation = qa.slerp(s, qb).normalized().toRotationMatrix();
        pose.position = (1.0 - s) * a.pose.position + s * b.pose.position;
        return pose;
    }
    case Kind::Orbit: {
        const double angle = OrbitAngleDeg(time) * kPi / 180.0;
        Pose pose;
        pose.rotation = Eigen::AngleAxisd(angle, Eigen::Vector3d::UnitY()).toRotationMatrix();
        // Backing off along the turned z axis keeps the centre straight ahead at the radius.
        pose.position = m_center - pose.rotation * Eigen::Vector3d(0.0, 0.0, m_radius);
        return pose;
    }
    }
    return m_fixed;
}

Pose CameraPath::PoseOfFrame(int64_t frame) const
{
    if (m_kind == Kind::PerFrame) {
        const size_t n = frame <= 0 ? 0 : std::min(m_frames.size() - 1, size_t(frame));
        return m_frames[n];
    }
    return PoseAt(FrameTime(frame));
}

CameraPath BuiltInPath()
{
    return CameraPath::Orbit(Eigen::Vector3d(0.0, 0.0, 0.8), 0.8, 30.0, 10.0);
}

} // namespace simscene
