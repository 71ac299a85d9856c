// The records a recording shares with its files: header, counts, times,
// frame records and device blocks.
#include "recorder/RecVideo.h"

#include "recorder/RecorderLog.h"

#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QString>

#include <algorithm>

namespace {

// ReadHeader compares this whole word, so a file that differs in any of its four bytes is refused.
constexpr std::int32_t kVersionWord = 0x76627204;

// Guards allocations against a corrupt count. With 100 bytes left and 8 bytes each, 12 items pass
// (96) and 13 fail (104). A negative remainder is taken as an unknown length, and then any count
// that is not negative passes.
bool Fits(const BiStream& stream, std::int64_t count, std::int64_t bytesEach)
{
    const std::int64_t remaining = stream.RemainingBytes64();
    return count >= 0 && (remaining < 0 || count * bytesEach <= remaining);
}

// Timelines and device infos are separate vectors, so an index past the infos is possible and
// counts as not a photo timeline.
bool IsPhotoTimeline(const RecVideo& video, std::size_t i)
{
    if (i >= video.mDeviceInfos.size())
        return false;
    const std::int32_t kind = video.mDeviceInfos[i].Kind();
    return kind == 2 || kind == 5;
}

} // namespace

bool RecVideo::WriteHeader(BiStream& stream) const
{
    if (!stream.WriteInt32(kVersionWord) || !stream.WriteInt32(static_cast<std::int32_t>(mDeviceInfos.size())))
        return false;
    for (const RecDeviceInfo& info : mDeviceInfos)
        if (!info.WriteBinaryShort(stream))
            return false;
    return true;
}

// Must run at the start of the header. A false return can leave mDeviceInfos replaced and only
// partly filled, so its contents count only after true.
bool RecVideo::ReadHeader(BiStream& stream)
{
    std::int32_t version = 0;
    if (!stream.ReadInt32(version)) {
        LogTranslatedError(QStringLiteral("Couldn't read version"));
        return false;
    }
    if (version != kVersionWord) {
        // Only the low byte is reported: a word ending in 0x03 is logged as version 3, even if the
        // upper bytes are what differed.
        LogTranslatedErrorArg("Wrong file version: %d", version & 0xff);
        return false;
    }
    std::int32_t count = 0;
    // A device record holds at least its identifier count and kind.
    if (!stream.ReadInt32(count) || !Fits(stream, count, 8))
        return false;
    mDeviceInfos.assign(static_cast<std::size_t>(count), RecDeviceInfo());
    RecDeviceManager& registry = RecDeviceManager::Instance();
    for (RecDeviceInfo& info : mDeviceInfos) {
        if (!info.ReadBinaryShort(stream))
            return false;
        // Both calls take the device info, so they have to follow the successful read of this
        // record.
        registry.LoadDepthDistortionMap(info);
        registry.GetCalibrationStore().LoadDdm(info, "DDM");
    }
    return true;
}

// Reads the header, then a timeline count, then each timeline in full, straight through without
// seeking.
bool RecVideo::ReadSequential(BiStream& stream)
{
    if (!ReadHeader(stream))
        return false;
    std::int32_t count = 0;
    if (!stream.ReadInt32(count) || !Fits(stream, count, 4))
        return false;
    // Clearing first matters: resize alone would keep the old timelines and read new data on top
    // of them.
    mTimeLines.clear();
    mTimeLines.resize(static_cast<std::size_t>(count));
    for (RecTimeline& timeline : mTimeLines)
        if (!timeline.Read(stream))
            return false;
    return true;
}

// Counterpart of WriteTimelineCounts: one count, then one frame count per timeline. It reads no
// header, so the stream must already stand at the count. A negative frame count rejects the whole
// block.
bool RecVideo::ReadTimelineCounts(BiStream& stream)
{
    std::int32_t count = 0;
    if (!stream.ReadInt32(count) || !Fits(stream, count, 4))
        return false;
    mTimeLines.clear();
    mTimeLines.resize(static_cast<std::size_t>(count));
    for (RecTimeline& timeline : mTimeLines)
        if (!timeline.ReadFramesCount(stream) || timeline.mFramesCount < 0)
            return false;
    return true;
}

bool RecVideo::WriteTimelineCounts(BiStream& stream) const
{
    if (!stream.WriteInt32(GetTimelineCount()))
        return false;
    for (const RecTimeline& timeline : mTimeLines)
        if (!timeline.WriteFramesCount(stream))
            return false;
    return true;
}

bool RecVideo::WriteTimes(BiStream& stream) const
{
    for (const RecTimeline& timeline : mTimeLines)
        if (!timeline.WriteTimes(stream))
            return false;
    return true;
}

bool RecVideo::WriteRecordSizes(BiStream& stream) const
{
    for (std::int32_t size : mRecordSizes)
        if (!stream.WriteInt32(size))
            return false;
    return true;
}

// The record is device, frame, then the frame set, the order both ReadRecordOfDevice and
// ReadFrameAt expect. The set is looked up first, so a missing one writes nothing. Note that
// GetFrameSet takes the device before the frame, the reverse of this method's parameters.
bool RecVideo::WriteFrameRecord(BiStream& stream, int frameIndex, int deviceIndex) const
{
    const RecFrameSet* set = GetFrameSet(deviceIndex, frameIndex);
    if (!set)
        return false;
    return stream.WriteInt32(deviceIndex) && stream.WriteInt32(frameIndex) && set->Write(stream);
}

bool RecVideo::ReadRecordOfDevice(BiStream& stream, int& frameIndex, int& deviceIndex)
{
    std::int32_t device = 0;
    std::int32_t frame = 0;
    if (!stream.ReadInt32(device) || !stream.ReadInt32(frame))
        return false;
    // The device must name an existing timeline before GetTimeline is called with it. On a range
    // failure the two index words are already consumed but the frame set is not, so the stream no
    // longer stands at a record start.
    if (device < 0 || device >= GetTimelineCount())
        return false;
    RecTimeline& timeline = GetTimeline(device);
    if (frame < 0 || frame >= timeline.FrameSetCount())
        return false;
    // Set only after both checks, yet before the frame set is read, so a failed read still tells
    // the caller which record it was.
    deviceIndex = device;
    frameIndex = frame;
    return timeline.ReadFrameSet(stream);
}

// Logs the span from the earliest first time of all timelines to the latest last time of the
// timelines that are not photo ones. With photos from 500 and a video from 1000 to 4000, it logs
// 3500 ms.
void RecVideo::PrintShotsInfo() const
{
    std::int64_t last = 0;
    std::int64_t first = -1;
    for (std::size_t i = 0; i < mTimeLines.size(); ++i) {
        const std::vector<std::int32_t>& times = mTimeLines[i].mTimes;
        if (!times.empty() && (first < 0 || times.front() < first))
            first = times.front();
        if (IsPhotoTimeline(*this, i))
            continue;
        if (times.empty()) {
            LogWithNumber("RecVideo::PrintShotsInfo() mTimeLines[%d].mTimes is empty", 0, static_cast<int>(i));
            return;
        }
        last = std::max<std::int64_t>(last, times.back());
    }
    // With photo timelines alone, last stays 0 while first may be 500; moving first to last logs 0
    // instead of a negative time. The same step handles a recording without timelines, where first
    // is still -1.
    if (first < 0 || first > last)
        first = last;
    LogWithNumber("Time elapsed: %d ms", 0, static_cast<int>(last - first));
}

bool RecVideo::WriteDeviceBlock(BiStream& stream, int deviceIndex, int number) const
{
    // Checked before anything is written, so a bad index leaves no partial block in the stream.
    if (deviceIndex < 0 || deviceIndex >= GetTimelineCount())
        return false;
    if (!stream.WriteInt32(deviceIndex) || !stream.WriteInt32(number))
        return false;
    return GetTimeline(deviceIndex).WriteFrameSets(stream);
}

// Each block carries its own timeline's mFramesCount as the number, whereas WriteDeviceBlocksAt
// puts one given number in all of them. Both skip timelines without frame sets.
bool RecVideo::WriteAllDeviceBlocks(BiStream& stream) const
{
    for (int i = 0; i < GetTimelineCount(); ++i)
        if (GetTimeline(i).FrameSetCount() > 0 && !WriteDeviceBlock(stream, i, GetTimeline(i).mFramesCount))
            return false;
    return true;
}

bool RecVideo::WriteDeviceBlocksAt(BiStream& stream, int number) const
{
    for (int i = 0; i < GetTimelineCount(); ++i)
        if (GetTimeline(i).FrameSetCount() > 0 && !WriteDeviceBlock(stream, i, number))
            return false;
    return true;
}

bool RecVideo::WriteTimesBetween(BiStream& stream, int first, int last) const
{
    for (const RecTimeline& timeline : mTimeLines)
        if (!timeline.WriteTimesRange(stream, first, last))
            return false;
    return true;
}

// Finds frame `number` of each device by scanning the records from mDataStart, once per device, so
// cost grows with devices times records. Sets are appended as they are found: a false return can
// leave earlier devices with one more set.
bool RecVideo::ReadFrameAt(BiStream& stream, int number)
{
    const int devices = GetTimelineCount();
    for (int i = 0; i < devices; ++i) {
        if (!stream.SeekTo64(mDataStart))
            return false;
        RecFrameSet wanted;
        // The scan ends at the index: what follows the records is no record.
        const std::int64_t end = mIndexPosition > 0 ? mIndexPosition : stream.Size64();
        for (;;) {
            // The read position is the size minus the remainder: 1000 bytes with 200 left is
            // position 800, which ends the scan if the index starts there.
            const std::int64_t remaining = stream.RemainingBytes64();
            if (remaining >= 0 && stream.Size64() - remaining >= end)
                return false;
            std::int32_t device = 0;
            std::int32_t frame = 0;
            if (!stream.ReadInt32(device) || !stream.ReadInt32(frame))
                return false;
            // A negative frame is an entry of just two words with no frame set behind it, so the
            // loop goes straight on to the next one. For the last device, the entry -number ends
            // the search. Widening to 64 bits keeps the negation valid for the smallest int32
            // value.
            if (frame < 0) {
                if (-static_cast<std::int64_t>(frame) == number && i == devices - 1)
                    return false;
                continue;
            }
            // Unwanted sets are read too, because reading one is how the scan gets to the next
            // record.
            RecFrameSet set;
            if (!set.Read(stream))
                return false;
            if (frame == number && device == i) {
                wanted = std::move(set);
                break;
            }
        }
        stream.SeekTo64(mDataStart);
        // The set goes to the end of mFrameSets, not to position `number`.
        GetTimeline(i).mFrameSets.push_back(std::make_unique<RecFrameSet>(std::move(wanted)));
    }
    return true;
}
