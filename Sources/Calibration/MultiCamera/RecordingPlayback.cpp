/*
 * Opens the recordings of a run, puts each on its start frame and moves them on request, while
 * remembering what the corner finders answered for each frame. Open has to succeed before the
 * other members are used, since it fills the devices, their start indices and the shared frame
 * count. FindCorners and FindCorners3D go through one lookup with separate stores, so the nested
 * searches pay for a detection once per device and frame.
 */
#include "Sources/Calibration/MultiCamera/RecordingPlayback.h"

#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <algorithm>

namespace {

constexpr int64_t kSettleStamps = 10000000;

} // namespace

RecordingPlayback::RecordingPlayback() = default;
RecordingPlayback::~RecordingPlayback() = default;

bool RecordingPlayback::Open(const std::vector<QString>& paths)
{
    for (size_t i = 0; i < paths.size(); ++i) {
        auto device = std::make_unique<RecIntelFileDevice>();
        const std::wstring wide = paths[i].toStdWString();
        if (!device->OpenFile(wide.c_str(), RecIntelFileDevice::PlaybackMode, false)) {
            LogHub::LogCString(i == 0 ? "Can't open file for base device" : "Can't open file for target device",
                               false);
            // Devices opened before the failing one are dropped too, so a failed Open leaves none
            // behind.
            m_devices.clear();
            return false;
        }
        m_devices.push_back(std::move(device));
    }
    // The searches count frames themselves and rely on a device moving only when told to, hence no
    // real-time playback and a pause before positioning.
    for (const auto& device : m_devices) {
        device->SetRealtime(false);
        device->SetPause(true);
    }
    for (const auto& device : m_devices) {
        // The stamp is the current frame's: a freshly opened recording has
        // read none yet.
        if (device->GetFrameIndex() < 0)
            device->ReadFrame();
        const int64_t stamp = device->GetFrameTimeStamp() + kSettleStamps;
        device->SeekToTimeStamp(stamp);
        device->SeekToTimeStamp(stamp);
        // A seek by stamp only positions the playback; the frame there is
        // read so that the finders see it and its index is the start.
        device->ReadFrame();
        m_starts.push_back(device->GetFrameIndex());
    }
    // The searches use one limit for every recording: counts of 300 and 240 give 240, so index 239
    // is the last one visited in either.
    m_frameCount = m_devices.empty() ? 0 : m_devices.front()->GetFrameCount();
    for (const auto& device : m_devices)
        m_frameCount = std::min(m_frameCount, device->GetFrameCount());
    if (m_frameCount <= 0) {
        LogHub::LogCString("Invalid frames count", false);
        m_devices.clear();
        return false;
    }
    // The start is held against the shared count, not the recording's own: a start of 30 with a
    // shared count of 25 leaves no frame to search.
    for (int start : m_starts) {
        if (start < 0 || start >= m_frameCount) {
            m_devices.clear();
            LogHub::LogCString("Calibration Failed. Invalid frames count", false);
            return false;
        }
    }
    return true;
}

std::string RecordingPlayback::Serial(int index) const
{
    const RecDeviceInfo* info = Device(index).GetDeviceInfo();
    return info ? info->Identifier() : std::string();
}

void RecordingPlayback::Next(int index) { Device(index).StepForward(); }

template <typename Point, typename Find>
bool RecordingPlayback::Remembered(std::map<Key, Detection<Point>>& known, int index, std::vector<Point>& points,
                                   Find find)
{
    // The board size is not part of the key, so asking for a second size on a known frame would
    // return the first size's answer.
    const Key key(index, Device(index).GetFrameIndex());
    auto at = known.find(key);
    if (at == known.end()) {
        Detection<Point> detection;
        // A failed search is stored as well, so a frame without a board is not searched again.
        // With 100 base frames showing the board and 100 target frames, 10,000 requests cost 100
        // target detections.
        detection.found = find(Device(index), detection.points);
        at = known.emplace(key, std::move(detection)).first;
    }
    points = at->second.points;
    return at->second.found;
}

bool RecordingPlayback::FindCorners(int index, int width, int height, std::vector<std::array<float, 2>>& corners)
{
    return Remembered(m_corners, index, corners,
                      [&](RecIntelFileDevice& device, std::vector<std::array<float, 2>>& found) {
                          return FindSensorCorners(width, height, device, found);
                      });
}

bool RecordingPlayback::FindCorners3D(int index, int width, int height, std::vector<std::array<float, 3>>& points)
{
    return Remembered(m_corners3D, index, points,
                      [&](RecIntelFileDevice& device, std::vector<std::array<float, 3>>& found) {
                          return FindSensorCorners3D(width, height, device, found);
                      });
}

void RecordingPlayback::Rewind(int index)
{
    Device(index).SeekToFrame(Start(index));
    Device(index).SeekToFrame(Start(index));
}

// Callers multiply the sizes as size_t; the lower bound keeps negative values out of that cast and
// the upper one caps the product at 4096.
bool IsPlausibleBoard(int width, int height) { return width >= 2 && width <= 64 && height >= 2 && height <= 64; }

bool SearchStopped(const std::atomic<bool>* stop)
{
    // A null stop means the search cannot be interrupted.
    if (!stop || !stop->load())
        return false;
    LogHub::LogCString("Calibration stopped", false);
    return true;
}
