/*
 * Calibrates a rig of three sensors from one recording each, with the middle sensor as the base.
 * It searches the recordings for frames where each sensor sees its board, poses the boards, and
 * uses their known spacing to link the low and high sensors to the middle one. The result is
 * checked against measured depth and stored as two pairs plus the three serials. The search leaves
 * the recordings positioned on the chosen frames, and the later steps depend on that.
 */
#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"

#include "Sources/Calibration/MultiCamera/BoardPoses.h"
#include "Sources/Calibration/MultiCamera/RecordingPlayback.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <cmath>

namespace {

// Metres, as BoardModel expects. The solved distances scale with it, so it must match the printed
// board.
constexpr float kBodyCell = 0.056f;
// The rig's boards hang this far apart along the boards' rows.
constexpr float kBoardSpacing = 0.7f;
// These values index every three-element array here and also name the recordings in the
// RecordingPlayback, so they must follow the order of the paths given to Open.
enum { kLow = 0, kMiddle = 1, kHigh = 2 };

void LogFrame(const char* format, int index, int count) { LogHub::Log(QString::asprintf(format, index, count), false); }

using Corners = std::vector<std::array<float, 2>>;

// The first frame triple in which all three sensors see their boards: low
// frames outermost, high innermost.
bool FindTriple(RecordingPlayback& run, int width, int height, Corners found[3], int index[3],
                const std::atomic<bool>* stop)
{
    const int n = run.FrameCount();
    // The index and the playback advance together in the loop header, so a continue after a failed
    // search still moves both. Returning from inside skips the advance, which keeps the devices on
    // the matching frames.
    for (index[kLow] = run.Start(kLow); index[kLow] < n; ++index[kLow], run.Next(kLow)) {
        if (SearchStopped(stop))
            return false;
        LogFrame("Finding corners at Low Frame %d/%d", index[kLow], n);
        if (!run.FindCorners(kLow, width, height, found[kLow])) {
            LogFrame("Can't find corners at Low Frame. Frame %d/%d", index[kLow], n);
            continue;
        }
        // Each low frame with corners restarts the middle recording, and each middle frame with
        // corners restarts the high one, as the previous pass may have run to its end. A high
        // recording that never shows its board is therefore searched again for every low and
        // middle match.
        run.Rewind(kMiddle);
        for (index[kMiddle] = run.Start(kMiddle); index[kMiddle] < n; ++index[kMiddle], run.Next(kMiddle)) {
            if (SearchStopped(stop))
                return false;
            LogFrame("Finding corners at Middle Frame %d/%d", index[kMiddle], n);
            if (!run.FindCorners(kMiddle, width, height, found[kMiddle])) {
                LogFrame("Can't find corners at Middle Frame. Frame %d/%d", index[kMiddle], n);
                continue;
            }
            run.Rewind(kHigh);
            for (index[kHigh] = run.Start(kHigh); index[kHigh] < n; ++index[kHigh], run.Next(kHigh)) {
                if (SearchStopped(stop))
                    return false;
                LogFrame("Finding corners at High Frame %d/%d", index[kHigh], n);
                if (run.FindCorners(kHigh, width, height, found[kHigh]))
                    return true;
                LogFrame("Can't find corners at High Frame. Frame %d/%d", index[kHigh], n);
            }
            LogHub::Progress(float(index[kMiddle]) / float(n), nullptr);
        }
        LogHub::Progress(float(index[kLow]) / float(n), nullptr);
    }
    return false;
}

Eigen::Vector3f Apply(const Eigen::Matrix4f& m, const std::array<float, 3>& p)
{
    return (m * Eigen::Vector4f(p[0], p[1], p[2], 1.0f)).head<3>();
}

// Millimetres, root-mean-square over every corner with depth: the corner as
// sensor d measured it, carried by toMiddle[d], against the rig's place
// for it, placed[d] applied to the board model. -1 without any such corner.
float ResidualMm(RecordingPlayback& run, const Corners found[3], const std::vector<std::array<float, 3>>& model,
                 const Eigen::Matrix4f toMiddle[3], const Eigen::Matrix4f placed[3])
{
    double sum = 0.0;
    int count = 0;
    for (int d = kLow; d <= kHigh; ++d) {
        std::vector<std::array<float, 3>> points;
        std::vector<bool> measured;
        // A sensor that yields no depth points is left out, and the remaining ones still count.
        if (!DepthPointsOfCorners(run.Device(d), found[d], points, measured))
            continue;
        for (size_t k = 0; k < points.size() && k < model.size(); ++k) {
            if (!measured[k])
                continue;
            // Both sides are in the middle sensor's depth space, in metres.
            sum += double((Apply(toMiddle[d], points[k]) - Apply(placed[d], model[k])).squaredNorm());
            ++count;
        }
    }
    // Corners off by 3 mm and 4 mm give a mean square of 12.5e-6 square metres, so about 3.54 mm.
    return count > 0 ? float(1000.0 * std::sqrt(sum / count)) : -1.0f;
}

} // namespace

// Returns false on an implausible board size, a recording that does not open, a search that finds
// nothing or is stopped, or a board that cannot be posed. In those cases error and the store are
// left as they were. On success error is the residual in millimetres, or -1 if no corner had
// depth.
bool CalibrateFullBody(MultiFusionCalibration& store, const QString& lowPath, const QString& middlePath,
                       const QString& highPath, int width, int height, float& error,
                       const std::atomic<bool>* stop)
{
    if (!IsPlausibleBoard(width, height))
        return false;
    RecordingPlayback run;
    if (!run.Open({lowPath, middlePath, highPath}))
        return false;
    Corners found[3];
    int index[3] = {0, 0, 0};
    if (!FindTriple(run, width, height, found, index, stop))
        return false;
    const int n = run.FrameCount();
    LogHub::Log(QString::asprintf("Calibrate Low Frame %d/%d Middle Frame %d/%d High Frame %d/%d", index[kLow], n,
                                  index[kMiddle], n, index[kHigh], n),
                false);
    const std::vector<std::array<float, 3>> model = BoardModel(width, height, kBodyCell);
    SensorCamera camera[3];
    Eigen::Matrix4f board[3];
    for (int d = kLow; d <= kHigh; ++d) {
        camera[d] = ReadSensorCamera(run.Device(d));
        if (!PoseBoard(camera[d], model, found[d], board[d]))
            return false;
    }
    // The board pose leads into the colour camera, and the inverse of depthToColor carries it on
    // into the middle sensor's depth space.
    const Eigen::Matrix4f middle = RigidInverse(camera[kMiddle].depthToColor) * board[kMiddle];
    // The shift is the right-hand factor, so it acts in board coordinates before the pose: the low
    // board's origin sits at (0, 0.7, 0) on the middle board's axes, the high board's at (0, -0.7,
    // 0). This assumes the boards are parallel.
    const Eigen::Matrix4f lowBoard = middle * Translation(0, kBoardSpacing, 0);
    const Eigen::Matrix4f highBoard = middle * Translation(0, -kBoardSpacing, 0);
    // Read from right to left: low depth to low colour, colour to the low board, then the board to
    // its place in the middle sensor's depth space. The high sensor takes the same route.
    const Eigen::Matrix4f low = lowBoard * RigidInverse(board[kLow]) * camera[kLow].depthToColor;
    const Eigen::Matrix4f high = highBoard * RigidInverse(board[kHigh]) * camera[kHigh].depthToColor;
    // The devices still stand at the triple's frames.
    const Eigen::Matrix4f toMiddle[3] = {low, Eigen::Matrix4f::Identity(), high};
    const Eigen::Matrix4f placed[3] = {lowBoard, middle, highBoard};
    const float residual = ResidualMm(run, found, model, toMiddle, placed);
    LogHub::Log(QString::asprintf("Calibration Error: %f mm", double(residual)), false);

    // Old pairs are dropped only now, after the last step that can fail, so an unsuccessful run
    // keeps the earlier calibration.
    store.ClearPairs();
    CalibrationPair toLow, toHigh;
    toLow.BaseDeviceSerial = toHigh.BaseDeviceSerial = run.Serial(kMiddle);
    toLow.TargetDeviceSerial = run.Serial(kLow);
    toHigh.TargetDeviceSerial = run.Serial(kHigh);
    // Each transform maps the target sensor's depth points into the base's depth space, in metres,
    // and is stored column by column.
    toLow.Transform = ColumnMajor(low);
    toHigh.Transform = ColumnMajor(high);
    store.AddPair(toLow);
    store.AddPair(toHigh);
    FullBodyData body;
    body.LowCameraSerial = run.Serial(kLow);
    body.MiddleCameraSerial = run.Serial(kMiddle);
    body.HighCameraSerial = run.Serial(kHigh);
    store.SetFullBodyData(body);
    error = residual;
    return true;
}
