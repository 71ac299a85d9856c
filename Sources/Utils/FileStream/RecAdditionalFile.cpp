/*
 * Keeps one list of frame positions per device and moves the lists to and from a file of
 * fixed-size entries. SetDeviceCount has to come first: AddEntry drops devices without a list, and
 * LoadEntries refuses to run with none. A writer then calls AddNextEntry per frame and SaveEntries
 * at the end; a reader calls LoadEntries and then GetPosition.
 */
#include "Sources/Utils/FileStream/RecAdditionalFile.h"

#include "Sources/Utils/FileStream/FileStreamLog.h"

#include "Sources/Utils/BinaryStreams/StdioFile.h"

#include <cstring>

namespace {

constexpr int kEntryBytes = 20;

bool WriteEntry(StdioFile& file, const RecAdditionalFile::AdditionalEntry& e)
{
    // Fields in little-endian order, as every recording file.
    unsigned char bytes[kEntryBytes];
    const std::uint32_t ints[3] = {static_cast<std::uint32_t>(e.sequence), static_cast<std::uint32_t>(e.deviceIndex),
                                   static_cast<std::uint32_t>(e.frameIndex)};
    // The cast keeps the low byte of each shift, so 0x01020304 is stored as 04 03 02 01. Working
    // on unsigned values lets negative numbers survive the round trip.
    for (int f = 0; f < 3; ++f)
        for (int b = 0; b < 4; ++b)
            bytes[f * 4 + b] = static_cast<unsigned char>(ints[f] >> (8 * b));
    const std::uint64_t position = static_cast<std::uint64_t>(e.position);
    // The position follows the three 4-byte fields, at bytes 12 to 19.
    for (int b = 0; b < 8; ++b)
        bytes[12 + b] = static_cast<unsigned char>(position >> (8 * b));
    return file.Write(bytes, kEntryBytes);
}

// Starts at the highest byte and shifts it up: 04 03 02 01 gives 0x01020304 again. The count may
// be at most 8.
std::uint64_t LittleEndian(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int b = count - 1; b >= 0; --b)
        value = (value << 8) | bytes[b];
    return value;
}

bool OpenForWriting(StdioFile& file, const std::string& name)
{
    if (file.Open(BiString(name.c_str()), StdioFile::WriteMode))
        return true;
    LogFileStreamError("Additional file not found while writing");
    return false;
}

} // namespace

// Devices that remain keep their entries; lowering the count drops the lists beyond it. A negative
// count acts as zero.
void RecAdditionalFile::SetDeviceCount(int n)
{
    m_entries.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
}

void RecAdditionalFile::ClearEntries()
{
    for (auto& list : m_entries)
        list.clear();
}

void RecAdditionalFile::AddEntry(std::int32_t sequence, std::int32_t deviceIndex, std::int32_t frameIndex,
                                 std::int64_t position)
{
    // Also guards LoadEntries, where the index comes from the file: an entry for an unknown device
    // is skipped and loading goes on.
    if (deviceIndex < 0 || deviceIndex >= DeviceCount())
        return;
    m_entries[static_cast<std::size_t>(deviceIndex)].push_back({sequence, deviceIndex, frameIndex, position});
}

// The sequence runs across all devices, and a number is used up even when AddEntry drops the
// entry.
void RecAdditionalFile::AddNextEntry(std::int32_t deviceIndex, std::int32_t frameIndex, std::int64_t position)
{
    AddEntry(m_nextSequence++, deviceIndex, frameIndex, position);
}

// The running sequence number is not copied; this object goes on with its own.
void RecAdditionalFile::CopyFrom(const RecAdditionalFile& other)
{
    m_fileName = other.m_fileName;
    m_entries = other.m_entries;
}

// Here n counts entries within the device's list; the stored frameIndex is not consulted.
std::int64_t RecAdditionalFile::GetPosition(int deviceIndex, int n) const
{
    if (deviceIndex < 0 || deviceIndex >= DeviceCount()) {
        LogFileStreamError("No deviceId = %d in additional file info", {QString::number(deviceIndex)});
        return -1;
    }
    const auto& list = m_entries[static_cast<std::size_t>(deviceIndex)];
    if (n < 0 || n >= static_cast<int>(list.size())) {
        LogFileStreamError("No frameId = %d in additional file info", {QString::number(n)});
        return -1;
    }
    return list[static_cast<std::size_t>(n)].position;
}

bool RecAdditionalFile::LoadEntries()
{
    if (m_fileName.empty()) {
        LogFileStreamError("No additional file name specified");
        return false;
    }
    if (DeviceCount() == 0) {
        LogFileStreamError("No device data loaded to additional file");
        return false;
    }
    // Happens before the file is opened, so after a failed open the lists are empty and not those
    // of the previous load.
    ClearEntries();
    StdioFile file;
    if (!file.Open(BiString(m_fileName.c_str()), StdioFile::ReadMode)) {
        LogFileStreamError("Additional file not found while reading");
        return false;
    }
    // Entries are read one by one, so a forged file can grow the lists by no
    // more than its own size.
    unsigned char bytes[kEntryBytes];
    // Ends at the first read that fails, which is also the normal end of the file.
    while (file.Read(bytes, kEntryBytes)) {
        AddEntry(static_cast<std::int32_t>(LittleEndian(bytes, 4)), static_cast<std::int32_t>(LittleEndian(bytes + 4, 4)),
                 static_cast<std::int32_t>(LittleEndian(bytes + 8, 4)),
                 static_cast<std::int64_t>(LittleEndian(bytes + 12, 8)));
    }
    file.Close();
    return true;
}

bool RecAdditionalFile::SaveEntries()
{
    if (m_fileName.empty()) {
        LogFileStreamError("No additional file name specified");
        return false;
    }
    // The text may stand anywhere in the name. This way out also leaves the sequence number as it
    // is.
    if (m_fileName.find(".rbv") != std::string::npos)
        return true;
    StdioFile file;
    if (!OpenForWriting(file, m_fileName))
        return false;
    for (const auto& list : m_entries)
        for (const AdditionalEntry& entry : list)
            WriteEntry(file, entry);
    // The next recording numbers its entries from 0 again; the entries themselves stay in memory
    // until ClearEntries.
    m_nextSequence = 0;
    return file.Close();
}

bool RecAdditionalFile::SaveEntryRange(int first, int last, const char* name)
{
    const std::string target = name ? name : "";
    if (target.empty()) {
        LogFileStreamError("No additional file name specified");
        return false;
    }
    if (target.find(".rbv") != std::string::npos)
        return true;
    StdioFile file;
    if (!OpenForWriting(file, target))
        return false;
    for (const auto& list : m_entries) {
        const int count = static_cast<int>(list.size());
        // The range is checked against each device's own list: first 2 and last 4 need at least
        // five entries in it and write three. A device with an empty list therefore fails the
        // call.
        if (first < 0 || first >= count) {
            LogFileStreamError("Range start position is out of additional file data range");
            file.Close();
            return false;
        }
        if (last < 0 || last >= count) {
            LogFileStreamError("Range end position is out of additional file data range");
            file.Close();
            return false;
        }
        for (int i = first; i <= last; ++i)
            WriteEntry(file, list[static_cast<std::size_t>(i)]);
    }
    return file.Close();
}
