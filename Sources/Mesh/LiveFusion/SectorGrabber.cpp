/*
 * Guides a hand-held scan through a list of target views and asks the fusion for a shot at each
 * one. Setup or SetupLevels fills the target angles; Update, called repeatedly, then works through
 * the ring targets and after them the head targets. For the current target it turns the present
 * camera pose about the centre, aims it, and waits until the camera has stayed near that pose for
 * the hold time. The target pose, the hint and the finished flag are left in members as the
 * result. Matrices are column-major throughout.
 */
#include "Sources/Mesh/LiveFusion/SectorGrabber.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/VolumePlacement.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

using Mat4 = SectorGrabber::Mat4;
using Float3 = SectorGrabber::Float3;

constexpr double kPi = 3.14159265358979323846;

// Column c starts at m[4 * c]. Columns 0 to 2 are the camera's axes and column 3, m[12] to m[14],
// its position.
Float3 Column(const Mat4& m, int c) { return {m[4 * c], m[4 * c + 1], m[4 * c + 2]}; }
void SetColumn(Mat4& m, int c, const Float3& v)
{
    for (int r = 0; r < 3; ++r)
        m[4 * c + r] = v[r];
}
Float3 Sub(const Float3& a, const Float3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Float3 Add(const Float3& a, const Float3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Float3 Scale(const Float3& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }
float Dot(const Float3& a, const Float3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float Length(const Float3& a) { return std::sqrt(Dot(a, a)); }
Float3 Cross(const Float3& a, const Float3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// A zero vector comes back unchanged, which avoids a division by zero.
Float3 Normalised(const Float3& a)
{
    const float length = Length(a);
    return length > 0 ? Scale(a, 1 / length) : a;
}

Mat4 Translation(const Float3& t)
{
    Mat4 m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m[12] = t[0];
    m[13] = t[1];
    m[14] = t[2];
    return m;
}

// The pose turned by `angle` about `axis` through the centre.
Mat4 TurnedAbout(const Mat4& pose, const Float3& axis, float angle, const Float3& centre)
{
    Mat4 rotation;
    // The result can be ignored: for an axis without length the matrix is the identity, and the
    // pose stays as it was.
    RotationAboutAxis(axis, angle, rotation);
    using volumeplacement::Multiply;
    return Multiply(Multiply(Multiply(Translation(centre), rotation), Translation(Scale(centre, -1))), pose);
}

// Azimuth of the unit direction (a, b) from the b axis: acos(b) for a >= 0,
// else 2 pi - acos(b).
float Azimuth(float a, float b)
{
    const float length = std::sqrt(a * a + b * b);
    if (length > 0) {
        a /= length;
        b /= length;
    }
    const float angle = std::acos(std::clamp(b, -1.0f, 1.0f));
    return a >= 0 ? angle : float(2 * kPi) - angle;
}

} // namespace

// Builds the axis-angle rotation; the axis need not be a unit vector. For an axis of almost no
// length it returns false and leaves the identity in `out`.
bool RotationAboutAxis(const std::array<float, 3>& axis, float angle, std::array<float, 16>& out)
{
    out = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double length = std::sqrt(double(axis[0]) * axis[0] + double(axis[1]) * axis[1] + double(axis[2]) * axis[2]);
    if (length < 1e-20)
        return false;
    const double x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const double r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                            {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                            {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    // r is indexed by row and `out` by column. For a quarter turn about z, r[1][0] = 1 lands in
    // out[1].
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out[4 * col + row] = float(r[row][col]);
    return true;
}

// The fusion and the preset are kept as plain pointers and not owned, so they must outlive this
// object. Either may be null.
SectorGrabber::SectorGrabber(OrbFusion* fusion, const FusionPreset* preset, std::shared_ptr<vutil::ITimer> clock)
    : m_fusion(fusion)
    , m_preset(preset)
    , m_holdTimer(std::move(clock))
{
    m_ringAngles.reserve(10);
    m_headAngles.reserve(10);
    if (m_preset) {
        m_arrowOffset = {m_preset->SectorGrabberArrowOffsetX, m_preset->SectorGrabberArrowOffsetY,
                         m_preset->SectorGrabberArrowOffsetZ};
        m_arrowScale = {m_preset->SectorGrabberArrowScaleX, m_preset->SectorGrabberArrowScaleY,
                        m_preset->SectorGrabberArrowScaleZ};
    }
}

// Rounds to a whole number of targets and derives the step from it, so the ring closes exactly: 50
// degrees gives int(7.2 + 0.5) = 7 targets about 51.4 degrees apart. An angle of zero or less
// gives none.
int SectorGrabber::RingTargets(float& step) const
{
    const float angle = m_preset ? m_preset->SectorGrabberAngle : 0.0f;
    const int n = angle > 0 ? int(360.0f / angle + 0.5f) : 0;
    step = n > 0 ? float(2 * kPi / n) : 0.0f;
    return n;
}

void SectorGrabber::Setup(const Float3& centre)
{
    m_centre = centre;
    m_ringIndex = m_headIndex = 0;
    float step = 0;
    const int n = RingTargets(step);
    m_ringCount = n;
    // The face texture comes from the last ring shot, whose target angle is the full circle.
    if (m_fusion)
        m_fusion->Header().faceTextureShot = n - 1;
    m_ringAngles.clear();
    for (int k = 1; k <= n; ++k)
        m_ringAngles.push_back(float(2 * kPi * k / n));

    // Zero or a negative angle leaves that head target out. The chin angle is counted back from
    // the full circle: 30 gives 330 degrees, the top angle 30 stays 30.
    const float top = m_preset ? m_preset->SectorGrabberTopHeadAngle : 0.0f;
    const float chin = m_preset ? m_preset->SectorGrabberChinHeadAngle : 0.0f;
    m_headAngles.clear();
    if (top > 0)
        m_headAngles.push_back(float(top * kPi / 180));
    if (chin > 0)
        m_headAngles.push_back(float(2 * kPi - chin * kPi / 180));
    m_headCount = int(m_headAngles.size());
}

// Repeats the whole ring once per height level; one level or fewer falls back to Setup. With 2
// levels and 8 targets a ring there are 16 targets, the second 8 at the same angles as the first.
void SectorGrabber::SetupLevels(const Float3& centre, float height, int count)
{
    if (count <= 1) {
        Setup(centre);
        return;
    }
    m_levelCount = count;
    m_centre = centre;
    m_ringIndex = m_headIndex = 0;
    float step = 0;
    const int a = RingTargets(step);
    // The last shot of the first level, not of the whole series.
    if (m_fusion)
        m_fusion->Header().faceTextureShot = a - 1;
    m_ringCount = count * a;
    m_ringAngles.clear();
    for (int level = 0; level < count; ++level)
        for (int k = 1; k <= a; ++k)
            m_ringAngles.push_back(float(2 * kPi * k / a));
    // 10 metres marks a level nobody reaches.
    switch (count) {
    // The first three values are the heights between levels, and UpdateRing raises the fourth by
    // one for each finished level. A height of 1.8 with 3 levels gives 0.6, 1.2, 10 and 0.
    case 2: m_levels = {height / 2, 10, 10, 0}; break;
    case 3: m_levels = {height / 3, 2 * height / 3, 10, 0}; break;
    case 4: m_levels = {height / 4, height / 2, 3 * height / 4, 0}; break;
    default: break;
    }
}

void SectorGrabber::ClearState()
{
    m_holding = false;
    m_finished = false;
}

SectorGrabber::Mat4 SectorGrabber::CurrentPose() const
{
    if (m_poseSource)
        return m_poseSource();
    return m_fusion ? m_fusion->GetCurrentPose() : Mat4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Keeps the position and rebuilds the axes: z points at lookAt, x is perpendicular to the old y
// and to z, and y completes a right-handed set. This removes any roll the turn left in.
SectorGrabber::Mat4 SectorGrabber::Aim(const Mat4& turned, const Float3& lookAt) const
{
    Mat4 target = turned;
    const Float3 position = Column(turned, 3);
    const Float3 z = Normalised(Sub(lookAt, position));
    const Float3 x = Normalised(Cross(Column(turned, 1), z));
    const Float3 y = Cross(z, x);
    SetColumn(target, 0, x);
    SetColumn(target, 1, y);
    SetColumn(target, 2, z);
    return target;
}

bool SectorGrabber::IsNearTarget(const Mat4& current) const
{
    float trace = 0; // of R_target^T R_current
    // The trace is 1 + 2 cos(angle): 3 means the same orientation, 1 a quarter turn. The clamp
    // catches rounding outside acos's range. The angle is in radians.
    for (int c = 0; c < 3; ++c)
        trace += Dot(Column(m_targetPose, c), Column(current, c));
    const float angle = std::acos(std::clamp((trace - 1) / 2, -1.0f, 1.0f));
    const float moved = Length(Sub(Column(m_targetPose, 3), Column(current, 3)));
    return angle < m_preset->SectorGrabberAngleThreshold && moved < m_preset->SectorGrabberMovementThreshold;
}

// True once the camera has stayed near the target for longer than the hold time. Leaving the
// target drops the hold, so the time must be unbroken. Success drops it too, so the next target
// starts its own count.
bool SectorGrabber::Hold(const Mat4& current)
{
    if (!IsNearTarget(current)) {
        m_holding = false;
        return false;
    }
    if (!m_holding) {
        m_holdTimer.Restart();
        m_holding = true;
    }
    m_holdTimer.Stop();
    if (m_preset->SectorGrabberHoldTime < int(m_holdTimer.ElapsedMilliseconds())) {
        m_holding = false;
        return true;
    }
    return false;
}

void SectorGrabber::UpdateRing()
{
    if (m_levelCount > 1 && m_fusion) {
        // The fusion lock keeps the tracker from being replaced while it is used. The levels are
        // sent on each call, so a new tracker or a raised level count is picked up.
        std::lock_guard<std::recursive_mutex> hold(m_fusion->FusionLock());
        if (FusionTracker* tracker = m_fusion->GetTracker())
            tracker->SetColoringLevels(true, m_levels);
    }
    const Mat4 pose = CurrentPose();
    const Float3 c = Column(pose, 3), x = Column(pose, 0), y = Column(pose, 1), z = Column(pose, 2);
    const Float3 toCentre = Sub(m_centre, c);
    // Distance and azimuth are taken in the x-z plane, so the camera's height does not affect
    // them.
    const float g = std::sqrt(toCentre[0] * toCentre[0] + toCentre[2] * toCentre[2]);
    const float phi = Azimuth(toCentre[0], toCentre[2]);
    // Turning by theta brings the azimuth from phi to the target: from 30 to 45 degrees takes a
    // turn of 15.
    const float theta = m_ringAngles[size_t(m_ringIndex)] - phi;
    const Mat4 turned = TurnedAbout(pose, y, theta, m_centre);
    // The centre with its offset along the camera's y axis removed, so the target view is not
    // tilted up or down towards the centre.
    const Float3 lookAt = Add(c, Add(Scale(x, Dot(toCentre, x)), Scale(z, Dot(toCentre, z))));
    m_targetPose = Aim(turned, lookAt);

    if (Hold(pose)) {
        ++m_ringIndex;
        if (m_fusion)
            m_fusion->MakeShot();
        // With 16 targets on 2 levels this is 8, so the eighth shot raises the finished-level
        // count, which the next call hands to the tracker.
        const int perLevel = m_levelCount > 0 ? m_ringCount / m_levelCount : 0;
        if (m_levelCount > 1 && perLevel > 0 && m_ringIndex > 0 && m_ringIndex % perLevel == 0)
            m_levels[3] += 1;
    }

    // The part of the centre's offset that lies across the viewing axis. Distance hints come
    // first, so kOutOfCentre appears only at an acceptable distance.
    const Float3 offAxis = Sub(toCentre, Scale(z, Dot(toCentre, z)));
    if (g < m_preset->SectorGrabberNearDistanceWarning)
        m_hint = kTooNear;
    else if (g > m_preset->SectorGrabberFarDistanceWarning)
        m_hint = kTooFar;
    else if (Length(offAxis) > m_preset->SectorGrabberOutOfCenterThreshold)
        m_hint = kOutOfCentre;
}

// The same scheme as UpdateRing, but tilting about the camera's x axis in the y-z plane.
void SectorGrabber::UpdateHead()
{
    const Mat4 pose = CurrentPose();
    const Float3 c = Column(pose, 3), x = Column(pose, 0), y = Column(pose, 1), z = Column(pose, 2);
    const Float3 toCentre = Sub(m_centre, c);
    const float psi = Azimuth(toCentre[1], toCentre[2]);
    // The sign is opposite to the ring's, because a positive turn about x lowers this azimuth,
    // while one about y raises the ring's.
    const float theta = psi - m_headAngles[size_t(m_headIndex)];
    const Mat4 turned = TurnedAbout(pose, x, theta, m_centre);
    const Float3 lookAt = Add(c, Add(Scale(y, Dot(toCentre, y)), Scale(z, Dot(toCentre, z))));
    m_targetPose = Aim(turned, lookAt);
    if (Hold(pose)) {
        ++m_headIndex;
        if (m_fusion)
            m_fusion->MakeShot();
    }
}

// The ring must be complete before the head targets start. The hint is cleared first, so one left
// from an earlier call does not linger.
void SectorGrabber::Update()
{
    m_hint = kNoHint;
    if (!m_preset)
        return;
    if (m_ringIndex < m_ringCount && m_ringIndex < int(m_ringAngles.size())) {
        UpdateRing();
    } else if (m_headIndex < m_headCount && m_headIndex < int(m_headAngles.size())) {
        UpdateHead();
    } else {
        // Also reached at once when there are no targets, in which case the grabbing counts as
        // finished without a shot.
        m_holdTimer.Stop();
        m_holding = false;
        m_finished = true;
    }
}
