/*
 * Holds one device's frames as two parallel lists, capture times and frame sets, and moves them
 * between live devices, other timelines, PNG files and binary streams. The adding methods push one
 * entry to each list, which keeps index i of both on the same frame. Of those methods, only
 * AddFrames, which AddFromDevice also ends in, raises mFramesCount. Read and Write handle a whole
 * timeline that carries its own count, while the smaller record methods rely on mFramesCount, so a
 * count must be in place before ReadTimes runs.
 */
#include "recorder/RecTimeline.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <string>

void RecTimeline::Clear()
{
    // Swapping with an empty temporary gives the memory back at once; clear() would keep the
    // capacity. mFramesCount is left as it was.
    std::vector<std::unique_ptr<RecFrameSet>>().swap(mFrameSets);
    std::vector<std::int32_t>().swap(mTimes);
}

void RecTimeline::ClearFrameSets()
{
    std::vector<std::unique_ptr<RecFrameSet>>().swap(mFrameSets);
}

void RecTimeline::AddEmptyFrameSet(std::int32_t time)
{
    mFrameSets.push_back(std::make_unique<RecFrameSet>());
    mTimes.push_back(time);
}

void RecTimeline::AddFromDevice(IRecDevice& device, std::int32_t time)
{
    device.RequestNextFrame();
    // Infrared wins when both streams run. Colour is the fallback, and is asked for even when its
    // stream is not started.
    const int colourType =
        device.IsStreamStarted(IRecDevice::InfraredStream) ? IRecDevice::InfraredStream : IRecDevice::ColorStream;
    RecFrame* pointCloud = device.IsStreamStarted(IRecDevice::PointCloudStream)
                               ? device.GetFrame(IRecDevice::PointCloudStream)
                               : nullptr;
    RecFrame* depth = device.GetFrame(IRecDevice::DepthStream);
    RecFrame* colour = device.GetFrame(colourType);
    AddFrames(colour, depth, pointCloud, time);
}

void RecTimeline::AddFrames(RecFrame* colour, RecFrame* depth, RecFrame* pointCloud, std::int32_t time)
{
    // Set, time and count grow before the frames are looked at, so a capture step that delivers
    // nothing still takes a slot and the lists stay aligned. Missing colour or depth is only
    // logged.
    mFrameSets.push_back(std::make_unique<RecFrameSet>());
    mTimes.push_back(time);
    ++mFramesCount;
    RecFrameSet& set = *mFrameSets.back();
    set.depth.AssignFromFrame(depth);
    set.color.AssignFromFrame(colour);
    set.pointCloud.AssignFromFrame(pointCloud);
    if (!set.color.HasData())
        LogHub::Log(QStringLiteral("Recording empty ColorFrame"), false);
    if (!set.depth.HasData())
        LogHub::Log(QStringLiteral("Recording empty DepthFrame"), false);
}

void RecTimeline::AddCopy(const RecFrameSet& frameSet, std::int32_t time)
{
    // The copy is finished before either list grows. mFramesCount does not change here.
    auto copy = std::make_unique<RecFrameSet>();
    frameSet.CopyTo(*copy);
    mFrameSets.push_back(std::move(copy));
    mTimes.push_back(time);
}

void RecTimeline::UpdateLastColorFromDevice(IRecDevice& device)
{
    if (mFrameSets.empty())
        return;
    RecFrameSet& last = *mFrameSets.back();
    // The depth frame goes in first; an infrared or colour frame with bytes
    // then replaces it, so a device streaming neither leaves depth there.
    last.color.AssignFromFrame(device.GetFrame(IRecDevice::DepthStream));
    if (device.IsStreamStarted(IRecDevice::InfraredStream))
        last.color.AssignFromFrame(device.GetFrame(IRecDevice::InfraredStream));
    else if (device.IsStreamStarted(IRecDevice::ColorStream))
        last.color.AssignFromFrame(device.GetFrame(IRecDevice::ColorStream));
}

void RecTimeline::UpdateLastDepthFromDevice(IRecDevice& device)
{
    // With the depth stream stopped, the last frame keeps the depth it already has.
    if (mFrameSets.empty() || !device.IsStreamStarted(IRecDevice::DepthStream))
        return;
    mFrameSets.back()->depth.AssignFromFrame(device.GetFrame(IRecDevice::DepthStream));
}

bool RecTimeline::ClearLastFrameParts(int kind)
{
    if (mFrameSets.empty())
        return true;
    RecFrameSet& last = *mFrameSets.back();
    // Any other kind clears nothing, and the point cloud part stays in every case.
    if (kind == 0 || kind == 1)
        last.color.ClearData();
    if (kind == 0 || kind == 2)
        last.depth.ClearData();
    return true;
}

bool RecTimeline::IsLastFrameComplete(int kind) const
{
    // An empty timeline is incomplete for every kind, even the unknown ones that the default case
    // below accepts.
    if (mFrameSets.empty())
        return false;
    const RecFrameSet& last = *mFrameSets.back();
    switch (kind) {
    case 0:
        return last.color.HasData() && last.depth.HasData();
    case 1:
        return last.color.HasData();
    case 2:
        return last.depth.HasData();
    default:
        return true;
    }
}

std::int64_t RecTimeline::GetTotalBytes() const
{
    std::int64_t total = 0;
    for (const auto& set : mFrameSets)
        total += set->TotalBytes();
    return total;
}

void RecTimeline::ExportToPng(const char* name) const
{
    const std::string base = name ? name : "";
    // The number in the name is the frame set's index, so a set without colour or depth leaves a
    // gap in that series. With base "a", set 2 gives a_c_2.png and a_d_2.png.
    for (int j = 0; j < FrameSetCount(); ++j) {
        const RecFrameSet& set = *mFrameSets[static_cast<std::size_t>(j)];
        if (set.color.HasData())
            set.color.SavePng(QString::asprintf("%s_c_%d.png", base.c_str(), j).left(4091).toUtf8().constData());
        if (set.depth.HasData())
            set.depth.SavePng(QString::asprintf("%s_d_%d.png", base.c_str(), j).left(4091).toUtf8().constData());
    }
}

namespace {

// Whether the stream can still hold count records (a stream that cannot
// tell is trusted, as the binary streams do).
bool CountFits(const BiStream& stream, std::int64_t count, std::int64_t bytesEach)
{
    const std::int64_t remaining = stream.RemainingBytes64();
    // The product is taken in 64 bits, so a 32-bit count from a file cannot overflow it. 100 times
    // of 4 bytes pass with 400 bytes left and fail with 399.
    return count >= 0 && (remaining < 0 || count * bytesEach <= remaining);
}

} // namespace

bool RecTimeline::Read(BiStream& stream)
{
    // Layout is the count, then all times, then all frame sets. Entries are appended to what the
    // timeline already holds, and those read before a failure stay.
    std::int32_t n = 0;
    if (!stream.ReadInt32(n) || !CountFits(stream, n, 4))
        return false;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t time = 0;
        if (!stream.ReadInt32(time))
            return false;
        mTimes.push_back(time);
    }
    for (std::int32_t i = 0; i < n; ++i)
        if (!ReadFrameSet(stream))
            return false;
    return true;
}

bool RecTimeline::Write(BiStream& stream) const
{
    const std::int32_t n = FrameSetCount();
    // Every frame set needs a time. Surplus times are not written, so reading the record back
    // yields equally many of both.
    if (!stream.WriteInt32(n) || static_cast<std::int32_t>(mTimes.size()) < n)
        return false;
    for (std::int32_t i = 0; i < n; ++i)
        if (!stream.WriteInt32(mTimes[static_cast<std::size_t>(i)]))
            return false;
    return WriteFrameSets(stream);
}

bool RecTimeline::ReadFramesCount(BiStream& stream)
{
    return stream.ReadInt32(mFramesCount);
}

bool RecTimeline::WriteFramesCount(BiStream& stream) const
{
    return stream.WriteInt32(mFramesCount);
}

bool RecTimeline::ReadTimes(BiStream& stream)
{
    // The number of times comes from mFramesCount, not from the stream, and the times are added
    // behind those already present.
    if (!CountFits(stream, mFramesCount, 4))
        return false;
    for (std::int32_t i = 0; i < mFramesCount; ++i) {
        std::int32_t time = 0;
        if (!stream.ReadInt32(time))
            return false;
        mTimes.push_back(time);
    }
    return true;
}

bool RecTimeline::WriteTimes(BiStream& stream) const
{
    if (mFramesCount > static_cast<std::int32_t>(mTimes.size()))
        return false;
    // The range includes its last index, hence the - 1. With no frames it becomes 0 .. -1, which
    // writes nothing and succeeds.
    return WriteTimesRange(stream, 0, mFramesCount - 1);
}

bool RecTimeline::WriteTimesRange(BiStream& stream, int first, int last) const
{
    if (first < 0 || last >= static_cast<int>(mTimes.size()))
        return false;
    for (int i = first; i <= last; ++i)
        if (!stream.WriteInt32(mTimes[static_cast<std::size_t>(i)]))
            return false;
    return true;
}

bool RecTimeline::ReadFrameSet(BiStream& stream)
{
    // Reading into a separate set keeps a half-read one out of the timeline. The matching time is
    // not added here.
    auto set = std::make_unique<RecFrameSet>();
    if (!set->Read(stream))
        return false;
    mFrameSets.push_back(std::move(set));
    return true;
}

bool RecTimeline::WriteFrameSet(BiStream& stream, int index) const
{
    if (index < 0 || index >= FrameSetCount())
        return false;
    return mFrameSets[static_cast<std::size_t>(index)]->Write(stream);
}

bool RecTimeline::WriteFrameSets(BiStream& stream) const
{
    // No count goes out ahead of the sets, so a reader must know their number from elsewhere;
    // Write stores it first.
    for (const auto& set : mFrameSets)
        if (!set->Write(stream))
            return false;
    return true;
}
