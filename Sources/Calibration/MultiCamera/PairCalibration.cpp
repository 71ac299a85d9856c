/*
 * Searches two recordings of one chessboard for a frame pair good enough to give the rigid
 * transform from the target's depth camera to the base's, and stores it under the two serials.
 * Both searches walk the recordings in nested loops, base frames outside and target frames inside,
 * and stop at the first pair that passes. One poses the colour cameras against a board model and
 * judges reprojection in pixels; the other fits the depth-measured corners onto each other and
 * judges distance in metres. The store and the error are written only on acceptance.
 */
#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"

#include "Sources/Calibration/Math/CalibrationMath.h"
#include "Sources/Calibration/MultiCamera/BoardPoses.h"
#include "Sources/Calibration/MultiCamera/RecordingPlayback.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <cmath>

namespace {

// In metres, which makes the translation of the stored transform metres as well.
constexpr float kPairCell = 0.04f;
constexpr float kErrorLimit = 15.0f;
constexpr float kAcceptedTargetError = 0.3f;

void LogFrame(const char* format, int index, int count) { LogHub::Log(QString::asprintf(format, index, count), false); }

void LogPairFrames(int base, int target, int count)
{
    LogHub::Log(QString::asprintf("Calibrate Base Frame %d/%d Target Frame %d/%d", base, count, target, count), false);
}

void StorePair(MultiFusionCalibration& store, const std::string& base, const std::string& target,
               const std::array<float, 16>& transform)
{
    // A pair already known is updated where it stands, so a repeated calibration adds no second
    // record for the same serials.
    CalibrationPair* pair = store.FindPair(base, target);
    if (!pair) {
        CalibrationPair added;
        added.BaseDeviceSerial = base;
        added.TargetDeviceSerial = target;
        store.AddPair(added);
        // AddPair stores a copy, so the record to fill has to be looked up again; it was just
        // added under these serials, so the lookup finds it.
        pair = store.FindPair(base, target);
    }
    pair->Transform = transform;
}

enum class Verdict { Accept, NextTarget, NextBase };

// Poses both cameras on the frame pair and judges the target's and the
// base's reprojection errors.
Verdict EvaluatePair(RecordingPlayback& run, const std::vector<std::array<float, 2>>& baseCorners,
                     const std::vector<std::array<float, 2>>& targetCorners, int width, int height, int j, int n,
                     Eigen::Matrix4f& transform, float& targetError)
{
    const std::vector<std::array<float, 3>> model = BoardModel(width, height, kPairCell);
    const SensorCamera base = ReadSensorCamera(run.Device(0));
    const SensorCamera target = ReadSensorCamera(run.Device(1));
    Eigen::Matrix4f baseBoard, targetBoard;
    // On this return transform and targetError have not been computed; the caller reads them only
    // on Accept.
    if (!PoseBoard(base, model, baseCorners, baseBoard) || !PoseBoard(target, model, targetCorners, targetBoard))
        return Verdict::NextTarget;
    // Reads from right to left: target depth to target colour, to the board, to base colour, to
    // base depth. The board is the shared frame, so both poses must use the same model and the
    // same corner numbering.
    transform = RigidInverse(base.depthToColor) * baseBoard * RigidInverse(targetBoard) * target.depthToColor;
    targetError = ReprojectionError(target, targetBoard, model, targetCorners);
    LogHub::Log(QString::asprintf("Calibration Target Error: %f", double(targetError)), false);
    // The negated comparison makes a NaN error count as too big; a plain "greater than" would let
    // it through.
    if (!(targetError <= kErrorLimit)) {
        LogFrame("Too big error. Try next frame. Frame %d/%d", j, n);
        return Verdict::NextTarget;
    }
    const float baseError = ReprojectionError(base, baseBoard, model, baseCorners);
    LogHub::Log(QString::asprintf("Calibration Base Error: %f", double(baseError)), false);
    if (!(baseError <= kErrorLimit)) {
        // The base error depends on the base frame alone: no target frame
        // can mend it, so the search moves on to the next base frame.
        LogFrame("Too big error. Try next frame. Frame %d/%d", j, n);
        return Verdict::NextBase;
    }
    return targetError <= kAcceptedTargetError ? Verdict::Accept : Verdict::NextTarget;
}

} // namespace

bool CalibratePair(MultiFusionCalibration& store, const QString& basePath, const QString& targetPath, int width,
                   int height, float& error, const std::atomic<bool>* stop)
{
    if (!IsPlausibleBoard(width, height))
        return false;
    RecordingPlayback run;
    if (!run.Open({basePath, targetPath}))
        return false;
    const int n = run.FrameCount();
    std::vector<std::array<float, 2>> baseCorners, targetCorners;
    // The counter and the playback advance in the same loop step, so a continue cannot leave one
    // behind the other.
    for (int i = run.Start(0); i < n; ++i, run.Next(0)) {
        if (SearchStopped(stop))
            return false;
        LogFrame("Finding corners at Base Frame %d/%d", i, n);
        if (!run.FindCorners(0, width, height, baseCorners)) {
            LogFrame("Can't find corners at Base Frame. Frame %d/%d", i, n);
            continue;
        }
        // The previous base frame left the target recording wherever its search ended. Without the
        // rewind j would restart at the start index while the device stayed there.
        run.Rewind(1);
        for (int j = run.Start(1); j < n; ++j, run.Next(1)) {
            if (SearchStopped(stop))
                return false;
            LogFrame("Finding corners at Target Frame %d/%d", j, n);
            if (!run.FindCorners(1, width, height, targetCorners)) {
                LogFrame("Can't find corners at Target Frame. Frame %d/%d", j, n);
                continue;
            }
            LogPairFrames(i, j, n);
            Eigen::Matrix4f transform;
            float targetError = 0.0f;
            const Verdict verdict = EvaluatePair(run, baseCorners, targetCorners, width, height, j, n, transform,
                                                 targetError);
            if (verdict == Verdict::NextBase)
                break;
            if (verdict == Verdict::Accept) {
                StorePair(store, run.Serial(0), run.Serial(1), ColumnMajor(transform));
                error = targetError;
                return true;
            }
        }
        LogHub::Progress(float(i) / float(n), nullptr);
    }
    return false;
}

namespace {

Eigen::Vector3f Apply(const Eigen::Matrix4f& m, const std::array<float, 3>& p)
{
    const Eigen::Vector4f h = m * Eigen::Vector4f(p[0], p[1], p[2], 1.0f);
    // A rigid transform gives w = 1, so the division changes nothing then; w = 0 is returned
    // undivided instead of dividing by zero.
    return h.w() != 0.0f ? Eigen::Vector3f(h.head<3>() / h.w()) : Eigen::Vector3f(h.head<3>());
}

Eigen::Vector3f AsVector(const std::array<float, 3>& p) { return Eigen::Vector3f(p[0], p[1], p[2]); }

BiVector<calib::Vec3> AsList(const std::vector<std::array<float, 3>>& points)
{
    BiVector<calib::Vec3> list;
    for (const auto& p : points)
        list.PushBack(calib::Vec3{p[0], p[1], p[2]});
    return list;
}

} // namespace

bool CalibratePairByDepthCorners(MultiFusionCalibration& store, float acceptance, float rejection,
                                 const QString& basePath, const QString& targetPath, int width, int height,
                                 float& error, const std::atomic<bool>* stop)
{
    if (!IsPlausibleBoard(width, height))
        return false;
    RecordingPlayback run;
    if (!run.Open({basePath, targetPath}))
        return false;
    const int n = run.FrameCount();
    // FindCorners3D looks for a 6 x 4 board, so a full list has 24 points and only sizes whose
    // product is 24 can match it.
    const size_t complete = size_t(width) * size_t(height);
    std::vector<std::array<float, 3>> basePoints, targetPoints;
    for (int i = run.Start(0); i < n; ++i, run.Next(0)) {
        if (SearchStopped(stop))
            return false;
        LogFrame("Finding corners at Base Frame %d/%d", i, n);
        if (!run.FindCorners3D(0, width, height, basePoints)) {
            LogFrame("Can't find corners at Base Frame. Frame %d/%d", i, n);
            continue;
        }
        // The alignment pairs corners by number: a base list with corners
        // dropped at the picture's edge cannot be paired.
        if (basePoints.size() != complete)
            continue;
        run.Rewind(1);
        for (int j = run.Start(1); j < n; ++j, run.Next(1)) {
            if (SearchStopped(stop))
                return false;
            LogFrame("Finding corners at Target Frame %d/%d", j, n);
            if (!run.FindCorners3D(1, width, height, targetPoints)) {
                LogFrame("Can't find corners at Target Frame. Frame %d/%d", j, n);
                continue;
            }
            if (targetPoints.size() != complete)
                continue;
            LogPairFrames(i, j, n);
            float rowMajor[16];
            // The fit yields the matrix that carries target points onto base points, the direction
            // in which it is applied below and stored. Point k of one list is taken to be point k
            // of the other.
            if (!calib::EstimatePointSetTransform(AsList(basePoints), AsList(targetPoints), rowMajor))
                continue;
            Eigen::Matrix4f a;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    a(r, c) = rowMajor[4 * r + c];
            float sum = 0.0f;
            for (size_t k = 0; k < targetPoints.size(); ++k)
                sum += (Apply(a, targetPoints[k]) - AsVector(basePoints[k])).squaredNorm();
            // Root-mean-square distance in metres: 24 corners each 0.01 off sum to 0.0024, which
            // averages to 0.0001 and gives 0.01.
            const float alignment = std::sqrt(sum / float(targetPoints.size()));
            LogHub::Log(QString::asprintf("Calibration Error: %f", double(alignment)), false);
            // Either limit sends the search to the next target frame; only this one logs it. With
            // acceptance 0.01 and rejection 0.05, an alignment of 0.03 is passed over silently and
            // 0.08 is reported. NaN fails here too.
            if (!(alignment <= rejection)) {
                LogFrame("Too big error. Try next frame. Frame %d/%d", j, n);
                continue;
            }
            if (alignment > acceptance)
                continue;
            // Both distances are taken to the base's first corner. If the target's last corner
            // lands nearer to it than the target's first, the numbering runs the wrong way round.
            // On a 6 x 4 board with 0.04 m cells the opposite corner is about 0.23 m away, so a
            // proper fit passes by a wide margin.
            const float first = (Apply(a, targetPoints.front()) - AsVector(basePoints.front())).squaredNorm();
            const float last = (Apply(a, targetPoints.back()) - AsVector(basePoints.front())).squaredNorm();
            if (first > last) {
                LogFrame("Mirroring error. Try next frame. Frame %d/%d", j, n);
                continue;
            }
            StorePair(store, run.Serial(0), run.Serial(1), ColumnMajor(a));
            error = alignment;
            return true;
        }
        LogHub::Progress(float(i) / float(n), nullptr);
    }
    return false;
}
