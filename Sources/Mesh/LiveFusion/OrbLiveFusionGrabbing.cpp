// The per-frame step of the live fusion: tracking events, the shot rules
// (by angle, manual turntable, by time) and the shots themselves.
#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Mesh/LiveFusion/FaceTracking.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/Geometry/RigidTransform.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The value of Kind() for which AddExternalShot records the pose as the picture arrives, instead
// of relying on an earlier RecordShotPose call.
constexpr int kWebcamKind = 6;
// Index passed to SetInt32At for the shot's source camera: 0 is stored for the depth camera's own
// colour, 1 for the external colour camera.
constexpr int kSourceCameraAt = 0;

void Log(const char* text) { LogHub::Log(QString::fromLatin1(text), false); }

} // namespace

// The order matters: calibration, tracking, tracking events, shot rules, then the requested shot.
// A skipped frame changes no counter and sends no event. A lost frame returns before the shot
// rules, so no shot is taken at an angle the tracker did not confirm.
void OrbLiveFusion::ProcessFrame(const FrameView& frame)
{
    // A mode change re-formats the streams while the scan runs: the shots
    // and the lens values of this frame follow the camera's models now.
    if (const std::shared_ptr<IRecDevice> device = m_device.lock())
        RecCoordinateMapper(device.get()).GetCalibration(m_colourCalibration, m_depthCalibration);
    const TrackStep step = Track(frame);
    if (step.result == TrackStep::kSkipped)
        return;
    ++m_processedFrames;
    if (step.result == TrackStep::kLost) {
        // m_tracking holds the state last told to the listeners, so a run of lost frames sends
        // TrackingLost once, while the log line below repeats for each lost frame.
        if (m_tracking) {
            NotifyListeners(TrackingLost);
            m_tracking = false;
        }
        Log("Tracking lost!");
        return;
    }
    if (step.result == TrackStep::kTracked && !m_tracking) {
        NotifyListeners(TrackingAcquired);
        m_tracking = true;
    }
    const std::shared_ptr<const Preset>& preset = GetPreset();
    if (preset) {
        // Radians to degrees with the sign kept, since the sign tells which way the object turned:
        // pi / 2 gives 90, -pi / 2 gives -90.
        const double a = step.totalRotation * 180.0 / kPi;
        // Grabbing by angle takes precedence when the preset sets both an angle and a time.
        if (preset->GrabTextureByAngle > 0) {
            if (m_manualTurntable)
                GrabByManualTurn(a);
            else
                GrabByAngle(a);
        } else if (preset->GrabTextureByTime > 0 && !m_finished) {
            GrabByTime();
        }
    }
    // Comes after the shot rules, so a request that is pending once they have run is met with this
    // frame's colour and the pose just tracked for it.
    if (m_shotRequest)
        AddFrameShot(frame);
}

// Tolerates 5 degrees of jitter behind the furthest angle reached. With direction 1 and an extreme
// of 40, an angle of 36 passes and 34 counts as wrong. While the direction is still 0 the result
// is false.
bool OrbLiveFusion::WrongDirection(double a) const
{
    return (m_direction == 1 && a - m_extremeAngle < -5) || (m_direction == -1 && a - m_extremeAngle > 5);
}

// The extreme moves forward only, so turning back leaves it in place as the reference for
// WrongDirection.
void OrbLiveFusion::UpdateExtreme(double a)
{
    if ((m_direction == 1 && a > m_extremeAngle) || (m_direction == -1 && a < m_extremeAngle))
        m_extremeAngle = a;
}

// Takes a shot at each multiple of the preset angle. With 30 degrees n is 12: the first shot falls
// at 30, the next at (1 + 1) * 30 = 60, the twelfth at 360. A later frame with at least 360
// degrees then ends the scan.
void OrbLiveFusion::GrabByAngle(double a)
{
    const double s = GetPreset()->GrabTextureByAngle;
    const int n = int(360.0 / s);
    if (m_finished)
        return;
    // m_grabbedCount counts the shots asked for here and m_shotCount the shots stored, so either
    // one reaching n stops further grabbing. The finish still waits for the full turn.
    if (m_shotCount >= n || m_grabbedCount >= n) {
        if (std::fabs(a) >= 360) {
            m_finished = true;
            NotifyListeners(FullTurnDone);
            return;
        }
    } else if (m_grabbedCount == 0) {
        NotifyListeners(RotationDirectionOk);
        m_wrongDirection = false;
        // The direction is fixed once, at the first angle of 18 degrees or more either way, so
        // small wobbles at the start do not decide it.
        if (std::fabs(a) >= 18 && m_direction == 0)
            m_direction = a > 0 ? 1 : -1;
        UpdateExtreme(a);
        if (WrongDirection(a)) {
            NotifyListeners(WrongRotationDirection);
            m_wrongDirection = true;
            return;
        }
        if (std::fabs(a) >= s) {
            Log("Grabing");
            MakeShot();
            ++m_grabbedCount;
        }
    } else {
        // Checked before the extreme and the shot, so a frame turned backwards changes neither of
        // them.
        if (WrongDirection(a)) {
            NotifyListeners(WrongRotationDirection);
            m_wrongDirection = true;
            return;
        }
        UpdateExtreme(a);
        const double next = (m_grabbedCount + 1) * s;
        if ((m_direction == 1 && a >= next) || (m_direction == -1 && a <= -next)) {
            Log("Grabing");
            MakeShot();
            ++m_grabbedCount;
        }
    }
    // Reached when this frame was not turned the wrong way, so an earlier warning is withdrawn
    // with one event.
    if (m_wrongDirection) {
        NotifyListeners(RotationDirectionOk);
        m_wrongDirection = false;
    }
}

// The rule for a hand-turned table: a shot is taken while the table rests, not when an angle is
// reached. The angle serves to find the direction, warn about turning back and detect the two
// turns. The shots are counted by m_shotCount alone, so DiscardLastManualShot lets a dropped one
// be taken again.
void OrbLiveFusion::GrabByManualTurn(double a)
{
    const double s = GetPreset()->GrabTextureByAngle;
    const int n = int(360.0 / s);
    // The percentage of a turn; a is in degrees already.
    const int p = int(float(a) / 360.0f * 100.0f + 0.5f);
    if (m_finished)
        return;
    if (m_directionUnknown) {
        if (a > 18) {
            m_directionNegative = false;
            m_directionUnknown = false;
        } else if (a < -18) {
            m_directionNegative = true;
            m_directionUnknown = false;
        }
    }
    const bool negative = m_directionNegative;
    // Turning back is checked within the first turn, from 1 to 99 percent. An angle of 90 gives p
    // = 25 and is checked; 400 gives 111 and is not.
    if (!m_directionUnknown && std::abs(p) >= 1 && std::abs(p) <= 99) {
        if ((!negative && a - m_extremeAngle < -5) || (negative && a - m_extremeAngle > 5)) {
            NotifyListeners(WrongRotationDirection);
            m_wrongDirection = true;
            return;
        }
    }
    m_extremeAngle = negative ? std::min(m_extremeAngle, a) : std::max(m_extremeAngle, a);
    if (std::abs(p) >= 200)
        m_twoTurnsPassed = true;
    // Both conditions are needed: n stored shots before the second turn is complete do not end the
    // scan, and neither do two turns with too few shots.
    if (m_shotCount >= n && m_twoTurnsPassed) {
        m_finished = true;
        NotifyListeners(FullTurnDone);
        return;
    }
    if (!m_directionUnknown) {
        // Past two turns with shots still lacking, the warning is sent once and grabbing stays
        // blocked until the table is turned back.
        if ((!negative && p > 200) || (negative && p < -200)) {
            if (!m_wrongDirection) {
                NotifyListeners(WrongRotationDirection);
                m_wrongDirection = true;
            }
            return;
        }
        if (m_wrongDirection) {
            NotifyListeners(RotationDirectionOk);
            m_wrongDirection = false;
        }
    }
    // A set m_shotArmed means that no shot is due. Clearing it while the table rests yields a
    // single shot, because the flag is set again before MakeShot.
    if (m_rotating || m_shotArmed)
        return;
    m_shotArmed = true;
    Log("Grabing");
    MakeShot();
}

// ProcessFrame calls this only while m_finished is false, so ShotLimitReached is sent once. A
// limit of zero or less means no limit.
void OrbLiveFusion::GrabByTime()
{
    const std::shared_ptr<const Preset>& preset = GetPreset();
    const int limit = preset->GrabTextureByTimeCount;
    if (limit > 0 && (m_shotCount >= limit || m_grabbedCount >= limit)) {
        m_finished = true;
        NotifyListeners(ShotLimitReached);
        return;
    }
    // The time is tested as tracked frames arrive and restarts at the shot, so the gap between
    // shots is a little longer than the preset value.
    if (m_shotTimer->ElapsedMilliseconds() > preset->GrabTextureByTime) {
        MakeShot();
        ++m_grabbedCount;
        m_shotTimer->Restart();
    }
}

void OrbLiveFusion::AddFrameShot(const FrameView& frame)
{
    // Cleared before the attempt, so one request gives one try even when AddShot refuses the
    // picture.
    m_shotRequest = false;
    FusionShot shot = FusionShot::Default();
    shot.SetInt32At(kSourceCameraAt, 0);
    // A copy, so the fallback size below stays in this shot and does not change
    // m_colourCalibration.
    StreamCameraParams colour = m_colourCalibration;
    // A device without stream models still gives its frame size.
    if (colour.width <= 0 || colour.height <= 0) {
        colour.width = Header().colorWidth;
        colour.height = Header().colorHeight;
    }
    shot.SetColourCamera(colour);
    shot.SetDepthCamera(m_depthCalibration);
    // The shot stores the inverse of the tracker's current pose; AddExternalShot does the same,
    // which keeps both kinds of shot in one convention.
    std::array<float, 16> pose = GetCurrentPose();
    RigidTransform::Invert(pose.data());
    shot.SetPose(pose);
    shot.SetKind(FusionShot::kCameraShot);
    if (!AddShot(frame.colour, frame.colourBytes, Header().colorPixelType, shot))
        return;
    ++m_shotCount;

    const std::shared_ptr<IRecDevice> device = m_device.lock();
    // The face search runs until one face shot is taken, and only after the colour shot has been
    // stored, because the face index refers to the last entry of FirstShots().
    if (IsFaceShotTaken() || !m_faceShotMode || !HasFaceTracking(device.get()))
        return;
    const FaceResult face = QueryFace(device.get());
    if (!face.found)
        return;
    Header().faceTextureShot = int(FirstShots().size()) - 1;
    // The face module's bottom-right corner lies one past the face.
    SetFaceShotRect(true, {int(face.left), int(face.top), int(face.right) - int(face.left),
                           int(face.bottom) - int(face.top)});
    Log("Face Shot Grabbed");
}

// Keeps the pose of the shot moment for an external picture. Pose and flag change under one lock,
// so AddExternalShot cannot pair the flag with a half-written matrix.
void OrbLiveFusion::RecordShotPose()
{
    Log("SHOT");
    std::lock_guard<std::mutex> hold(m_shotPoseLock);
    m_shotPose = GetCurrentPose();
    m_shotPoseRecorded = true;
}

void OrbLiveFusion::AddExternalShot(RecFrame* frame)
{
    IRecDevice* colourDevice = frame ? frame->Owner() : nullptr;
    if (!frame || !colourDevice)
        return;
    CanonCalibration* store = CanonCalibration::Instance();
    const CanonIntrinsicsRecord* intrinsics = store ? store->FindIntrinsics(colourDevice) : nullptr;
    const CanonExtrinsicsRecord* extrinsics = store ? store->FindExtrinsics(colourDevice) : nullptr;

    FusionShot shot = FusionShot::Default();
    shot.SetInt32At(kSourceCameraAt, 1);
    StreamCameraParams colour;
    colour.width = GetResolutionX(frame->Info());
    colour.height = GetResolutionY(frame->Info());
    // Both records are needed. With either one absent the shot carries just the picture size and
    // the default lens values and pose.
    if (intrinsics && extrinsics) {
        colour.fx = float(intrinsics->fx);
        colour.fy = float(intrinsics->fy);
        colour.cx = float(intrinsics->cx);
        colour.cy = float(intrinsics->cy);
        colour.k1 = float(intrinsics->k1);
        colour.k2 = float(intrinsics->k2);
        colour.k3 = float(intrinsics->k3);
        colour.p1 = float(intrinsics->p1);
        colour.p2 = float(intrinsics->p2);
        for (int i = 0; i < 16; ++i)
            colour.pose[i] = float(extrinsics->m[size_t(i)]);
    }
    shot.SetColourCamera(colour);
    StreamCameraParams depthColour, depth;
    if (const std::shared_ptr<IRecDevice> device = m_device.lock())
        RecCoordinateMapper(device.get()).GetCalibration(depthColour, depth);
    shot.SetDepthCamera(depth);
    if (colourDevice->GetDeviceInfo()->Kind() == kWebcamKind)
        RecordShotPose();
    std::array<float, 16> pose = FusionShot::Default().Pose();
    {
        std::lock_guard<std::mutex> hold(m_shotPoseLock);
        // The exchange uses up the recorded pose, so a later picture cannot take it again; without
        // a recorded pose the default one is used.
        if (m_shotPoseRecorded.exchange(false))
            pose = m_shotPose;
    }
    RigidTransform::Invert(pose.data());
    shot.SetPose(pose);
    shot.SetKind(FusionShot::kCameraShot);
    const std::vector<std::uint8_t>& bytes = frame->Data();
    if (AddShot(bytes.data(), bytes.size(), frame->Info().PixelType(), shot))
        ++m_shotCount;
}

void OrbLiveFusion::ResetManualGrabState()
{
    m_rotating = false;
    m_shotArmed = true;
    m_directionNegative = false;
    m_directionUnknown = true;
    m_twoTurnsPassed = false;
}

void OrbLiveFusion::DiscardLastManualShot()
{
    // The lock spans the removal and the count, so a frame processed under the same lock sees the
    // two in step.
    std::lock_guard<std::recursive_mutex> lock(FusionLock());
    RemoveLastCapturedShot();
    if (m_shotCount > 0)
        --m_shotCount;
}
