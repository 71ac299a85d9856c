#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The companion index of a video file ("<video>_additional"): for every
// device and written frame, where that frame's record starts. On disk a
// sequence of 20-byte entries (int32 sequence, device index, frame index,
// int64 position) grouped by device.
class RecAdditionalFile
{
public:
    struct AdditionalEntry
    {
        std::int32_t sequence = 0;
        std::int32_t deviceIndex = 0;
        std::int32_t frameIndex = 0;
        std::int64_t position = 0;
    };

    virtual ~RecAdditionalFile() = default;

    void SetFileName(const char* text) { m_fileName = text ? text : ""; }
    const std::string& FileName() const { return m_fileName; }
    void SetDeviceCount(int n);
    int DeviceCount() const { return static_cast<int>(m_entries.size()); }
    // Keeps the device lists and the running sequence number.
    void ClearEntries();
    void AddEntry(std::int32_t sequence, std::int32_t deviceIndex, std::int32_t frameIndex, std::int64_t position);
    void AddNextEntry(std::int32_t deviceIndex, std::int32_t frameIndex, std::int64_t position);
    void CopyFrom(const RecAdditionalFile& other);
    // Position of the n-th entry of the device, or -1 (reported).
    std::int64_t GetPosition(int deviceIndex, int n) const;
    const std::vector<AdditionalEntry>& Entries(int deviceIndex) const { return m_entries[static_cast<std::size_t>(deviceIndex)]; }
    std::int32_t NextSequence() const { return m_nextSequence; }

    bool LoadEntries();
    // A name containing ".rbv" writes nothing and answers true.
    bool SaveEntries();
    // Entries first..last of every device into the named file; fails at the
    // first device whose list does not hold the range (what was written
    // before stays).
    bool SaveEntryRange(int first, int last, const char* name);

private:
    std::int32_t m_nextSequence = 0;
    std::string m_fileName;
    std::vector<std::vector<AdditionalEntry>> m_entries;
};
