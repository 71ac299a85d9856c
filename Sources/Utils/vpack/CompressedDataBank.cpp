/*
 * Keeps lists of records under names, each record with a size, a stream and the positions of its
 * chunks in that stream. AddRecord creates a record and returns its index, AppendChunk writes
 * bytes to the record's stream and notes where they went, and ReadChunk uses those notes to fetch
 * them again. The lookups go through Find and answer an unknown name or index with zero or an
 * empty value. SortRecords reorders a list, so indexes obtained before it may then mean other
 * records.
 */
#include "Sources/Utils/vpack/CompressedDataBank.h"

#include <algorithm>

namespace vpack {

// The pointer leads into the record vector, so it must not be kept across AddRecord or
// SortRecords.
const BankRecord* CompressedDataBank::Find(const std::string& name, uint64_t record) const
{
    const auto it = m_records.find(name);
    if (it == m_records.end() || record >= it->second.size())
        return nullptr;
    return &it->second[record];
}

const std::vector<std::string>& CompressedDataBank::GetNames() const
{
    return m_names;
}

uint64_t CompressedDataBank::GetRecordCount(const std::string& name) const
{
    const auto it = m_records.find(name);
    return it == m_records.end() ? 0 : it->second.size();
}

RecordSize CompressedDataBank::GetRecordSize(const std::string& name, uint64_t record) const
{
    const BankRecord* found = Find(name, record);
    return found ? found->size : RecordSize{};
}

uint64_t CompressedDataBank::GetChunkCount(const std::string& name, uint64_t record) const
{
    const BankRecord* found = Find(name, record);
    return found ? found->sizes.size() : 0;
}

// 0 stands for an unknown chunk as well as for an empty one; GetChunkCount tells which indexes
// exist.
uint64_t CompressedDataBank::GetChunkSize(const std::string& name, uint64_t record, uint64_t chunk) const
{
    const BankRecord* found = Find(name, record);
    return found && chunk < found->sizes.size() ? found->sizes[chunk] : 0;
}

bool CompressedDataBank::ReadChunk(const std::string& name, uint64_t record, uint64_t chunk,
                                   std::vector<char>& out) const
{
    const BankRecord* found = Find(name, record);
    if (!found || chunk >= found->sizes.size() || !found->stream)
        return false;
    const int64_t offset = static_cast<int64_t>(found->offsets[chunk]);
    // Seek must report exactly the requested position; otherwise the read would return bytes from
    // elsewhere in the stream.
    if (found->stream->Seek(offset) != offset || !found->stream->IsOpen())
        return false;
    const int64_t size = static_cast<int64_t>(found->sizes[chunk]);
    // out is resized before reading, so a short read returns false with out already changed, while
    // the earlier failures leave it alone.
    out.resize(found->sizes[chunk]);
    if (size == 0)
        return true;
    return found->stream->Read(out.data(), size) == size;
}

uint64_t CompressedDataBank::AddRecord(const std::string& name, RecordSize size,
                                       std::shared_ptr<vstreams::IStream> stream)
{
    // Must come before m_records[name], which creates the entry and would make HasName true. Each
    // name is thus listed once, in order of first use.
    if (!HasName(name))
        m_names.push_back(name);
    std::vector<BankRecord>& records = m_records[name];
    BankRecord record;
    record.size = size;
    record.stream = std::move(stream);
    records.push_back(std::move(record));
    return records.size() - 1;
}

bool CompressedDataBank::AppendChunk(const std::string& name, uint64_t record, const std::vector<char>& bytes)
{
    const auto it = m_records.find(name);
    if (it == m_records.end() || record >= it->second.size())
        return false;
    BankRecord& target = it->second[record];
    if (!target.stream)
        return false;
    // The chunk goes wherever the stream stands now, a position that ReadChunk also moves.
    const int64_t start = target.stream->Position();
    target.offsets.push_back(static_cast<uint64_t>(std::max<int64_t>(start, 0)));
    const int64_t count = static_cast<int64_t>(bytes.size());
    bool written = false;
    if (target.stream->IsOpen())
        written = target.stream->Write(bytes.data(), count) == count;
    // The size noted is how far the stream moved, not what was asked for. Starting at 100, a
    // 40-byte chunk that stops after 25 is kept as offset 100 and size 25, and the call returns
    // false. Both lists grow even then, so they stay parallel.
    const int64_t moved = target.stream->Position() - start;
    target.sizes.push_back(static_cast<uint64_t>(std::max<int64_t>(moved, 0)));
    return written && moved == count;
}

void CompressedDataBank::SortRecords(const std::string& name)
{
    const auto it = m_records.find(name);
    if (it == m_records.end())
        return;
    std::vector<BankRecord>& records = it->second;
    const auto area = [](const BankRecord& r) {
        // Multiplied in 64 bits: 65536 x 65536 is 4294967296, more than a 32-bit integer holds.
        return static_cast<int64_t>(r.size.width) * static_cast<int64_t>(r.size.height);
    };
    std::sort(records.begin(), records.end(),
              [&](const BankRecord& a, const BankRecord& b) { return area(a) < area(b); });
    // Being stable, this second sort keeps the area order among equal widths. Sizes 4x8, 2x9 and
    // 4x2 become 4x2, 2x9, 4x8 by area and end as 2x9, 4x2, 4x8.
    std::stable_sort(records.begin(), records.end(),
                     [](const BankRecord& a, const BankRecord& b) { return a.size.width < b.size.width; });
}

bool CompressedDataBank::HasName(const std::string& name) const
{
    return m_records.count(name) > 0;
}

} // namespace vpack
