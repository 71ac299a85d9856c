#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class RecIntelFileDevice;

// The recordings of one calibration run, played back side by side and
// positioned only by seeking. Each starts one second (10,000,000 stamp
// units) into its recording, where the sensors have settled.
class RecordingPlayback
{
public:
    RecordingPlayback();
    ~RecordingPlayback();
    RecordingPlayback(const RecordingPlayback&) = delete;
    RecordingPlayback& operator=(const RecordingPlayback&) = delete;

    // Opens the recordings in order; logs why and answers false when one
    // does not open or the frame counts leave nothing to search.
    bool Open(const std::vector<QString>& paths);

    int Count() const { return int(m_devices.size()); }
    RecIntelFileDevice& Device(int index) const { return *m_devices[size_t(index)]; }
    int Start(int index) const { return m_starts[size_t(index)]; }
    std::string Serial(int index) const;
    // The smallest frame count of the recordings.
    int FrameCount() const { return m_frameCount; }

    void Next(int index);
    // Back to the device's start index.
    void Rewind(int index);

    // The searches pair every frame of one recording with every frame of
    // another, so they come back to the same frame many times: the board is
    // looked for once per device and frame, and the answer (corners found
    // or not) kept for the rest of the run. Same results as
    // FindSensorCorners and FindSensorCorners3D on the device's current
    // frame; a run keeps one board size.
    bool FindCorners(int index, int width, int height, std::vector<std::array<float, 2>>& corners);
    bool FindCorners3D(int index, int width, int height, std::vector<std::array<float, 3>>& points);

private:
    template <typename Point>
    struct Detection
    {
        bool found = false;
        std::vector<Point> points;
    };
    using Key = std::pair<int, int>; // device, frame index
    // The answer of find on the device's current frame, looked up first.
    template <typename Point, typename Find>
    bool Remembered(std::map<Key, Detection<Point>>& known, int index, std::vector<Point>& points, Find find);

    std::vector<std::unique_ptr<RecIntelFileDevice>> m_devices;
    std::vector<int> m_starts;
    int m_frameCount = 0;
    std::map<Key, Detection<std::array<float, 2>>> m_corners;
    std::map<Key, Detection<std::array<float, 3>>> m_corners3D;
};

// The board's size is one a chessboard can have (2 to 64 inner corners each
// way); anything else is refused before a frame is read.
bool IsPlausibleBoard(int width, int height);

// Whether a search was asked to stop; logs it the first time it is seen.
bool SearchStopped(const std::atomic<bool>* stop);
