/*
 * Manages a recording made by several devices at once, with one timeline for each. SetDevices lays
 * out the timelines and device infos in the same order; after that, TimelineOf turns a device into
 * its timeline by matching infos, and the capture and update calls pass the work on to it. The
 * remaining queries combine results over the timelines, as a maximum, a minimum, a sum or the
 * first match. Times are loaded from a stream timeline by timeline, which needs each mFramesCount
 * to be set beforehand.
 */
#include "recorder/RecVideo.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <algorithm>
#include <limits>

void RecVideo::SetDevices(const std::vector<IRecDevice*>& devices)
{
    Clear();
    mTimeLines.resize(devices.size());
    for (IRecDevice* device : devices) {
        // A null device or one without info still gets a default entry, so that info i keeps
        // describing timeline i.
        const RecDeviceInfo* info = device ? device->GetDeviceInfo() : nullptr;
        mDeviceInfos.push_back(info ? *info : RecDeviceInfo());
    }
}

void RecVideo::Clear()
{
    // Only timelines, device infos and segmentation bytes go. The file path, stored positions,
    // record sizes and composition stay.
    std::vector<RecTimeline>().swap(mTimeLines);
    std::vector<RecDeviceInfo>().swap(mDeviceInfos);
    if (mSegmentationData)
        mSegmentationData->clear();
}

int RecVideo::FindDeviceIndex(const std::string& identifier) const
{
    for (std::size_t i = 0; i < mDeviceInfos.size(); ++i)
        if (mDeviceInfos[i].Identifier() == identifier)
            return static_cast<int>(i);
    return -1;
}

int RecVideo::FindDeviceInfoIndex(const RecDeviceInfo& info) const
{
    for (std::size_t i = 0; i < mDeviceInfos.size(); ++i)
        if (IsSameDevice(mDeviceInfos[i], info))
            return static_cast<int>(i);
    return -1;
}

RecFrameSet* RecVideo::GetFrameSet(int timeline, int frame) const
{
    // Both indices are checked here because the timeline's own GetFrameSet does not check. The
    // timeline keeps ownership, so the pointer is good only until that frame set is removed.
    if (timeline < 0 || timeline >= static_cast<int>(mTimeLines.size()))
        return nullptr;
    const RecTimeline& t = mTimeLines[static_cast<std::size_t>(timeline)];
    if (frame < 0 || frame >= t.FrameSetCount())
        return nullptr;
    return t.GetFrameSet(frame);
}

void RecVideo::ClearDeviceTimeline(const RecDeviceInfo& info)
{
    // Goes on after a match, so every timeline with this identifier is emptied. Its times and
    // frame count stay.
    for (std::size_t i = 0; i < mDeviceInfos.size() && i < mTimeLines.size(); ++i)
        if (mDeviceInfos[i].Identifier() == info.Identifier())
            mTimeLines[i].ClearFrameSets();
}

void RecVideo::ClearAllTimelines()
{
    for (RecTimeline& timeline : mTimeLines)
        timeline.ClearFrameSets();
}

bool RecVideo::RemoveLastFrame()
{
    for (RecTimeline& timeline : mTimeLines) {
        // A timeline holding no frame sets is skipped whole, so times loaded without their frames
        // are kept.
        if (timeline.mFrameSets.empty())
            continue;
        timeline.mFrameSets.pop_back();
        if (!timeline.mTimes.empty())
            timeline.mTimes.pop_back();
    }
    return true;
}

namespace {

// The device's timeline, or null when the video does not hold the device.
RecTimeline* TimelineOf(RecVideo& video, IRecDevice& device)
{
    const RecDeviceInfo* info = device.GetDeviceInfo();
    if (!info)
        return nullptr;
    const int index = video.FindDeviceInfoIndex(*info);
    // The index was found in mDeviceInfos, so it has to be checked against the number of timelines
    // separately.
    if (index < 0 || index >= video.GetTimelineCount())
        return nullptr;
    return &video.GetTimeline(index);
}

} // namespace

bool RecVideo::AddEmptyFrame(IRecDevice& device, std::int32_t time)
{
    RecTimeline* timeline = TimelineOf(*this, device);
    if (!timeline)
        return false;
    timeline->AddEmptyFrameSet(time);
    return true;
}

bool RecVideo::AddFrameFromDevice(IRecDevice& device, std::int32_t time)
{
    RecTimeline* timeline = TimelineOf(*this, device);
    if (!timeline)
        return false;
    timeline->AddFromDevice(device, time);
    return true;
}

bool RecVideo::UpdateLastColorFromDevice(IRecDevice& device)
{
    RecTimeline* timeline = TimelineOf(*this, device);
    // The timeline's method returns nothing and ignores an empty timeline, so that case is
    // reported from here.
    if (!timeline || timeline->mFrameSets.empty())
        return false;
    timeline->UpdateLastColorFromDevice(device);
    return true;
}

bool RecVideo::UpdateLastDepthFromDevice(IRecDevice& device)
{
    RecTimeline* timeline = TimelineOf(*this, device);
    // True means that a last frame exists, not that its depth changed: with the depth stream
    // stopped the timeline keeps the old depth.
    if (!timeline || timeline->mFrameSets.empty())
        return false;
    timeline->UpdateLastDepthFromDevice(device);
    return true;
}

bool RecVideo::ClearLastFrameParts(int kind)
{
    for (RecTimeline& timeline : mTimeLines)
        timeline.ClearLastFrameParts(kind);
    return true;
}

bool RecVideo::IsLastFrameComplete(int kind) const
{
    // One incomplete timeline decides the result. A video without timelines counts as complete.
    for (const RecTimeline& timeline : mTimeLines)
        if (!timeline.IsLastFrameComplete(kind))
            return false;
    return true;
}

RecFrameSet* RecVideo::GetFirstDepthFrameSet() const
{
    // Looks at frame 0 of each timeline only; depth that first appears in a later frame is not
    // found.
    for (const RecTimeline& timeline : mTimeLines)
        if (!timeline.mFrameSets.empty() && timeline.GetFrameSet(0)->depth.HasData())
            return timeline.GetFrameSet(0);
    return nullptr;
}

int RecVideo::GetMaxFrameSetCount() const
{
    int most = 0;
    for (const RecTimeline& timeline : mTimeLines)
        most = std::max(most, timeline.FrameSetCount());
    return most;
}

int RecVideo::GetMaxFramesCount() const
{
    int most = 0;
    for (const RecTimeline& timeline : mTimeLines)
        most = std::max(most, static_cast<int>(timeline.mFramesCount));
    return most;
}

int RecVideo::GetDeviceFramesCount(IRecDevice& device) const
{
    // The cast only lets this const method share TimelineOf; nothing is changed through the
    // pointer.
    const RecTimeline* timeline = TimelineOf(const_cast<RecVideo&>(*this), device);
    return timeline ? timeline->mFramesCount : 0;
}

namespace {

// With recorded set, the count is mFramesCount, otherwise the frame sets in memory. By time the
// longest timeline decides, by count the shortest.
int FrameLimit(const std::vector<RecTimeline>& timelines, bool byTime, bool recorded)
{
    if (byTime) {
        int most = 0;
        for (const RecTimeline& t : timelines) {
            const int frames = recorded ? t.mFramesCount : t.FrameSetCount();
            // Here frames - 1 would fall outside the times, so the timeline is passed over.
            if (frames <= 0 || frames > static_cast<int>(t.mTimes.size()))
                continue;
            // A last frame at 1000 ms gives slot 1000 / 33 = 30.
            most = std::max(most, t.mTimes[static_cast<std::size_t>(frames - 1)] / 33);
        }
        return most;
    }
    // Without timelines this largest value is what the caller gets, whereas the branch by time
    // gives 0.
    int fewest = std::numeric_limits<std::int32_t>::max();
    for (const RecTimeline& t : timelines)
        fewest = std::min(fewest, recorded ? static_cast<int>(t.mFramesCount) : t.FrameSetCount());
    return fewest;
}

} // namespace

int RecVideo::GetFrameLimit(bool byTime) const
{
    return FrameLimit(mTimeLines, byTime, false);
}

int RecVideo::GetRecordedFrameLimit(bool byTime) const
{
    return FrameLimit(mTimeLines, byTime, true);
}

int RecVideo::FindFrameAtTime(std::int32_t time, int timeline, int start) const
{
    if (timeline < 0 || timeline >= static_cast<int>(mTimeLines.size()))
        return 0;
    const std::vector<std::int32_t>& times = mTimeLines[static_cast<std::size_t>(timeline)].mTimes;
    const int n = static_cast<int>(times.size());
    if (n == 0)
        return -1;
    // The search only moves forward from start, so times must ascend, and a start beyond the
    // wanted frame gives -1. Clamping keeps the first access inside the list.
    int candidate = std::min(std::max(start, 0), n - 1);
    while (candidate + 1 < n && times[static_cast<std::size_t>(candidate + 1)] <= time)
        ++candidate;
    const std::int64_t t = times[static_cast<std::size_t>(candidate)];
    // The frame must be less than 33 ms old. With times 0, 40 and 80, time 70 stops at index 1 and
    // accepts it, since 37 < 40; time 75 gives -1, since 42 is not below 40. Widening to 64 bits
    // keeps the subtraction from overflowing.
    return static_cast<std::int64_t>(time) - 33 < t && t <= time ? candidate : -1;
}

std::int64_t RecVideo::GetTotalBytes() const
{
    std::int64_t total = 0;
    for (const RecTimeline& timeline : mTimeLines)
        total += timeline.GetTotalBytes();
    return total;
}

void RecVideo::SetFilePath(const char* text)
{
    mFilePath = text ? text : "";
}

bool RecVideo::SetSourceFile(const char* path)
{
    // Nothing is opened or read here; the path is only logged and remembered.
    LogHub::Log(QString::asprintf("Recorder: Load from file %s", path ? path : ""), false);
    SetFilePath(path);
    return true;
}

void RecVideo::SetFramesCount(std::int32_t n)
{
    // ReadTimes takes its number of entries from this field.
    for (RecTimeline& timeline : mTimeLines)
        timeline.mFramesCount = n;
}

void RecVideo::ExportToPng(const char* prefix) const
{
    const char* base = prefix ? prefix : "";
    LogHub::Log(QString::asprintf("Export to png %s", base), false);
    for (std::size_t i = 0; i < mTimeLines.size(); ++i) {
        // The timeline appends its own part to this name: prefix "rec" leads to files such as
        // rec_s1_c_0.png.
        const QByteArray name = QString::asprintf("%s_s%d", base, static_cast<int>(i)).left(4091).toUtf8();
        LogHub::Log(QString::asprintf("Export timeline %s", name.constData()), false);
        mTimeLines[i].ExportToPng(name.constData());
    }
}

bool RecVideo::CopyFramesTo(int first, int count, RecVideo& target) const
{
    // Copying onto itself is refused because clearing the target would destroy the source.
    if (first < 0 || count < 0 || &target == this)
        return false;
    const std::int64_t end = static_cast<std::int64_t>(first) + count;
    if (end >= GetMaxFrameSetCount())
        return false;
    // From here on the target's former content is gone, even if no timeline qualifies and the
    // result is false.
    target.Clear();
    target.mDeviceInfos = mDeviceInfos;
    auto qualifies = [first](const RecTimeline& t) {
        return first < t.FrameSetCount() && t.GetFrameSet(first)->depth.HasData();
    };
    const auto k = std::count_if(mTimeLines.begin(), mTimeLines.end(), qualifies);
    if (k == 0)
        return false;
    // Sized once before the loop; timelines without depth at first are left out and the others
    // packed together.
    target.mTimeLines.resize(static_cast<std::size_t>(k));
    std::size_t next = 0;
    for (const RecTimeline& t : mTimeLines) {
        if (!qualifies(t))
            continue;
        RecTimeline& out = target.mTimeLines[next++];
        // A shorter timeline gives what it has of the range.
        for (int j = first; j < end && j < t.FrameSetCount(); ++j)
            out.AddCopy(*t.GetFrameSet(j), 0);
    }
    return true;
}

bool RecVideo::ReadAllTimes(BiStream* stream)
{
    if (!stream)
        return false;
    // The times lie one timeline after another, so the order of mTimeLines must match the order
    // they were written in.
    for (RecTimeline& timeline : mTimeLines)
        if (!timeline.ReadTimes(*stream))
            return false;
    return true;
}

bool RecVideo::ReadTimesFromEnd(BiStream* stream, int frames)
{
    if (!stream)
        return false;
    // Counted in 4-byte words: 100 frames and 2 timelines give (100 * 3 + 2) * 4 = 1208 bytes
    // before the end. The frames argument only sets this position; how many times are read depends
    // on each mFramesCount.
    const std::int64_t back = (static_cast<std::int64_t>(frames) * (GetTimelineCount() + 1) + 2) * 4;
    if (!stream->SeekFromEnd64(-back))
        return false;
    return ReadAllTimes(stream);
}

void RecVideo::StoreDataStart(BiStream& stream)
{
    // Records wherever the stream stands now, so the call must come exactly when it has reached
    // the data.
    mDataStart = stream.Tell32();
}

void RecVideo::StoreIndexPosition(BiStream& stream)
{
    mIndexPosition = stream.Tell64();
}
