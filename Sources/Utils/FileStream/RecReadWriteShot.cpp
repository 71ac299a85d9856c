/*
 * Writes and reads one recording file: a header, the frame records, and an index with the record
 * positions per device. A writer calls OpenWrite, WriteHeader, the frame writers, WriteIndex and
 * FinishWrite, in that order. A reader calls OpenRead, ReadHeader and ReadIndex before it asks for
 * frames. Both sides share m_offsets, which maps a device identifier to the start of each of its
 * records. Reading and writing exclude each other on one object.
 */
#include "Sources/Utils/FileStream/RecReadWriteShot.h"

#include "Sources/Utils/FileStream/FileStreamLog.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "Sources/Utils/FileStream/RecordingNames.h"

#include "recorder/RecVideo.h"
#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Utils/LogHub/LogHub.h"


namespace {

// The reader's own position runs ahead of what it handed out.
std::int64_t ReadPosition(const BiStream& stream)
{
    // Derived from what is left: 1000 bytes with 400 remaining means position 600. An unknown
    // remainder gives -1, which matches no real position, so Seek then moves the stream.
    const std::int64_t remaining = stream.RemainingBytes64();
    return remaining < 0 ? -1 : stream.Size64() - remaining;
}

// Tells whether count items can still be in the stream. Dividing the remainder avoids an overflow
// from multiplying a huge count: 100 bytes hold at most 12 items of 8. With an unknown remainder,
// a count that is not negative passes.
bool Fits(const BiStream& stream, std::int64_t count, std::int64_t bytesEach)
{
    const std::int64_t remaining = stream.RemainingBytes64();
    return count >= 0 && (remaining < 0 || count <= remaining / bytesEach);
}

} // namespace

// The calibration may be null, and the file then carries no calibration block. It is not deleted
// here, so it has to outlive this object.
RecReadWriteShot::RecReadWriteShot(RecVideoFile& file, DevicePairCalibration* calibration)
    : m_video(file.Owner())
    , m_file(file)
    , m_calibration(calibration)
{
}

RecReadWriteShot::~RecReadWriteShot()
{
    CloseRead();
    CloseWrite();
    Reset();
}

bool RecReadWriteShot::OpenRead(const BiString& name)
{
    if (m_writeOpen) {
        LogFileStreamError("Write stream is open");
        return false;
    }
    // Stored before the checks, so later messages name this file even if opening fails.
    m_fileName = name;
    m_video.SetFilePath(name.CStr());
    m_readOpen = false;
    if (name.IsEmpty()) {
        LogFileStreamError("File name is empty");
        return false;
    }
    m_read.SetDirect(false);
    if (!m_read.Open(name)) {
        LogFileStreamError("Couldn't open file %s", {QString::fromUtf8(name.CStr())});
        return false;
    }
    m_readOpen = true;
    // Offsets and counters of a file handled earlier must not mix with this one's.
    Reset();
    return true;
}

bool RecReadWriteShot::OpenWrite(const BiString& name)
{
    if (m_readOpen) {
        LogFileStreamError("Read stream is open");
        return false;
    }
    m_fileName = name;
    m_video.SetFilePath(name.CStr());
    m_writeOpen = false;
    if (name.IsEmpty()) {
        LogFileStreamError("File name is empty");
        return false;
    }
    m_write.SetDirect(true);
    if (!m_write.Open(name)) {
        LogFileStreamError("Couldn't open file %s", {QString::fromUtf8(name.CStr())});
        return false;
    }
    m_writeOpen = true;
    // Sizes the cursors from the device table, so the devices have to be in the video before
    // OpenWrite; WriteNextDeviceFrame indexes the cursors by device.
    Reset();
    return true;
}

void RecReadWriteShot::Reset()
{
    m_offsets.clear();
    m_framesStart = 0;
    m_framesTotal = 0;
    m_indexOffset = 0;
    m_firstWrite = true;
    m_cursors.assign(m_video.mDeviceInfos.size(), 0);
}

// Only sets the name; the file still has to be opened.
void RecReadWriteShot::MakeUniqueName(const char* folder, const char* extension, const char* createdLine)
{
    const std::string name = MakeRecordingName(folder, extension, createdLine);
    m_fileName = BiString(name.c_str());
    m_video.SetFilePath(name.c_str());
}

void RecReadWriteShot::MakeFileName()
{
    MakeUniqueName("Shots", ".rbv", "Shots folder crearted");
}

void RecReadWriteShot::CloseRead()
{
    if (m_readOpen)
        m_read.Close();
    m_readOpen = false;
}

void RecReadWriteShot::CloseWrite()
{
    if (m_writeOpen)
        m_write.Close();
    m_writeOpen = false;
}

// Unlike CloseWrite, this passes on whether closing succeeded. Without an open write stream it
// answers false.
bool RecReadWriteShot::FinishWrite()
{
    const bool closed = m_writeOpen && m_write.Close();
    m_writeOpen = false;
    return closed;
}

bool RecReadWriteShot::CheckReadOpen()
{
    if (m_readOpen)
        return true;
    LogFileStreamLine("The file %s not opened", {QString::fromUtf8(m_fileName.CStr())});
    return false;
}

bool RecReadWriteShot::CheckWriteOpen()
{
    if (m_writeOpen)
        return true;
    LogFileStreamLine("The file %s not opened", {QString::fromUtf8(m_fileName.CStr())});
    return false;
}

void RecReadWriteShot::Seek(BiStream& stream, std::int64_t position)
{
    if (!m_readOpen && !m_writeOpen)
        return;
    // The two streams need different sources for their position: the reader's Tell64 would include
    // bytes read ahead but not yet handed out.
    const std::int64_t at = &stream == &m_read ? ReadPosition(stream) : stream.Tell64();
    if (at == position)
        return;
    if (!stream.SeekTo64(position))
        LogFileStreamError("Can't seek to %d in file %s",
                           {QString::number(position), QString::fromUtf8(m_fileName.CStr())});
}

bool RecReadWriteShot::WriteHeader()
{
    if (!CheckWriteOpen())
        return false;
    Seek(m_write, 0);
    if (!m_video.WriteHeader(m_write) || !m_write.WriteInt32(m_calibration ? 1 : 0))
        return false;
    if (m_calibration && !m_calibration->WriteBinary(&m_write))
        return false;
    // Buffered bytes have to be out before the position is taken, since the start of the frames is
    // computed from it.
    if (!m_write.Flush())
        return false;
    // The 16 bytes are the two 8-byte offsets written next. A header ending at 500 puts the first
    // frame at 516 and the index offset at 508.
    m_framesStart = m_write.Tell64() + 16;
    // The index offset stays zero until the file is finished.
    return m_write.WriteInt64(m_framesStart) && m_write.WriteInt64(0);
}

bool RecReadWriteShot::ReadHeader()
{
    if (!CheckReadOpen())
        return false;
    Seek(m_read, 0);
    // After the two offsets the reader already stands at the first frame, so BeginRead has no need
    // to seek.
    m_firstWrite = false;
    std::int32_t flag = 0;
    if (!m_video.ReadHeader(m_read) || !m_read.ReadInt32(flag))
        return false;
    // A stored calibration cannot be skipped, so a file with one needs a calibration object to
    // read it into.
    if (flag == 1 && (!m_calibration || !m_calibration->ReadBinary(&m_read)))
        return false;
    // Taken before the two offsets are read, to compare with the stored start of the frames below.
    const std::int64_t headerEnd = ReadPosition(m_read);
    if (!m_read.ReadInt64(m_framesStart) || !m_read.ReadInt64(m_indexOffset))
        return false;
    const QStringList name{QString::fromUtf8(m_fileName.CStr())};
    // The offset table is keyed by identifier, so two devices sharing one would share a list of
    // positions.
    if (!HasDistinctIdentifiers(m_video)) {
        LogFileStreamError("Two devices of file %s share one identifier", name);
        return false;
    }
    if (m_framesStart != headerEnd + 16) {
        LogFileStreamError("The frames of file %s do not start after its header", name);
        return false;
    }
    // The smallest index is a timeline count and an empty offset table.
    if (m_indexOffset == 0) {
        LogFileStreamError("The file %s was not finished: it has no index", name);
        return false;
    }
    if (m_indexOffset < m_framesStart || m_indexOffset > m_read.Size64() - 12) {
        LogFileStreamError("The index of file %s lies outside the file", name);
        return false;
    }
    return true;
}

// Writes one record at the current position and notes where it began. A record from 516 to 816
// adds the offset 516 and 300 bytes to the total. A failed record adds neither, and the stream
// goes back to its start.
bool RecReadWriteShot::WriteRecord(int deviceIndex, int frameIndex, bool first)
{
    m_write.SetDirect(false);
    const std::int64_t before = m_write.Tell64();
    const bool written = first ? m_file.WriteFirstFrameRecord(m_write, frameIndex, deviceIndex)
                               : m_file.WriteFrameRecord(m_write, frameIndex, deviceIndex);
    bool ok = written && m_write.Flush();
    if (ok) {
        // Valid only after the flush, which brings the buffered record into the position.
        const std::int64_t after = m_write.Tell64();
        m_offsets[m_video.GetDeviceInfo(deviceIndex).Identifier()].push_back(before);
        m_framesTotal += after - before;
    } else {
        // A record cut short must not stay in front of the next one.
        m_write.Flush();
        m_write.SeekTo64(before);
    }
    m_write.SetDirect(true);
    m_write.Flush();
    return ok;
}

// Writes the next unwritten frame of this device, as counted by its cursor, and answers false once
// the timeline has no more.
bool RecReadWriteShot::WriteNextDeviceFrame(IRecDevice& device)
{
    if (!CheckWriteOpen())
        return false;
    const RecDeviceInfo* info = device.GetDeviceInfo();
    const int index = info ? m_video.FindDeviceInfoIndex(*info) : -1;
    if (index < 0 || index >= m_video.GetTimelineCount())
        return false;
    if (m_firstWrite) {
        // WriteHeader must have set the start of the frames; while it is still 0, records would
        // land on the header.
        Seek(m_write, m_framesStart);
        m_firstWrite = false;
    }
    std::int32_t& cursor = m_cursors[static_cast<std::size_t>(index)];
    if (cursor >= m_video.GetTimeline(index).FrameSetCount())
        return false;
    WriteRecord(index, cursor, false);
    ++cursor;
    return true;
}

bool RecReadWriteShot::WriteDeviceFrames(IRecDevice& device)
{
    const RecDeviceInfo* info = device.GetDeviceInfo();
    return info && WriteDeviceFrames(*info);
}

// Writes the whole timeline from frame 0 without looking at the cursors or moving them. Mixing it
// with WriteNextDeviceFrame for one device would store frames and their offsets twice.
bool RecReadWriteShot::WriteDeviceFrames(const RecDeviceInfo& info)
{
    if (!CheckWriteOpen())
        return false;
    const int index = m_video.FindDeviceInfoIndex(info);
    if (index < 0 || index >= m_video.GetTimelineCount() || m_video.GetTimeline(index).FrameSetCount() == 0)
        return false;
    if (m_firstWrite) {
        Seek(m_write, m_framesStart);
        m_firstWrite = false;
    }
    const int count = m_video.GetTimeline(index).FrameSetCount();
    for (int i = 0; i < count; ++i)
        WriteRecord(index, i, false);
    return true;
}

// Goes after the last frame. It ends with the stream at the start of the frames, so a record
// written afterwards would overwrite the first one.
bool RecReadWriteShot::WriteIndex()
{
    if (!CheckWriteOpen())
        return false;
    // Successful records lie back to back, so start plus total is the end of the last one: 516 +
    // 900 gives 1416.
    m_indexOffset = m_framesStart + m_framesTotal;
    Seek(m_write, m_indexOffset);
    m_write.SetDirect(false);
    const bool written = m_file.WriteIndexCounts(m_write) && WriteOffsetTable() && m_write.Flush();
    m_write.SetDirect(true);
    if (!written)
        return false;
    // The offset's slot is the last 8 bytes before the frames. It is filled last, so a file broken
    // off earlier keeps its zero and ReadHeader rejects it as unfinished.
    Seek(m_write, m_framesStart - 8);
    return m_write.WriteInt64(m_indexOffset);
}

// Layout: an int64 count of devices, then for each its identifier, an int32 count and that many
// int64 positions. A device without a written record has no entry.
bool RecReadWriteShot::WriteOffsetTable()
{
    if (!m_write.WriteInt64(static_cast<std::int64_t>(m_offsets.size())))
        return false;
    for (const auto& entry : m_offsets) {
        if (!m_write.WriteString(BiString(entry.first.c_str()))
            || !m_write.WriteInt32(static_cast<std::int32_t>(entry.second.size())))
            return false;
        for (std::int64_t position : entry.second)
            if (!m_write.WriteInt64(position))
                return false;
    }
    return true;
}

// Needs the index offset from ReadHeader. Run it once per OpenRead: offsets already loaded would
// make ReadOffsetTable refuse the same devices as duplicates.
bool RecReadWriteShot::ReadIndex()
{
    if (!CheckReadOpen())
        return false;
    Seek(m_read, m_indexOffset);
    return m_file.ReadIndexCounts(m_read) && ReadOffsetTable();
}

bool RecReadWriteShot::ReadOffsetTable()
{
    std::int64_t count = 0;
    // An entry holds at least its identifier count and its position count.
    if (!m_read.ReadInt64(count) || !Fits(m_read, count, 8))
        return false;
    for (std::int64_t i = 0; i < count; ++i) {
        BiString identifier;
        std::int32_t positions = 0;
        // Checking the count against the bytes left keeps a damaged value from starting a long
        // loop and a growing list.
        if (!m_read.ReadString(identifier) || !m_read.ReadInt32(positions) || !Fits(m_read, positions, 8))
            return false;
        // Frames of a device the file does not list, or listed twice, would
        // be filed under another device.
        const std::string id = identifier.CStr() ? identifier.CStr() : "";
        if (m_video.FindDeviceIndex(id) < 0 || m_offsets.count(id) != 0) {
            LogFileStreamError("The index of file %s lists frames of device %s that is not in its device table",
                               {QString::fromUtf8(m_fileName.CStr()), QString::fromStdString(id)});
            return false;
        }
        std::vector<std::int64_t>& list = m_offsets[id];
        for (std::int32_t p = 0; p < positions; ++p) {
            std::int64_t position = 0;
            if (!m_read.ReadInt64(position))
                return false;
            list.push_back(position);
        }
    }
    // Reset sized the cursors before the header was read; by now the device table is the file's
    // own.
    m_cursors.assign(m_video.mDeviceInfos.size(), 0);
    return true;
}

bool RecReadWriteShot::BeginRead()
{
    if (!CheckReadOpen())
        return false;
    if (m_firstWrite) {
        Seek(m_read, m_framesStart);
        m_firstWrite = false;
    }
    return true;
}

// Common path of both frame readers: checks the indices, moves the device's cursor, then seeks to
// the stored position. With offsets 516, 816 and 1100, frame 2 is read from 1100.
bool RecReadWriteShot::ReadRecordAt(int deviceIndex, const std::string& identifier, int frameIndex)
{
    if (deviceIndex < 0 || deviceIndex >= m_video.GetTimelineCount() || frameIndex < 0
        || frameIndex >= m_video.GetTimeline(deviceIndex).mFramesCount)
        return false;
    // Set before the lookup, so the cursor stands on the requested frame even when its record is
    // not found.
    if (static_cast<std::size_t>(deviceIndex) < m_cursors.size())
        m_cursors[static_cast<std::size_t>(deviceIndex)] = frameIndex;
    const auto entry = m_offsets.find(identifier);
    // The timeline may announce more frames than the index has positions for, so the list is
    // checked separately.
    if (entry == m_offsets.end() || static_cast<std::size_t>(frameIndex) >= entry->second.size())
        return false;
    Seek(m_read, entry->second[static_cast<std::size_t>(frameIndex)]);
    return m_file.ReadFrameRecord(m_read, frameIndex, deviceIndex);
}

bool RecReadWriteShot::ReadDeviceFrame(BiString identifier, int frameIndex)
{
    if (!CheckReadOpen())
        return false;
    m_firstWrite = false;
    const std::string id = identifier.CStr();
    // An unknown identifier gives a negative index, which ReadRecordAt turns into false.
    return ReadRecordAt(m_video.FindDeviceIndex(id), id, frameIndex);
}

// Reads the same frame number for each device and stops at the first that lacks it. Devices before
// that one have already been read, so false can leave the frame partly loaded.
bool RecReadWriteShot::ReadFrame(int frameIndex)
{
    if (!CheckReadOpen())
        return false;
    m_firstWrite = false;
    for (int i = 0; i < static_cast<int>(m_video.mDeviceInfos.size()); ++i)
        if (!ReadRecordAt(i, m_video.GetDeviceInfo(i).Identifier(), frameIndex))
            return false;
    return true;
}
