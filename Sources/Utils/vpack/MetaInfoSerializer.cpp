#include "Sources/Utils/vpack/MetaInfoSerializer.h"

#include <cstring>
#include <limits>

namespace vpack {
namespace {

constexpr int32_t kEnd = std::numeric_limits<int32_t>::max();

// Little-endian int32 fields in and out of a fixed part.
class FieldWriter
{
public:
    void Put(int32_t value)
    {
        const uint32_t u = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class FieldReader
{
public:
    explicit FieldReader(const std::string& bytes) : m_bytes(bytes) {}
    int32_t Next()
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(static_cast<unsigned char>(m_bytes[m_at + i])) << (8 * i);
        m_at += 4;
        return static_cast<int32_t>(u);
    }

private:
    const std::string& m_bytes;
    size_t m_at = 0;
};

bool WriteAll(vstreams::IStream& stream, const char* data, size_t size)
{
    if (size == 0)
        return true;
    return stream.Write(data, static_cast<int64_t>(size)) == static_cast<int64_t>(size);
}

bool WriteText(vstreams::IStream& stream, const std::string& text) { return WriteAll(stream, text.data(), text.size()); }

bool WriteList(vstreams::IStream& stream, const std::vector<int32_t>& list)
{
    FieldWriter fields;
    for (int32_t value : list)
        fields.Put(value);
    return WriteText(stream, fields.Bytes());
}

// Reads from a stream whose size is known, refusing any length that runs
// past the end before a buffer grows for it.
class BoundedReader
{
public:
    explicit BoundedReader(vstreams::IStream& stream) : m_stream(stream), m_size(stream.Size()) {}

    bool Bytes(int64_t count, std::string& out)
    {
        const int64_t at = m_stream.Position();
        if (count < 0 || at < 0 || m_size < 0 || count > m_size - at)
            return false;
        out.assign(static_cast<size_t>(count), '\0');
        return count == 0 || m_stream.Read(&out[0], count) == count;
    }

    bool List(int32_t count, std::vector<int32_t>& out)
    {
        std::string bytes;
        if (count < 0 || !Bytes(static_cast<int64_t>(count) * 4, bytes))
            return false;
        FieldReader fields(bytes);
        out.resize(static_cast<size_t>(count));
        for (int32_t& value : out)
            value = fields.Next();
        return true;
    }

    // Whether `count` elements of at least `each` bytes can still follow.
    bool Room(int32_t count, int64_t each) const
    {
        const int64_t at = m_stream.Position();
        return at >= 0 && static_cast<int64_t>(count) * each <= m_size - at;
    }

private:
    vstreams::IStream& m_stream;
    int64_t m_size;
};

bool IndexOk(int32_t v) { return v >= 0 && v < kEnd; }
bool CountOk(int32_t v) { return v >= 1 && v < kEnd; }

bool WriteChunk(vstreams::IStream& s, const ChunkInfo& c)
{
    FieldWriter f;
    for (int32_t v : {c.indexInRecord, c.chunkIndex, c.subpackIndex, c.packIndex, c.recordIndex, c.width, c.height,
                      c.offsetInSubpack, c.offsetInPack, c.size, c.digestLength, c.nameLength, c.reserved})
        f.Put(v);
    return WriteText(s, f.Bytes()) && WriteText(s, c.digest) && WriteText(s, c.name);
}

bool WriteSubpack(vstreams::IStream& s, const SubpackInfo& p)
{
    FieldWriter f;
    for (int32_t v : {p.indexInPack, p.subpackIndex, p.packIndex, p.recordIndex, p.offsetInPack, p.size,
                      p.digestLength, p.chunkCount, p.reserved})
        f.Put(v);
    return WriteText(s, f.Bytes()) && WriteText(s, p.digest) && WriteList(s, p.chunkIndices);
}

bool WritePack(vstreams::IStream& s, const PackInfo& p)
{
    FieldWriter f;
    for (int32_t v : {p.indexInRecord, p.packIndex, p.recordIndex, p.size, p.digestLength, p.subpackCount,
                      p.chunkCount, p.reserved})
        f.Put(v);
    return WriteText(s, f.Bytes()) && WriteText(s, p.digest) && WriteList(s, p.subpackIndices);
}

bool WriteRecord(vstreams::IStream& s, const RecordInfo& r)
{
    FieldWriter f;
    for (int32_t v : {r.recordIndex, r.chunkCount, r.width, r.height, r.subpackCount, r.packCount, r.reserved})
        f.Put(v);
    return WriteText(s, f.Bytes()) && WriteList(s, r.chunkIndices) && WriteList(s, r.subpackIndices)
        && WriteList(s, r.packIndices);
}

bool ReadChunk(BoundedReader& in, ChunkInfo& c)
{
    std::string bytes;
    if (!in.Bytes(kChunkInfoBytes, bytes))
        return false;
    FieldReader f(bytes);
    for (int32_t* v : {&c.indexInRecord, &c.chunkIndex, &c.subpackIndex, &c.packIndex, &c.recordIndex, &c.width,
                       &c.height, &c.offsetInSubpack, &c.offsetInPack, &c.size, &c.digestLength, &c.nameLength,
                       &c.reserved})
        *v = f.Next();
    const bool ranges = IndexOk(c.indexInRecord) && IndexOk(c.chunkIndex) && IndexOk(c.subpackIndex)
        && IndexOk(c.packIndex) && IndexOk(c.recordIndex) && IndexOk(c.offsetInSubpack) && IndexOk(c.offsetInPack)
        && CountOk(c.width) && CountOk(c.height) && CountOk(c.size) && CountOk(c.digestLength)
        && CountOk(c.nameLength) && c.reserved == 0;
    return ranges && in.Bytes(c.digestLength, c.digest) && in.Bytes(c.nameLength, c.name);
}

bool ReadSubpack(BoundedReader& in, SubpackInfo& p)
{
    std::string bytes;
    if (!in.Bytes(kSubpackInfoBytes, bytes))
        return false;
    FieldReader f(bytes);
    for (int32_t* v : {&p.indexInPack, &p.subpackIndex, &p.packIndex, &p.recordIndex, &p.offsetInPack, &p.size,
                       &p.digestLength, &p.chunkCount, &p.reserved})
        *v = f.Next();
    const bool ranges = IndexOk(p.indexInPack) && IndexOk(p.subpackIndex) && IndexOk(p.packIndex)
        && IndexOk(p.recordIndex) && IndexOk(p.offsetInPack) && CountOk(p.size) && CountOk(p.digestLength)
        && CountOk(p.chunkCount) && p.reserved == 0;
    return ranges && in.Bytes(p.digestLength, p.digest) && in.List(p.chunkCount, p.chunkIndices);
}

bool ReadPack(BoundedReader& in, PackInfo& p)
{
    std::string bytes;
    if (!in.Bytes(kPackInfoBytes, bytes))
        return false;
    FieldReader f(bytes);
    for (int32_t* v : {&p.indexInRecord, &p.packIndex, &p.recordIndex, &p.size, &p.digestLength, &p.subpackCount,
                       &p.chunkCount, &p.reserved})
        *v = f.Next();
    const bool ranges = IndexOk(p.indexInRecord) && IndexOk(p.packIndex) && IndexOk(p.recordIndex)
        && CountOk(p.size) && CountOk(p.digestLength) && CountOk(p.subpackCount) && CountOk(p.chunkCount)
        && p.reserved == 0;
    return ranges && in.Bytes(p.digestLength, p.digest) && in.List(p.subpackCount, p.subpackIndices);
}

bool ReadRecord(BoundedReader& in, RecordInfo& r)
{
    std::string bytes;
    if (!in.Bytes(kRecordInfoBytes, bytes))
        return false;
    FieldReader f(bytes);
    for (int32_t* v : {&r.recordIndex, &r.chunkCount, &r.width, &r.height, &r.subpackCount, &r.packCount,
                       &r.reserved})
        *v = f.Next();
    const bool ranges = IndexOk(r.recordIndex) && CountOk(r.chunkCount) && CountOk(r.width) && CountOk(r.height)
        && CountOk(r.subpackCount) && CountOk(r.packCount) && r.reserved == 0;
    return ranges && in.List(r.chunkCount, r.chunkIndices) && in.List(r.subpackCount, r.subpackIndices)
        && in.List(r.packCount, r.packIndices);
}

template <class T, class Reader>
bool ReadTable(BoundedReader& in, int32_t count, int64_t fixedBytes, std::vector<T>& table, Reader read)
{
    if (!in.Room(count, fixedBytes))
        return false;
    table.assign(static_cast<size_t>(count), T{});
    for (T& element : table)
        if (!read(in, element))
            return false;
    return true;
}

} // namespace

MetaInfoSerializerImp::MetaInfoSerializerImp(const std::string& name, MetaInfo info)
    : m_magic(vstreams::MakeMagicSymbols(name))
    , m_info(std::move(info))
{
}

bool MetaInfoSerializerImp::WriteTo(std::shared_ptr<vstreams::IStream> stream)
{
    if (!stream || !ValidateMetaInfo(m_info) || !m_magic->WriteTo(stream))
        return false;
    FieldWriter header;
    for (int32_t v : {m_info.chunkCount, m_info.subpackCount, m_info.packCount, m_info.recordCount, m_info.reserved})
        header.Put(v);
    if (!WriteText(*stream, header.Bytes()))
        return false;
    for (const ChunkInfo& c : m_info.chunks)
        if (!WriteChunk(*stream, c))
            return false;
    for (const SubpackInfo& s : m_info.subpacks)
        if (!WriteSubpack(*stream, s))
            return false;
    for (const PackInfo& p : m_info.packs)
        if (!WritePack(*stream, p))
            return false;
    for (const RecordInfo& r : m_info.records)
        if (!WriteRecord(*stream, r))
            return false;
    return true;
}

bool MetaInfoSerializerImp::ReadFrom(std::shared_ptr<vstreams::IStream> stream)
{
    if (!stream || stream->Size() < kMinMetaInfoBlockBytes)
        return false;
    if (!m_magic->ReadFrom(stream) || !m_magic->Matches())
        return false;
    BoundedReader in(*stream);
    std::string bytes;
    if (!in.Bytes(kMetaHeaderBytes, bytes))
        return false;
    FieldReader header(bytes);
    for (int32_t* v : {&m_info.chunkCount, &m_info.subpackCount, &m_info.packCount, &m_info.recordCount,
                       &m_info.reserved})
        *v = header.Next();
    if (!CountOk(m_info.chunkCount) || !CountOk(m_info.subpackCount) || !CountOk(m_info.packCount)
        || !CountOk(m_info.recordCount) || m_info.reserved != 0)
        return false;
    const bool read = ReadTable(in, m_info.chunkCount, kChunkInfoBytes, m_info.chunks, ReadChunk)
        && ReadTable(in, m_info.subpackCount, kSubpackInfoBytes, m_info.subpacks, ReadSubpack)
        && ReadTable(in, m_info.packCount, kPackInfoBytes, m_info.packs, ReadPack)
        && ReadTable(in, m_info.recordCount, kRecordInfoBytes, m_info.records, ReadRecord);
    return read && ValidateMetaInfo(m_info);
}

const MetaInfo* MetaInfoSerializerImp::GetMetaInfo() const
{
    return &m_info;
}

std::unique_ptr<IMetaInfoSerializer> CreateMetaInfoSerializer(const std::string& name, MetaInfo info)
{
    return std::make_unique<MetaInfoSerializerImp>(name, std::move(info));
}

} // namespace vpack
