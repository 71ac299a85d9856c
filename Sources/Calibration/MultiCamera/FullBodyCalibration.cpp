#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"

#include "Sources/Calibration/MultiCamera/BoardPoses.h"
#include "Sources/Calibration/MultiCamera/RecordingPlayback.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Utils/LogHub/LogHub.h"

namespace {

constexpr float kBodyCell = 0.056f;
// The rig's boards hang this far apart along the boards' rows.
constexpr float kBoardSpacing = 0.7f;
enum { kLow = 0, kMiddle = 1, kHigh = 2 };

void LogFrame(const char* format, int index, int count) { LogHub::Log(QString::asprintf(format, index, count), false); }

using Corners = std::vector<std::array<float, 2>>;

// The first frame triple in which all three sensors see their boards: low
// frames outermost, high innermost.
bool FindTriple(RecordingPlayback& run, int width, int height, Corners found[3], int index[3])
{
    const int n = run.FrameCount();
    for (index[kLow] = run.Start(kLow); index[kLow] < n; ++index[kLow], run.Next(kLow)) {
        LogFrame("Finding corners at Low Frame %d/%d", index[kLow], n);
        if (!run.FindCorners(kLow, width, height, found[kLow])) {
            LogFrame("Can't find corners at Low Frame. Frame %d/%d", index[kLow], n);
            continue;
        }
        run.Rewind(kMiddle);
        for (index[kMiddle] = run.Start(kMiddle); index[kMiddle] < n; ++index[kMiddle], run.Next(kMiddle)) {
            LogFrame("Finding corners at Middle Frame %d/%d", index[kMiddle], n);
            if (!run.FindCorners(kMiddle, width, height, found[kMiddle])) {
                LogFrame("Can't find corners at Middle Frame. Frame %d/%d", index[kMiddle], n);
                continue;
            }
            run.Rewind(kHigh);
            for (index[kHigh] = run.Start(kHigh); index[kHigh] < n; ++index[kHigh], run.Next(kHigh)) {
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

} // namespace

bool CalibrateFullBody(MultiFusionCalibration& store, const QString& lowPath, const QString& middlePath,
                       const QString& highPath, int width, int height, float& error)
{
    if (!IsPlausibleBoard(width, height))
        return false;
    RecordingPlayback run;
    if (!run.Open({lowPath, middlePath, highPath}))
        return false;
    Corners found[3];
    int index[3] = {0, 0, 0};
    if (!FindTriple(run, width, height, found, index))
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
    const Eigen::Matrix4f middle = RigidInverse(camera[kMiddle].depthToColor) * board[kMiddle];
    const Eigen::Matrix4f low =
        middle * Translation(0, kBoardSpacing, 0) * RigidInverse(board[kLow]) * camera[kLow].depthToColor;
    const Eigen::Matrix4f high =
        middle * Translation(0, -kBoardSpacing, 0) * RigidInverse(board[kHigh]) * camera[kHigh].depthToColor;

    store.ClearPairs();
    CalibrationPair toLow, toHigh;
    toLow.BaseDeviceSerial = toHigh.BaseDeviceSerial = run.Serial(kMiddle);
    toLow.TargetDeviceSerial = run.Serial(kLow);
    toHigh.TargetDeviceSerial = run.Serial(kHigh);
    toLow.Transform = ColumnMajor(low);
    toHigh.Transform = ColumnMajor(high);
    store.AddPair(toLow);
    store.AddPair(toHigh);
    FullBodyData body;
    body.LowCameraSerial = run.Serial(kLow);
    body.MiddleCameraSerial = run.Serial(kMiddle);
    body.HighCameraSerial = run.Serial(kHigh);
    store.SetFullBodyData(body);
    error = 0.0f;
    return true;
}
