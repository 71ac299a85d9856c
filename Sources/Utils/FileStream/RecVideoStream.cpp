/*
 * Writes a recording as header, optional calibration, frame records, index and trailer, and reads
 * it back by step, by table entry or by scan. The trailer holds the index position, and the record
 * sizes in the index, summed from mDataStart, give the place of each step. Writing goes OpenWrite,
 * WriteHeader, records, WriteIndex; reading goes OpenRead, ReadHeader, ReadIndex, since the index
 * checks rely on the data start. Stored frame numbers start at 1, and a negative number marks a
 * missing frame.
 */
#include "Sources/Utils/FileStream/RecVideoStream.h"

#include "Sources/Utils/FileStream/FileStreamLog.h"
#include "Sources/Utils/FileStream/RecordingNames.h"

#include "recorder/RecVideo.h"
#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"

#include <limits>

namespace {

bool IsVideoPath(const std::string& path)
{
    // Matches anywhere in the path, folders included. The answer sets the trailer width, 8 bytes
    // or 4, so a file must be read under a path that gives the same answer as when it was written.
    return path.find("3dvideo") != std::string::npos;
}

} // namespace

RecVideoStream::~RecVideoStream()
{
    CloseRead();
    CloseWrite();
}

std::int64_t RecVideoStream::ReadPosition() const
{
    const std::int64_t remaining = m_read.RemainingBytes64();
    // Derived from what is left: 300 bytes remaining of 1000 means position 700. A negative
    // remainder becomes -1, which callers must test for.
    return remaining < 0 ? -1 : m_read.Size64() - remaining;
}

bool RecVideoStream::OpenRead(const std::string& path, RecVideo& video)
{
    m_cursor = 0;
    m_readOpen = false;
    m_read.SetDirect(false);
    if (!m_read.Open(BiString(path.c_str()))) {
        LogFileStreamError("Couldn't open file %s", {QString::fromStdString(path)});
        return false;
    }
    if (IsVideoPath(path)) {
        SetFileName((path + "_additional").c_str());
        SetDeviceCount(static_cast<int>(video.mDeviceInfos.size()));
    }
    // Uses the data start the recording already has; ReadHeader seeks to 0 by itself and sets it
    // anew.
    m_read.SeekTo64(video.mDataStart);
    m_readOpen = true;
    return true;
}

bool RecVideoStream::OpenWrite(const std::string& path, RecVideo& video)
{
    m_writeOpen = false;
    m_write.SetDirect(true);
    if (!m_write.Open(BiString(path.c_str()))) {
        LogFileStreamError("Couldn't open file %s", {QString::fromStdString(path)});
        return false;
    }
    if (IsVideoPath(path)) {
        SetFileName((path + "_additional").c_str());
        SetDeviceCount(static_cast<int>(video.mDeviceInfos.size()));
    }
    m_writeOpen = true;
    // One counter per device, from zero. WriteDeviceBlock refuses a device that has no counter
    // here.
    m_deviceCursors.assign(video.mDeviceInfos.size(), 0);
    return true;
}

void RecVideoStream::CloseRead()
{
    // The flag makes a second call harmless, so the destructor can follow an explicit close.
    if (m_readOpen)
        m_read.Close();
    m_readOpen = false;
}

void RecVideoStream::CloseWrite()
{
    if (m_writeOpen)
        m_write.Close();
    m_writeOpen = false;
}

void RecVideoStream::MakeShotName(RecVideo& video)
{
    video.SetFilePath(MakeRecordingName("Shots", ".rbv", "Shots folder crearted").c_str());
}

void RecVideoStream::MakeVideoName(RecVideo& video)
{
    video.SetFilePath(MakeRecordingName("VideoShots", ".3dvideo", "VideoShots folder crearted").c_str());
}

bool RecVideoStream::WriteHeader(RecVideo& video, const DevicePairCalibration* calibration)
{
    // A null calibration leaves its block out. The reader must then pass null too, or it would
    // take frame records for calibration. The flush puts these bytes out before StoreDataStart is
    // given the stream.
    if (!video.WriteHeader(m_write) || (calibration && !calibration->WriteBinary(&m_write)) || !m_write.Flush())
        return false;
    video.StoreDataStart(m_write);
    return true;
}

bool RecVideoStream::WriteCalibration(const DevicePairCalibration& calibration)
{
    return calibration.WriteBinary(&m_write);
}

bool RecVideoStream::ReadHeader(RecVideo& video, DevicePairCalibration* calibration)
{
    if (!m_read.SeekTo64(0) || !video.ReadHeader(m_read) || (calibration && !calibration->ReadBinary(&m_read)))
        return false;
    const std::int64_t position = ReadPosition();
    // mDataStart is filled from a 32-bit value, so a larger position is refused rather than cut
    // short; -1 from ReadPosition fails here as well.
    if (position < 0 || position > std::numeric_limits<std::int32_t>::max())
        return false;
    video.mDataStart = static_cast<std::int32_t>(position);
    return true;
}

bool RecVideoStream::ReadCalibration(DevicePairCalibration& calibration)
{
    return calibration.ReadBinary(&m_read);
}

bool RecVideoStream::WriteIndex(RecVideo& video)
{
    // Pending record bytes go out first, so that the index position is taken behind them.
    if (!m_writeOpen || !m_write.Flush())
        return false;
    video.StoreIndexPosition(m_write);
    m_write.SetDirect(false);
    bool ok = video.WriteTimelineCounts(m_write) && video.WriteTimes(m_write) && video.WriteRecordSizes(m_write)
              && m_write.Flush();
    // Direct mode is restored before the result is looked at, so a failed index does not leave it
    // switched off.
    m_write.SetDirect(true);
    if (!ok)
        return false;
    if (!IsVideoPath(video.mFilePath)) {
        // A 4-byte trailer cannot name a position past 2 GiB.
        if (video.mIndexPosition > std::numeric_limits<std::int32_t>::max())
            return false;
        return m_write.WriteInt32(static_cast<std::int32_t>(video.mIndexPosition));
    }
    // Written last, because ReadIndex looks for the position in the file's final bytes. Only video
    // files save the entry table too.
    return m_write.WriteInt64(video.mIndexPosition) && SaveEntries();
}

bool RecVideoStream::ReadIndex(RecVideo& video)
{
    if (!m_readOpen)
        return false;
    const bool isVideo = IsVideoPath(video.mFilePath);
    const int width = isVideo ? 8 : 4;
    const std::int64_t size = m_read.Size64();
    // The trailer and at least a timeline count before it.
    if (size < width + 4 || !m_read.SeekTo64(size - width))
        return false;
    std::int64_t indexPosition = 0;
    if (isVideo) {
        if (!m_read.ReadInt64(indexPosition))
            return false;
    } else {
        std::int32_t position32 = 0;
        if (!m_read.ReadInt32(position32))
            return false;
        indexPosition = position32;
    }
    // The index must lie between the data start and the trailer, with room for a 4-byte count. In
    // a 1000-byte file with a 4-byte trailer, 992 is the highest position accepted.
    if (indexPosition < video.mDataStart || indexPosition > size - width - 4 || !m_read.SeekTo64(indexPosition))
        return false;
    video.mIndexPosition = indexPosition;
    if (!video.ReadTimelineCounts(m_read) || !video.ReadAllTimes(&m_read))
        return false;
    // The record sizes fill what lies between the times and the trailer.
    const std::int64_t sizesBytes = size - width - ReadPosition();
    // If the times end at 900 in a 1000-byte file with a 4-byte trailer, 96 bytes remain, which
    // makes 24 sizes. A remainder that is not a multiple of 4 means the index is damaged.
    if (sizesBytes < 0 || sizesBytes % 4 != 0)
        return false;
    video.mRecordSizes.clear();
    for (std::int64_t i = 0; i < sizesBytes / 4; ++i) {
        std::int32_t recordSize = 0;
        // StepPosition adds these sizes up, so a negative one would move later steps backwards.
        if (!m_read.ReadInt32(recordSize) || recordSize < 0)
            return false;
        video.mRecordSizes.push_back(recordSize);
    }
    if (isVideo) {
        SetFileName((video.mFilePath + "_additional").c_str());
        SetDeviceCount(static_cast<int>(video.mDeviceInfos.size()));
        LoadEntries();
    }
    // Back where the step cursor stands, so the next step read follows it.
    const std::int64_t position = StepPosition(video, m_cursor);
    // If the sizes do not reach as far as the cursor, reading resumes at the first record.
    return m_read.SeekTo64(position < 0 ? video.mDataStart : position);
}

bool RecVideoStream::ReadRecordSizes(RecVideo& video, int n)
{
    video.mRecordSizes.clear();
    const int width = IsVideoPath(video.mFilePath) ? 8 : 4;
    // Counts back from the end, without reading the rest of the index: for n = 3 and a 4-byte
    // trailer, a 1000-byte file is read from 984. The old sizes are already gone if this fails.
    const std::int64_t start = m_read.Size64() - width - 4 * static_cast<std::int64_t>(n);
    if (n < 0 || start < video.mDataStart || !m_read.SeekTo64(start))
        return false;
    for (int i = 0; i < n; ++i) {
        std::int32_t recordSize = 0;
        if (!m_read.ReadInt32(recordSize) || recordSize < 0)
            return false;
        video.mRecordSizes.push_back(recordSize);
    }
    return true;
}

bool RecVideoStream::ReadTimesFromEnd(RecVideo& video, int n)
{
    // Old times are dropped from every timeline first, so none of them survive a failed read.
    for (RecTimeline& timeline : video.mTimeLines)
        timeline.mTimes.clear();
    return video.ReadTimesFromEnd(&m_read, n);
}

bool RecVideoStream::WriteDeviceFrames(RecVideo& video, const RecDeviceInfo& device)
{
    const int index = video.FindDeviceInfoIndex(device);
    if (!m_writeOpen || index < 0 || index >= video.GetTimelineCount() || video.GetTimeline(index).FrameSetCount() == 0)
        return false;
    if (static_cast<std::size_t>(index) < m_deviceCursors.size())
        ++m_deviceCursors[static_cast<std::size_t>(index)];
    bool ok = true;
    // Numbers come from the place in the timeline, starting at 1, and the loop ends at the first
    // record that fails.
    for (int i = 0; i < video.GetTimeline(index).FrameSetCount() && ok; ++i)
        ok = WriteStepRecord(video, index, i + 1, video.GetTimeline(index).GetFrameSet(i));
    return ok;
}

bool RecVideoStream::WriteDeviceBlock(RecVideo& video, const RecDeviceInfo& device)
{
    const int index = video.FindDeviceInfoIndex(device);
    if (!m_writeOpen || index < 0 || index >= video.GetTimelineCount()
        || static_cast<std::size_t>(index) >= m_deviceCursors.size())
        return false;
    // Advances even when the device has no frame set to write, so a skipped frame leaves a gap in
    // the numbers instead of shifting the later ones.
    const std::int32_t cursor = ++m_deviceCursors[static_cast<std::size_t>(index)];
    if (video.GetTimeline(index).FrameSetCount() == 0)
        return false;
    const std::int64_t before = m_write.Tell64();
    m_write.SetDirect(false);
    const bool ok = video.WriteDeviceBlock(m_write, index, cursor) && m_write.Flush();
    m_write.SetDirect(true);
    // The frame sets are freed whether or not the write succeeded; a failed block cannot be tried
    // again from memory.
    video.GetTimeline(index).ClearFrameSets();
    if (!ok)
        return false;
    video.mRecordSizes.push_back(static_cast<std::int32_t>(m_write.Tell64() - before));
    // The table counts from zero and the stored number from one: the block numbered 5 is entered
    // as frame 4, which is how ReadFrameAt looks it up.
    AddNextEntry(index, cursor - 1, before);
    return true;
}

bool RecVideoStream::WriteStepRecord(RecVideo& video, int deviceIndex, std::int32_t number, const RecFrameSet* frameSet)
{
    const std::int64_t before = m_write.Tell64();
    m_write.SetDirect(false);
    bool ok = m_write.WriteInt32(deviceIndex) && m_write.WriteInt32(number) && (!frameSet || frameSet->Write(m_write));
    // Flushed even after a failed write, with the earlier failure kept in the result.
    ok = m_write.Flush() && ok;
    m_write.SetDirect(true);
    if (!ok) {
        // Goes back to the start of the broken record so that the next one overwrites it. No size
        // is added, which keeps the size list in step with the records.
        m_write.SeekTo64(before);
        return false;
    }
    video.mRecordSizes.push_back(static_cast<std::int32_t>(m_write.Tell64() - before));
    return true;
}

bool RecVideoStream::WriteFrame(RecVideo& video, int deviceIndex, int frameIndex, const RecFrameSet& frameSet)
{
    if (deviceIndex < 0 || deviceIndex >= video.GetTimelineCount() || !m_writeOpen)
        return false;
    if (frameIndex < 0 || frameIndex >= video.GetTimeline(deviceIndex).mFramesCount) {
        LogFileStreamError("You're trying to write frame out of device frame range");
        return false;
    }
    // Frame 0 is stored as 1, because zero could not be negated to mark a missing frame.
    return WriteStepRecord(video, deviceIndex, frameIndex + 1, &frameSet);
}

bool RecVideoStream::WriteMissingFrame(RecVideo& video, int deviceIndex, int frameIndex)
{
    if (deviceIndex < 0 || deviceIndex >= video.GetTimelineCount() || !m_writeOpen)
        return false;
    if (frameIndex < 0 || frameIndex >= video.GetTimeline(deviceIndex).mFramesCount) {
        LogFileStreamError("You're trying to write frame out of device frame range");
        return false;
    }
    // Missing frame 4 becomes a record of just the device and -5, 8 bytes long. It still gets its
    // size entry, so each step keeps one record per device.
    return WriteStepRecord(video, deviceIndex, -(frameIndex + 1), nullptr);
}

bool RecVideoStream::SaveVideo(RecVideo& video, const DevicePairCalibration* calibration)
{
    // A separate stream does the work, so this object's open files and cursors stay as they are.
    // On an early return its destructor closes the file.
    RecVideoStream stream;
    if (video.mFilePath.empty())
        MakeShotName(video);
    if (!stream.OpenWrite(video.mFilePath, video) || !stream.WriteHeader(video, calibration))
        return false;
    // Sizes of an earlier file must go, or the new index would list records that this file does
    // not have.
    video.mRecordSizes.clear();
    for (int i = 0; i < static_cast<int>(video.mDeviceInfos.size()) && i < video.GetTimelineCount(); ++i) {
        stream.WriteDeviceFrames(video, video.GetDeviceInfo(i));
        // Set before WriteIndex, which writes the timeline counts.
        video.GetTimeline(i).mFramesCount = video.GetTimeline(i).FrameSetCount();
    }
    const bool indexed = stream.WriteIndex(video);
    // Closed directly because CloseWrite drops the result; clearing the flag then keeps the
    // destructor from closing the file again.
    const bool closed = stream.m_write.Close();
    stream.m_writeOpen = false;
    return indexed && closed;
}

std::int64_t RecVideoStream::StepPosition(const RecVideo& video, int step) const
{
    // Each step has one record per timeline. With two devices, data start 40 and sizes 100, 50,
    // 120, 60, step 1 lies at 40 + 150 = 190. Step 2 gives 370, the end of the records, which is
    // still allowed; step 3 would need six sizes and yields -1.
    const std::int64_t records = static_cast<std::int64_t>(step) * video.GetTimelineCount();
    if (step < 0 || records > static_cast<std::int64_t>(video.mRecordSizes.size()))
        return -1;
    std::int64_t position = video.mDataStart;
    for (std::int64_t i = 0; i < records; ++i)
        position += video.mRecordSizes[static_cast<std::size_t>(i)];
    return position;
}

bool RecVideoStream::MoveCursorTo(RecVideo& video, int step)
{
    const std::int64_t position = StepPosition(video, step);
    // StepPosition accepts the end of the records, so the frame limit is checked as well. The
    // cursor and the file move only after both tests pass.
    if (step < 0 || step >= video.GetRecordedFrameLimit(false) || position < 0) {
        LogFileStreamError("You're trying to move stream cursor out of range");
        return false;
    }
    m_cursor = step;
    return m_read.SeekTo64(position);
}

void RecVideoStream::ResetCursor(RecVideo& video)
{
    m_cursor = 0;
    m_read.SeekTo64(video.mDataStart);
}

bool RecVideoStream::MoveWriteCursorTo(RecVideo& video, int step)
{
    const std::int64_t position = StepPosition(video, step);
    if (step < 0 || step >= video.GetRecordedFrameLimit(false) || position < 0) {
        LogFileStreamError("You're trying to move stream cursor out of range");
        return false;
    }
    // All devices continue from the same step: after a move to step 7, the next block of each one
    // is numbered 8.
    m_deviceCursors.assign(video.mDeviceInfos.size(), step);
    return m_write.SeekTo64(position);
}

void RecVideoStream::ResetWriteCursor(RecVideo& video)
{
    m_deviceCursors.assign(video.mDeviceInfos.size(), 0);
    m_write.SeekTo64(video.mDataStart);
}

int RecVideoStream::StepBack(RecVideo& video)
{
    // The cursor counts the steps already read. After steps 0 to 4 it is 5, so the step before the
    // last one read is 3; reading it leaves the cursor at 4. With fewer than two steps read there
    // is nothing to go back to.
    const int step = m_cursor - 2;
    const std::int64_t position = StepPosition(video, step);
    if (step < 0 || step >= video.GetRecordedFrameLimit(false) || position < 0) {
        LogFileStreamError("You're trying to move stream cursor out of range");
        return 0;
    }
    m_cursor = step;
    m_read.SeekTo64(position);
    return ReadNextStep(video);
}

int RecVideoStream::ReadNextStep(RecVideo& video)
{
    // Moves on even if the read below fails. The records are taken from where the file stands, so
    // the position must already match the cursor.
    ++m_cursor;
    const int devices = video.GetTimelineCount();
    std::int32_t number = 0;
    for (int i = 0; i < devices; ++i) {
        RecTimeline& timeline = video.GetTimeline(i);
        timeline.ClearFrameSets();
        std::int32_t device = 0;
        // Records of a step must come in device order; another device number means the file is not
        // at the start of a step.
        if (!m_read.ReadInt32(device) || device != i || !m_read.ReadInt32(number))
            return 0;
        // A negative number has no frame set behind it, so that timeline just stays empty. If the
        // last device's frame is missing the step returns 0, the same as a failure, because the
        // result is that device's number.
        if (number >= 0) {
            if (!timeline.ReadFrameSet(m_read))
                return 0;
        } else if (i == devices - 1) {
            return 0;
        }
    }
    return number;
}

bool RecVideoStream::ReadNextFrame(RecVideo& video, bool clearFirst)
{
    // Here the cursor is the number of the frame last asked for: the first call after OpenRead
    // asks for 1. With clearFirst false, frame sets already in memory are kept.
    ++m_cursor;
    if (clearFirst)
        video.ClearAllTimelines();
    if (!m_readOpen || !video.ReadFrameAt(m_read, m_cursor)) {
        LogFileStreamError("Error in ReadNextFrame");
        return false;
    }
    return true;
}

bool RecVideoStream::ReadPreviousFrame(RecVideo& video)
{
    // One back is enough, unlike in StepBack, because the cursor names the current frame and not
    // the next step.
    --m_cursor;
    video.ClearAllTimelines();
    return m_readOpen && video.ReadFrameAt(m_read, m_cursor);
}

// Finds a frame without the entry table by walking the records from the data start, so the cost
// grows with the frame's place in the file. The caller's frameSet also takes in each record passed
// on the way; after a false result its content must not be used.
bool RecVideoStream::ScanForFrame(RecVideo& video, int deviceIndex, int frameIndex, RecFrameSet& frameSet)
{
    if (deviceIndex < 0 || deviceIndex >= video.GetTimelineCount() || !m_readOpen)
        return false;
    if (frameIndex < 0 || frameIndex >= video.GetTimeline(deviceIndex).mFramesCount) {
        LogFileStreamError("You're trying to get frame out of device frame range");
        return false;
    }
    if (!m_read.SeekTo64(video.mDataStart))
        return false;
    const std::int32_t wanted = frameIndex + 1;
    // The scan ends at the index: what follows the records is no record.
    const std::int64_t end = video.mIndexPosition > 0 ? video.mIndexPosition : m_read.Size64();
    while (ReadPosition() < end) {
        std::int32_t device = 0;
        std::int32_t number = 0;
        if (!m_read.ReadInt32(device) || !m_read.ReadInt32(number))
            return false;
        if (number < 0) {
            // A marker for the wanted frame settles the search at once. Other markers are only
            // these 8 bytes, so the file already stands at the next record.
            if (device == deviceIndex && number == -wanted)
                return false;
            continue;
        }
        if (!frameSet.Read(m_read))
            return false;
        if (device == deviceIndex && number == wanted) {
            m_read.SeekTo64(video.mDataStart);
            return true;
        }
    }
    return false;
}

bool RecVideoStream::ReadFrameAt(RecVideo& video, int deviceIndex, int frameIndex, RecFrameSet& frameSet)
{
    (void)video;
    // A negative position means the table has no entry for this frame.
    const std::int64_t position = GetPosition(deviceIndex, frameIndex);
    if (position < 0 || !m_readOpen || !m_read.SeekTo64(position))
        return false;
    std::int32_t device = 0;
    std::int32_t number = 0;
    if (!m_read.ReadInt32(device) || !m_read.ReadInt32(number))
        return false;
    // Checks that the entry points at the right record before its data is read. A missing-frame
    // marker fails here too, since its number is negative.
    if (device != deviceIndex || number != frameIndex + 1)
        return false;
    return frameSet.Read(m_read);
}
