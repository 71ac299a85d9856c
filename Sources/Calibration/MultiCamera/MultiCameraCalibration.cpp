#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"

#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A recording and the line logged when it does not open.
using Recording = std::pair<QString, const char*>;

// Opens every recording for playback, in order, and checks it holds frames
// to search for the board. Without the chessboard solver no transform comes
// out of them: the answer is false either way, the error -1.
bool CalibrateRecordings(const std::vector<Recording>& recordings, float& error)
{
    error = -1.0f;
    LogHub::LogCString("Calibrating", false);
    std::vector<std::unique_ptr<RecIntelFileDevice>> devices;
    for (const Recording& recording : recordings) {
        auto device = std::make_unique<RecIntelFileDevice>();
        const std::wstring wide = recording.first.toStdWString();
        if (!device->OpenFile(wide.c_str(), RecIntelFileDevice::PlaybackMode, false)) {
            LogHub::LogCString(recording.second, false);
            return false;
        }
        devices.push_back(std::move(device));
    }
    for (const auto& device : devices) {
        if (device->GetFrameCount() < 1) {
            LogHub::LogCString("Calibration Failed. Invalid frames count", false);
            return false;
        }
    }
    LogHub::LogCString("Calibration Failed. No chessboard solver in this build", false);
    return false;
}

} // namespace

bool CalibrateTwoCameras(MultiFusionCalibration&, const Preset*, const QString& basePath, const QString& targetPath,
                         int, int, float& error)
{
    return CalibrateRecordings({{basePath, "Can't open file for base device"},
                                {targetPath, "Can't open file for target device"}},
                               error);
}

bool CalibrateThreeCameras(MultiFusionCalibration&, const Preset*, const QString& lowPath, const QString& middlePath,
                           const QString& highPath, int, int, float& error)
{
    // The middle camera is the base the other two are calibrated against.
    return CalibrateRecordings({{middlePath, "Can't open file for base device"},
                                {lowPath, "Can't open file for target device"},
                                {highPath, "Can't open file for target device"}},
                               error);
}
