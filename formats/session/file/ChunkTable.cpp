/*
 * Converts the session file's headers to and from bytes and builds an index of its chunks. PutLE
 * and GetLE handle the byte order, and the header structs call them at fixed positions.
 * ReadChunkTable goes from chunk to chunk, decoding each header, storing it through
 * ChunkTable::Set and jumping over the data. It starts at the device's current position, so a file
 * header has to be consumed first.
 */
#include "formats/session/file/ChunkTable.h"

#include <QIODevice>

#include <cstring>

namespace sessionfile {

const char kMagic[4] = {'O', 'V', 'X', 'M'};

namespace {

void PutLE(char* out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t GetLE(const char* in, int width)
{
    uint64_t value = 0;
    // Going through unsigned char stops a byte such as 0xFF from sign-extending and setting all
    // the higher bits.
    for (int i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return value;
}

} // namespace

int32_t DecodeInt32(const char* bytes)
{
    return static_cast<int32_t>(static_cast<uint32_t>(GetLE(bytes, 4)));
}

QByteArray EncodeInt32(int32_t value)
{
    QByteArray out(4, '\0');
    PutLE(out.data(), static_cast<uint32_t>(value), 4);
    return out;
}

QByteArray SessionFileHeader::Encode() const
{
    QByteArray out(kHeaderSize, '\0');
    std::memcpy(out.data(), magic, 4);
    PutLE(out.data() + 4, static_cast<uint32_t>(version), 4);
    PutLE(out.data() + 8, static_cast<uint32_t>(kind), 4);
    return out;
}

bool SessionFileHeader::Decode(const QByteArray& bytes)
{
    // A read cut short by the end of the file arrives here as a smaller array, and the fields then
    // keep their old values.
    if (bytes.size() != kHeaderSize)
        return false;
    std::memcpy(magic, bytes.constData(), 4);
    version = DecodeInt32(bytes.constData() + 4);
    kind = DecodeInt32(bytes.constData() + 8);
    return true;
}

bool SessionFileHeader::HasMagic() const
{
    return std::memcmp(magic, kMagic, 4) == 0;
}

QByteArray ChunkHeader::Encode() const
{
    QByteArray out(kChunkHeaderSize, '\0');
    PutLE(out.data(), static_cast<uint32_t>(type), 4);
    // The type fills bytes 0 to 3 and bytes 4 to 7 stay zero, so the two 64-bit fields start at 8
    // and 16.
    PutLE(out.data() + 8, static_cast<uint64_t>(offset), 8);
    PutLE(out.data() + 16, static_cast<uint64_t>(length), 8);
    return out;
}

bool ChunkHeader::Decode(const QByteArray& bytes)
{
    if (bytes.size() != kChunkHeaderSize)
        return false;
    type = DecodeInt32(bytes.constData());
    offset = static_cast<int64_t>(GetLE(bytes.constData() + 8, 8));
    length = static_cast<int64_t>(GetLE(bytes.constData() + 16, 8));
    return true;
}

void ChunkTable::Clear()
{
    m_entries.fill(ChunkHeader{});
}

bool ChunkTable::IsPresent(int type) const
{
    const ChunkHeader* entry = Entry(type);
    return entry && entry->type == type && entry->length > 0 && entry->offset > 0;
}

ChunkHeader* ChunkTable::Entry(int type)
{
    return type >= 0 && type < kChunkTypeCount ? &m_entries[static_cast<size_t>(type)] : nullptr;
}

const ChunkHeader* ChunkTable::Entry(int type) const
{
    return type >= 0 && type < kChunkTypeCount ? &m_entries[static_cast<size_t>(type)] : nullptr;
}

void ChunkTable::Set(const ChunkHeader& header)
{
    // A type outside the table is ignored, and a repeated type replaces the earlier entry.
    if (ChunkHeader* entry = Entry(header.type))
        *entry = header;
}

TableResult ReadChunkTable(QIODevice* device, ChunkTable& table)
{
    if (!device || !device->isOpen())
        return TableResult::NoDevice;
    const int64_t size = device->size();
    while (!device->atEnd()) {
        ChunkHeader header;
        if (!header.Decode(device->read(kChunkHeaderSize)))
            return TableResult::Invalid;
        // The unsigned cast folds two tests into one: type -1 becomes 4294967295, which is refused
        // just as 46 is.
        if (static_cast<uint32_t>(header.type) >= static_cast<uint32_t>(kChunkTypeCount)
            || header.offset < 1)
            return TableResult::Invalid;
        const int64_t position = device->pos();
        // Subtracting avoids an overflow in position + length. With a 100-byte file and the first
        // data at 36, a length of 64 passes and 65 fails.
        if (header.length > size - position)
            return TableResult::Invalid; // the data was cut off
        table.Set(header);
        if (header.length > 0 && !device->seek(position + header.length))
            return TableResult::Invalid;
    }
    return TableResult::Ok;
}

} // namespace sessionfile
