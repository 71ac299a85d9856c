// Horizontal mirroring of recorded frames.
#include "recorder/RecVideo.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <algorithm>

namespace {

// Swaps whole pixels of each row that the bytes hold completely.
void MirrorPart(RecFrameData& part, int bytesPerPixel)
{
    const int w = GetResolutionX(part.info), h = GetResolutionY(part.info);
    // Also keeps rowBytes from being zero in the division below.
    if (w <= 0 || h <= 0)
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * bytesPerPixel;
    // An incomplete last row is left as it is.
    const std::size_t rows = std::min<std::size_t>(static_cast<std::size_t>(h), part.bytes.size() / rowBytes);
    for (std::size_t r = 0; r < rows; ++r) {
        std::uint8_t* row = part.bytes.data() + r * rowBytes;
        // Stops at the middle: for width 5, pixels 0 and 4 and then 1 and 3 change places, while 2
        // stays.
        for (int x = 0; x < w / 2; ++x)
            std::swap_ranges(row + static_cast<std::size_t>(x) * bytesPerPixel,
                             row + static_cast<std::size_t>(x + 1) * bytesPerPixel,
                             row + static_cast<std::size_t>(w - 1 - x) * bytesPerPixel);
    }
}

// Colour and depth are mirrored separately, each on its own grid. The colour part may also hold
// 16-bit samples, and parts of other pixel types stay unchanged.
void MirrorFrameSet(RecFrameSet& set)
{
    if (set.color.HasData()) {
        const std::int32_t type = set.color.info.PixelType();
        if (type == RecFrameInfo::Rgb24)
            MirrorPart(set.color, 3);
        else if (type == RecFrameInfo::Depth16)
            MirrorPart(set.color, 2);
    }
    if (set.depth.HasData() && set.depth.info.PixelType() == RecFrameInfo::Depth16)
        MirrorPart(set.depth, 2);
}

// A timeline without a device entry counts as no Kinect, so the callers skip it.
bool IsKinect(const RecVideo& video, int timeline)
{
    if (timeline >= static_cast<int>(video.mDeviceInfos.size()))
        return false;
    const std::int32_t kind = video.GetDeviceInfo(timeline).Kind();
    return kind == RecDeviceInfo::DeviceType::Kinect || kind == RecDeviceInfo::DeviceType::NetKinect;
}

} // namespace

// Mirroring is its own inverse: a second call on the same frame restores it. Nothing is logged
// when the frame set is not found.
void RecVideo::MirrorFrame(int timeline, int frame)
{
    RecFrameSet* set = GetFrameSet(timeline, frame);
    if (!set)
        return;
    MirrorFrameSet(*set);
    LogHub::Log(QString::asprintf("Mirrored frame %d for device %d", frame, timeline), false);
}

void RecVideo::MirrorDeviceFrames(int timeline)
{
    if (timeline < 0 || timeline >= GetTimelineCount())
        return;
    // Goes through MirrorFrame, so each frame writes its own log line.
    for (int frame = 0; frame < GetTimeline(timeline).FrameSetCount(); ++frame)
        MirrorFrame(timeline, frame);
}

void RecVideo::MirrorKinectFrames()
{
    // The timeline index serves as the device index too.
    for (int timeline = 0; timeline < GetTimelineCount(); ++timeline)
        if (IsKinect(*this, timeline))
            MirrorDeviceFrames(timeline);
}

void RecVideo::MirrorLastFrame(int timeline)
{
    if (timeline < 0 || timeline >= GetTimelineCount())
        return;
    // For a timeline without frame sets the index is -1, and the outcome rests on MirrorFrame's
    // null check.
    MirrorFrame(timeline, GetTimeline(timeline).FrameSetCount() - 1);
}

// Touches one frame per Kinect timeline, so calling it again before a new frame arrives turns the
// same frame back.
void RecVideo::MirrorLastKinectFrames()
{
    for (int timeline = 0; timeline < GetTimelineCount(); ++timeline)
        if (IsKinect(*this, timeline))
            MirrorLastFrame(timeline);
}
