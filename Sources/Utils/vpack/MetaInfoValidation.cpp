#include "Sources/Utils/vpack/MetaInfo.h"

#include <limits>

namespace vpack {
namespace {

constexpr int64_t kEnd = std::numeric_limits<int32_t>::max(); // never accepted

bool Index(int32_t v) { return v >= 0 && v < kEnd; }
bool Count(int32_t v) { return v >= 1 && v < kEnd; }
bool Length(const std::string& text, int32_t field) { return static_cast<int64_t>(text.size()) == field; }
template <class T> bool Length(const std::vector<T>& list, int32_t field) { return static_cast<int64_t>(list.size()) == field; }

// An element of `size` bytes at `offset` lies inside a range of `outer` bytes.
bool Inside(int32_t offset, int32_t size, int32_t outer)
{
    return offset < outer && static_cast<int64_t>(offset) + size <= outer;
}

bool HeaderValid(const MetaInfo& m)
{
    return Count(m.chunkCount) && Count(m.subpackCount) && Count(m.packCount) && Count(m.recordCount)
        && m.reserved == 0 && Length(m.chunks, m.chunkCount) && Length(m.subpacks, m.subpackCount)
        && Length(m.packs, m.packCount) && Length(m.records, m.recordCount);
}

bool FieldsValid(const ChunkInfo& c)
{
    return Index(c.indexInRecord) && Index(c.chunkIndex) && Index(c.subpackIndex) && Index(c.packIndex)
        && Index(c.recordIndex) && Index(c.offsetInSubpack) && Index(c.offsetInPack) && Count(c.width)
        && Count(c.height) && Count(c.size) && Count(c.digestLength) && Count(c.nameLength) && c.reserved == 0
        && Length(c.digest, c.digestLength) && Length(c.name, c.nameLength);
}

bool FieldsValid(const SubpackInfo& s)
{
    return Index(s.indexInPack) && Index(s.subpackIndex) && Index(s.packIndex) && Index(s.recordIndex)
        && Index(s.offsetInPack) && Count(s.size) && Count(s.digestLength) && Count(s.chunkCount)
        && s.reserved == 0 && Length(s.chunkIndices, s.chunkCount) && Length(s.digest, s.digestLength);
}

bool FieldsValid(const PackInfo& p)
{
    return Index(p.indexInRecord) && Index(p.packIndex) && Index(p.recordIndex) && Count(p.size)
        && Count(p.digestLength) && Count(p.subpackCount) && Count(p.chunkCount) && p.reserved == 0
        && Length(p.subpackIndices, p.subpackCount) && Length(p.digest, p.digestLength);
}

bool FieldsValid(const RecordInfo& r)
{
    return Index(r.recordIndex) && Count(r.chunkCount) && Count(r.width) && Count(r.height)
        && Count(r.subpackCount) && Count(r.packCount) && r.reserved == 0
        && Length(r.chunkIndices, r.chunkCount) && Length(r.subpackIndices, r.subpackCount)
        && Length(r.packIndices, r.packCount);
}

bool ChunkFits(const MetaInfo& m, const ChunkInfo& c)
{
    if (c.recordIndex >= m.recordCount || c.chunkIndex >= m.chunkCount || c.subpackIndex >= m.subpackCount
        || c.packIndex >= m.packCount)
        return false;
    const RecordInfo& record = m.records[c.recordIndex];
    const SubpackInfo& subpack = m.subpacks[c.subpackIndex];
    const PackInfo& pack = m.packs[c.packIndex];
    return c.indexInRecord < record.chunkCount && c.width == record.width && c.height == record.height
        && Inside(c.offsetInSubpack, c.size, subpack.size) && Inside(c.offsetInPack, c.size, pack.size);
}

bool SubpackFits(const MetaInfo& m, const SubpackInfo& s)
{
    if (s.recordIndex >= m.recordCount || s.subpackIndex >= m.subpackCount || s.packIndex >= m.packCount)
        return false;
    const RecordInfo& record = m.records[s.recordIndex];
    const PackInfo& pack = m.packs[s.packIndex];
    return s.indexInPack < record.subpackCount && Inside(s.offsetInPack, s.size, pack.size)
        && s.chunkCount <= pack.chunkCount && s.chunkCount <= record.chunkCount && s.chunkCount <= m.chunkCount;
}

bool PackFits(const MetaInfo& m, const PackInfo& p)
{
    if (p.recordIndex >= m.recordCount || p.packIndex >= m.packCount)
        return false;
    const RecordInfo& record = m.records[p.recordIndex];
    return p.indexInRecord < record.packCount && p.chunkCount <= record.chunkCount && p.chunkCount <= m.chunkCount
        && p.subpackCount <= record.subpackCount && p.subpackCount <= m.subpackCount;
}

bool RecordFits(const MetaInfo& m, const RecordInfo& r)
{
    return r.recordIndex < m.recordCount && r.chunkCount <= m.chunkCount && r.subpackCount <= m.subpackCount
        && r.packCount <= m.packCount;
}

bool SumsAgree(const MetaInfo& m)
{
    int64_t recordChunks = 0, recordSubpacks = 0, recordPacks = 0;
    for (const RecordInfo& r : m.records) {
        recordChunks += r.chunkCount;
        recordSubpacks += r.subpackCount;
        recordPacks += r.packCount;
    }
    int64_t packSubpacks = 0, packChunks = 0;
    for (const PackInfo& p : m.packs) {
        packSubpacks += p.subpackCount;
        packChunks += p.chunkCount;
    }
    int64_t subpackChunks = 0;
    for (const SubpackInfo& s : m.subpacks)
        subpackChunks += s.chunkCount;
    return recordChunks == m.chunkCount && recordSubpacks == m.subpackCount && recordPacks == m.packCount
        && packSubpacks == m.subpackCount && packChunks == m.chunkCount && subpackChunks == m.chunkCount;
}

} // namespace

bool ValidateMetaInfo(const MetaInfo& info)
{
    if (!HeaderValid(info))
        return false;
    for (const ChunkInfo& c : info.chunks)
        if (!FieldsValid(c))
            return false;
    for (const SubpackInfo& s : info.subpacks)
        if (!FieldsValid(s))
            return false;
    for (const PackInfo& p : info.packs)
        if (!FieldsValid(p))
            return false;
    for (const RecordInfo& r : info.records)
        if (!FieldsValid(r))
            return false;
    for (const ChunkInfo& c : info.chunks)
        if (!ChunkFits(info, c))
            return false;
    for (const SubpackInfo& s : info.subpacks)
        if (!SubpackFits(info, s))
            return false;
    for (const PackInfo& p : info.packs)
        if (!PackFits(info, p))
            return false;
    for (const RecordInfo& r : info.records)
        if (!RecordFits(info, r))
            return false;
    return SumsAgree(info);
}

} // namespace vpack
