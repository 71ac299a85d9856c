/*
 * Builds small depth-only videos for the filter tests, reads their samples back as numbers and
 * records the progress reports that filters send. A test makes a video with DepthVideo, runs a
 * filter on it and compares what Samples returns. ProgressReports gathers for the whole process,
 * so a test clears it before the run it wants to look at.
 */
#pragma once

#include "recorder/RecVideo.h"
#include "tests/recorder/RecorderTestSupport.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace filtertest {

// A video of one timeline per entry, each frame a w x h depth part with the
// given samples.
inline RecVideo DepthVideo(const std::vector<std::vector<std::vector<std::uint16_t>>>& timelines, int w, int h)
{
    RecVideo video;
    for (std::size_t t = 0; t < timelines.size(); ++t) {
        const std::string id = "D" + std::to_string(t);
        // Device and timeline are appended together, so index t means the same in both lists.
        video.mDeviceInfos.emplace_back(id, RecDeviceInfo::DeviceType::Sensor);
        video.mTimeLines.emplace_back();
        for (const auto& samples : timelines[t]) {
            video.mTimeLines.back().AddEmptyFrameSet(0);
            video.mTimeLines.back().mFrameSets.back()->depth = recordertest::DepthPart(id, w, h, samples);
        }
    }
    return video;
}

inline std::vector<std::uint16_t> Samples(const RecFrameData& part)
{
    // Each sample takes two bytes.
    std::vector<std::uint16_t> out(part.bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = recordertest::SampleAt(part, static_cast<int>(i));
    return out;
}

inline std::vector<std::uint16_t> Samples(const RecVideo& video, int timeline, int frame)
{
    return Samples(video.GetFrameSet(timeline, frame)->depth);
}

// Every progress report of the process from its first use on (the hub
// cannot drop listeners).
class ProgressReports
{
public:
    struct Report
    {
        float fraction;
        std::string label;
    };
    static ProgressReports& Instance()
    {
        // Registers the listener once, on first use, and never deletes the object, because Listen
        // may be called until the process ends.
        static ProgressReports* reports = [] {
            auto* made = new ProgressReports;
            LogHub::AddProgressListener(&ProgressReports::Listen);
            return made;
        }();
        return *reports;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.clear();
    }
    std::vector<Report> Taken() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Returns a copy made under the lock, so later reports cannot change what the test is
        // reading.
        return m_reports;
    }

private:
    static void Listen(float fraction, const char* text)
    {
        // A null text is stored as an empty label, since a std::string must not be built from a
        // null pointer.
        Instance().Add(fraction, text ? text : "");
    }
    void Add(float fraction, const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back({fraction, text});
    }
    mutable std::mutex m_mutex;
    std::vector<Report> m_reports;
};

} // namespace filtertest
