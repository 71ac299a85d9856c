#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"

#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <string>

namespace {

// Opens the recording for playback; false (logged with `failure`) when it
// does not open.
bool OpenRecording(RecIntelFileDevice& device, const QString& path, const char* failure)
{
    const std::wstring wide = path.toStdWString();
    if (device.OpenFile(wide.c_str(), RecIntelFileDevice::PlaybackMode, false))
        return true;
    LogHub::LogCString(failure, false);
    return false;
}

// Every recording must hold frames to search for the board; without the
// solver no transform comes out of them either way.
bool Solve(RecIntelFileDevice* const* devices, int count, float& error)
{
    for (int i = 0; i < count; ++i) {
        if (devices[i]->GetFrameCount() < 1) {
            LogHub::LogCString("Calibration Failed. Invalid frames count", false);
            return false;
        }
    }
    error = -1.0f;
    LogHub::LogCString("Calibration Failed. No chessboard solver in this build", false);
    return false;
}

} // namespace

bool CalibrateTwoCameras(MultiFusionCalibration& store, const Preset* preset, const QString& basePath,
                         const QString& targetPath, int columns, int rows, float& error)
{
    (void)store;
    (void)preset;
    (void)columns;
    (void)rows;
    error = -1.0f;
    LogHub::LogCString("Calibrating", false);
    RecIntelFileDevice base, target;
    if (!OpenRecording(base, basePath, "Can't open file for base device") ||
        !OpenRecording(target, targetPath, "Can't open file for target device"))
        return false;
    RecIntelFileDevice* const devices[] = {&base, &target};
    return Solve(devices, 2, error);
}

bool CalibrateThreeCameras(MultiFusionCalibration& store, const Preset* preset, const QString& lowPath,
                           const QString& middlePath, const QString& highPath, int columns, int rows,
                           float& error)
{
    (void)store;
    (void)preset;
    (void)columns;
    (void)rows;
    error = -1.0f;
    LogHub::LogCString("Calibrating", false);
    RecIntelFileDevice low, middle, high;
    // The middle camera is the base the other two are calibrated against.
    if (!OpenRecording(middle, middlePath, "Can't open file for base device") ||
        !OpenRecording(low, lowPath, "Can't open file for target device") ||
        !OpenRecording(high, highPath, "Can't open file for target device"))
        return false;
    RecIntelFileDevice* const devices[] = {&low, &middle, &high};
    return Solve(devices, 3, error);
}
