#pragma once

#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/Threads/CriticalLock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Where the inner corners of a chessboard lie, in the camera space of one
// depth device, as the device sees the board right now. A station asked
// for a device's corners makes one collector per request: for its own
// device the collector takes one colour and one depth frame from the
// streams, finds the board with OpenCV and places each corner through the
// device's coordinate mapper (depth corrected by its depth-distortion map
// when one is loaded); for another station's device it asks that station
// over the multi-device connection and waits for the answer.
//
// Points are x, y, z floats; the output list is appended to.
class CornersCollector
{
public:
    using Point = std::array<float, 3>;
    static constexpr int kTimeLimitMs = 60000;
    static constexpr int kPollMs = 33;
    // Frames each stream lets pass before one is copied: the first ones
    // after a stream (re)starts are unsettled.
    static constexpr int kSkipFrames = 5;

    CornersCollector();
    ~CornersCollector();
    CornersCollector(const CornersCollector&) = delete;
    CornersCollector& operator=(const CornersCollector&) = delete;

    // The entry point of a station's request: local or remote collection.
    bool CollectCorners(const char* serial, int columns, int rows, std::vector<Point>& out);
    // From a device of this station: camera-space points divided by 10.
    bool CollectLocalCorners(const char* serial, int columns, int rows, std::vector<Point>& out);
    // From this station's device, unprojected with the device's stored
    // depth intrinsics, in the depth frame's raw units.
    bool CollectCornersWithDeviceIntrinsics(const char* serial, int columns, int rows, std::vector<Point>& out);
    // Corners another station sent. Only the serial being waited for is
    // taken, and only up to the board's size; the wait ends either way.
    void AddRemoteCorners(const char* serial, int count, const Point* points);

    // How long a collection waits (kTimeLimitMs unless a caller needs less).
    void SetTimeLimitMs(int milliseconds) { m_timeLimitMs = milliseconds; }
    // The corners stored for a serial so far.
    std::vector<Point> StoredCorners(const std::string& serial);

    class FrameListener : public RecFrame::INewDataListener
    {
    public:
        FrameListener(CornersCollector* owner, bool isDepth)
            : m_owner(owner)
            , m_isDepth(isDepth)
        {
        }
        void OnNewData(RecFrame* frame) override;

    private:
        CornersCollector* m_owner;
        bool m_isDepth;
        int m_skipFrames = kSkipFrames;
    };

private:
    struct Frames;
    bool TakeFrames(RecFrame& colour, RecFrame& depth);
    bool WaitFor(const std::atomic<bool>& a, const std::atomic<bool>& b) const;

    std::map<std::string, std::vector<Point>> m_cornersBySerial;
    CriticalLock m_lock;
    std::atomic<bool> m_received{true};
    std::atomic<bool> m_colorFrameReceived{false};
    std::atomic<bool> m_depthFrameReceived{false};
    std::vector<std::uint8_t> m_colorFrame;
    std::vector<std::uint8_t> m_depthFrame;
    // The remote request being waited for: its serial and the board's size.
    std::string m_waitingSerial;
    int m_waitingCount = 0;
    int m_timeLimitMs = kTimeLimitMs;
};
