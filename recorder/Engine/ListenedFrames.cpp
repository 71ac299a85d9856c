/*
 * Copies a device's current frames into its timeline in a video, from within a frame listener.
 * Each operation finds the timeline through the device's info and then fills the parts of a frame
 * set with AssignPart, which treats the listened frame differently from the others. AddFrame
 * appends a new set, while the two update functions change the last one and so need a set to be
 * there already.
 */
#include "recorder/Engine/ListenedFrames.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecFrame.h"
#include "recorder/RecTimeline.h"
#include "recorder/RecVideo.h"

namespace listenedframes {
namespace {

void AssignPart(RecFrameData& part, RecFrame* source, RecFrame* listened)
{
    // Without a source frame the part keeps what it had.
    if (!source)
        return;
    if (source != listened) {
        part.AssignFromFrame(source);
        return;
    }
    const std::vector<std::uint8_t>& bytes = source->Data();
    // An empty listened frame leaves the part as it is, which lets UpdateLastColor keep the depth
    // picture until a better one has bytes.
    if (!bytes.empty())
        part.Assign(bytes.data(), static_cast<int>(bytes.size()), source->Info());
}

RecTimeline* TimelineOf(RecVideo& video, IRecDevice& device)
{
    const RecDeviceInfo* info = device.GetDeviceInfo();
    const int index = info ? video.FindDeviceInfoIndex(*info) : -1;
    // The device may be unknown to the video, or known without a timeline yet; both give null, and
    // the callers then return false.
    if (index < 0 || index >= video.GetTimelineCount())
        return nullptr;
    return &video.GetTimeline(index);
}

} // namespace

bool AddFrame(RecVideo& video, IRecDevice& device, RecFrame* listened, std::int32_t time)
{
    RecTimeline* timeline = TimelineOf(video, device);
    if (!timeline)
        return false;
    device.RequestNextFrame();
    // Infrared takes the colour part's place whenever its stream runs, even if colour runs too.
    const int colourType =
        device.IsStreamStarted(IRecDevice::InfraredStream) ? IRecDevice::InfraredStream : IRecDevice::ColorStream;
    // Asked for only while its stream is started; otherwise null, which AssignPart skips.
    RecFrame* pointCloud = device.IsStreamStarted(IRecDevice::PointCloudStream)
                               ? device.GetFrame(IRecDevice::PointCloudStream)
                               : nullptr;
    RecFrameSet set;
    AssignPart(set.depth, device.GetFrame(IRecDevice::DepthStream), listened);
    AssignPart(set.color, device.GetFrame(colourType), listened);
    AssignPart(set.pointCloud, pointCloud, listened);
    timeline->AddCopy(set, time);
    ++timeline->mFramesCount;
    return true;
}

bool UpdateLastColor(RecVideo& video, IRecDevice& device, RecFrame* listened)
{
    RecTimeline* timeline = TimelineOf(video, device);
    if (!timeline || timeline->FrameSetCount() == 0)
        return false;
    RecFrameSet& last = *timeline->GetFrameSet(timeline->FrameSetCount() - 1);
    // Depth first; an infrared or colour frame with bytes then replaces it.
    AssignPart(last.color, device.GetFrame(IRecDevice::DepthStream), listened);
    if (device.IsStreamStarted(IRecDevice::InfraredStream))
        AssignPart(last.color, device.GetFrame(IRecDevice::InfraredStream), listened);
    else if (device.IsStreamStarted(IRecDevice::ColorStream))
        AssignPart(last.color, device.GetFrame(IRecDevice::ColorStream), listened);
    // True means that a last frame set was there, not that new bytes were stored.
    return true;
}

bool UpdateLastDepth(RecVideo& video, IRecDevice& device, RecFrame* listened)
{
    RecTimeline* timeline = TimelineOf(video, device);
    if (!timeline || timeline->FrameSetCount() == 0)
        return false;
    // With the depth stream stopped the old depth stays, and the result is still true.
    if (device.IsStreamStarted(IRecDevice::DepthStream))
        AssignPart(timeline->GetFrameSet(timeline->FrameSetCount() - 1)->depth,
                   device.GetFrame(IRecDevice::DepthStream), listened);
    return true;
}

} // namespace listenedframes
