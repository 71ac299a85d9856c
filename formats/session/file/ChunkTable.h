#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

class QIODevice;

// The chunked session file: a 12-byte header, then chunks, each a 24-byte
// header and its data. All integers are little-endian.
namespace sessionfile {

constexpr int kChunkTypeCount = 46;
constexpr int kPreviewChunk = 0;
constexpr int kCompressedSessionChunk = 19;
constexpr int kSkuChunk = 20;
constexpr int kWrittenVersion = 5;
constexpr int kOldLayoutVersion = 4;
constexpr int kFirstRefusedKind = 6;
constexpr int kHeaderSize = 12;
constexpr int kChunkHeaderSize = 24;
// Strings and SKUs longer than this are damage, not data.
constexpr int32_t kMaxStringBytes = 16 * 1024 * 1024;
// The compressed session is read and unzipped whole into one QByteArray.
constexpr int64_t kMaxCompressedSessionBytes = 1024LL * 1024 * 1024;

extern const char kMagic[4]; // "OVXM"

struct SessionFileHeader
{
    char magic[4] = {'O', 'V', 'X', 'M'};
    int32_t version = -1;
    int32_t kind = -1;

    QByteArray Encode() const;
    // False unless exactly kHeaderSize bytes are given.
    bool Decode(const QByteArray& bytes);
    bool HasMagic() const;
};

struct ChunkHeader
{
    int32_t type = -1;
    int64_t offset = -1;
    int64_t length = 0;

    // The reserved bytes are written as zero.
    QByteArray Encode() const;
    bool Decode(const QByteArray& bytes);
};

// Indexed by chunk type; an entry is present when its type equals its index
// and both offset and length are positive.
class ChunkTable
{
public:
    ChunkTable() { Clear(); }
    void Clear();
    bool IsPresent(int type) const;
    ChunkHeader* Entry(int type);
    const ChunkHeader* Entry(int type) const;
    void Set(const ChunkHeader& header);

private:
    std::array<ChunkHeader, kChunkTypeCount> m_entries;
};

enum class TableResult { Ok, NoDevice, Invalid };

// Reads chunk headers back to back from the device's position to its end.
// A header that is short, names a type outside 0..45, has an offset below 1
// or a length reaching past the end of the device is Invalid.
TableResult ReadChunkTable(QIODevice* device, ChunkTable& table);

// Little-endian int32 from 4 bytes.
int32_t DecodeInt32(const char* bytes);
QByteArray EncodeInt32(int32_t value);

} // namespace sessionfile
