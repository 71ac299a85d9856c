#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

// Session files assembled byte by byte, independent of the writer under test.
namespace sessionfixtures {

inline QByteArray Int32(int32_t value)
{
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(value, out.data());
    return out;
}

inline QByteArray Int64(int64_t value)
{
    QByteArray out(8, '\0');
    qToLittleEndian<qint64>(value, out.data());
    return out;
}

inline QByteArray Header(int32_t version, int32_t kind, const char* magic = "OVXM")
{
    return QByteArray(magic, 4) + Int32(version) + Int32(kind);
}

inline QByteArray ChunkHeaderBytes(int32_t type, int64_t offset, int64_t length)
{
    return Int32(type) + QByteArray(4, '\x5A') + Int64(offset) + Int64(length);
}

// Appends one chunk whose offset points right after its header.
inline void AppendChunk(QByteArray& file, int32_t type, const QByteArray& data)
{
    const int64_t offset = file.size() + 24;
    file += ChunkHeaderBytes(type, offset, data.size()) + data;
}

// The length-prefixed, zero-terminated form of strings and SKUs.
inline QByteArray CountedText(const QByteArray& text)
{
    return Int32(text.size() + 1) + text + QByteArray(1, '\0');
}

} // namespace sessionfixtures
