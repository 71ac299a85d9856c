/*
 * Produces the byte layouts of legacy sessions for the tests. Two encodings are mixed: parts
 * written through QDataStream are big-endian, while chunk headers, blocks and image stores use the
 * little-endian helpers. The chunk functions return bare payloads; Builder puts a header before
 * each one and collects it in the file body or in a session buffer that Build compresses.
 * Positions inside headers and image stores are absolute, so chunks must be added in their final
 * order.
 */
#include "tests/formats/vxmlegacy/LegacyPhotoWriter.h"

#include "Sources/Utils/ZipBuffer/ZipBuffer.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QtEndian>

namespace legacyphoto {

namespace {

// QDataStream puts no header of its own in front, so separately streamed pieces can simply be
// joined.
template <typename Write>
QByteArray Streamed(Write write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    write(stream);
    return bytes;
}

// 24 bytes: type, four zero bytes, offset and length. NextDataOffset and Build count on this size.
QByteArray ChunkHeader(int32_t type, int64_t offset, int64_t length)
{
    return Le32(type) + QByteArray(4, '\0') + Le64(offset) + Le64(length);
}

} // namespace

QByteArray Le32(int32_t value)
{
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(value, out.data());
    return out;
}

QByteArray Le64(int64_t value)
{
    QByteArray out(8, '\0');
    qToLittleEndian<qint64>(value, out.data());
    return out;
}

// An eight-byte length and then the bytes, so "abc" takes 11 bytes.
QByteArray Block(const QByteArray& bytes)
{
    return Le64(bytes.size()) + bytes;
}

QByteArray StrokesBytes(const std::vector<Stroke>& strokes)
{
    return Streamed([&](QDataStream& s) {
        // The cast fixes the count at eight bytes on every platform.
        s << static_cast<qint64>(strokes.size());
        for (const auto& stroke : strokes) {
            // The constants 7.0 and 8.0 fill two places in the record that the tests do not
            // compare.
            s << static_cast<qint32>(stroke.color) << stroke.radius << 7.0 << 8.0
              << static_cast<qint64>(stroke.points.size());
            for (const auto& point : stroke.points)
                s << point.first << point.second;
        }
    });
}

QByteArray CurveBytes(const std::vector<std::pair<double, double>>& points)
{
    return Streamed([&](QDataStream& s) {
        s << static_cast<qint64>(points.size());
        for (const auto& point : points)
            s << point.first << point.second;
    });
}

// The reference to an array of four fixes the number of channels at compile time, so no count is
// written.
QByteArray LevelsBytes(const Levels (&channels)[4])
{
    return Streamed([&](QDataStream& s) {
        for (const auto& channel : channels) {
            s << channel.gamma;
            for (int32_t value : channel.values)
                s << static_cast<qint32>(value);
        }
    });
}

// Qt puts a four-byte big-endian length in front, unlike the eight-byte little-endian one of
// Block.
QByteArray QtByteArray(const QByteArray& bytes)
{
    return Streamed([&](QDataStream& s) { s << bytes; });
}

// The colour depends on position and seed, wrapping at 256: with seed 1, pixel (2, 3) is (56, 44,
// 70).
QImage Picture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 8 + seed * 40) % 256, (y * 8 + seed * 20) % 256, (seed * 70) % 256));
    return image;
}

// JPEG is lossy, so the tests compare the sizes of these images and not their pixels.
QByteArray Jpeg(int width, int height, int seed)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Picture(width, height, seed).save(&buffer, "JPG", 95);
    return bytes;
}

QByteArray PreviewChunk(const QImage& image)
{
    return Streamed([&](QDataStream& s) { s << image; });
}

QByteArray SkuChunk(const QByteArray& text)
{
    // The length includes the closing zero byte: "SKU-42" is stored as 7.
    return Le32(text.size() + 1) + text + QByteArray(1, '\0');
}

QByteArray VideoChunk17(const QByteArray& data, const QByteArray& name)
{
    return Streamed([&](QDataStream& s) { s << data << name; });
}

// The name comes first here, the data first in chunk 17, and the length prefixes differ too.
QByteArray VideoChunk38(const QByteArray& name, const QByteArray& data)
{
    return Block(name) + Block(data);
}

QByteArray FramesOrderChunk(const std::vector<int32_t>& order)
{
    QByteArray bytes = Le64(static_cast<int64_t>(order.size()));
    for (int32_t value : order)
        bytes += Le32(value);
    return bytes;
}

QByteArray OldParametersChunk(const OldHeader& header, const std::vector<QByteArray>& jpegs)
{
    QByteArray bytes = Streamed([&](QDataStream& s) {
        s << qint32(11) << qint32(12) << qint32(header.rotation) << header.crop << header.white << header.black
          << header.brightness << header.contrast << header.saturation;
    });
    bytes += CurveBytes(header.curve);
    bytes += Streamed([&](QDataStream& s) { s << static_cast<qint64>(jpegs.size()); });
    // The photos follow one another without lengths, so a reader has to find the end of each one
    // itself.
    for (const auto& jpeg : jpegs)
        bytes += jpeg;
    return bytes;
}

QByteArray NewParametersChunk(const NewParameters& parameters)
{
    QByteArray bytes = StrokesBytes(parameters.strokes);
    // Sixteen floats copied in the host's byte order, unlike the streamed fields around them.
    bytes += QByteArray(reinterpret_cast<const char*>(parameters.colour), 64);
    bytes += QByteArray(960, '\x77');
    bytes += CurveBytes(parameters.curve);
    bytes += LevelsBytes(parameters.levels);
    bytes += Streamed([&](QDataStream& s) {
        s << parameters.crop << qint32(parameters.mirror) << qint32(parameters.upsideDown)
          << qint32(parameters.rotation) << qint32(5) << qint32(6);
    });
    return bytes;
}

// The position is where this chunk's data will start. With position 24 and blobs of 10 and 20
// bytes, the blobs lie at 64 and 74, the entry table at 94, the order table at 222 and the end at
// 230.
QByteArray ImageStoreChunk(int64_t position, const std::vector<QByteArray>& blobs, int32_t kind,
                           const std::vector<std::pair<int, int>>& sizes, const std::vector<int32_t>& order)
{
    const auto count = static_cast<int64_t>(blobs.size());
    QByteArray data;
    std::vector<int64_t> offsets;
    for (const auto& blob : blobs) {
        offsets.push_back(position + 40 + data.size());
        data += blob;
    }
    const int64_t entryTable = position + 40 + data.size();
    const int64_t orderTable = entryTable + count * 64;
    const int64_t end = orderTable + count * 4;
    // Five numbers make the 40 bytes counted above. The second stays 40 wherever the store lies,
    // while the last three move with the position.
    QByteArray bytes = Le64(count) + Le64(40) + Le64(entryTable) + Le64(orderTable) + Le64(end) + data;
    // Each entry must come to 64 bytes, 16 from each of the first two lines' halves and 32 from
    // the third, or the order table is misplaced. There must be one size per blob.
    for (size_t i = 0; i < blobs.size(); ++i) {
        bytes += Le64(offsets[i]) + Le64(blobs[i].size());
        bytes += Le32(sizes[i].first) + Le32(sizes[i].second) + Le32(sizes[i].first) + Le32(sizes[i].second);
        bytes += Le32(kind) + Le32(kind == 1 ? 100 : 0) + Le32(0) + Le32(0) + QByteArray(16, '\0');
    }
    for (int32_t value : order)
        bytes += Le32(value);
    return bytes;
}

Builder::Builder(int version, int kind, const char* magic) : m_version(version), m_kind(kind), m_magic(magic, 4)
{
}

// The place where the next chunk's data will begin: after 24 bytes of header, and in the body also
// after the 12 bytes of magic, version and kind. Buffer positions count from the buffer's own
// start.
int64_t Builder::NextDataOffset(bool inBuffer) const
{
    return inBuffer ? m_buffer.size() + 24 : 12 + m_body.size() + 24;
}

void Builder::Add(int type, const QByteArray& data, bool inBuffer)
{
    QByteArray& target = inBuffer ? m_buffer : m_body;
    // The offset is worked out before the append changes the size it is based on.
    target += ChunkHeader(type, NextDataOffset(inBuffer), data.size()) + data;
}

QByteArray Builder::Build() const
{
    QByteArray file = m_magic + Le32(m_version) + Le32(m_kind) + m_body;
    // Without buffered chunks the file ends with the body and has no chunk 19.
    if (!m_buffer.isEmpty()) {
        const auto zipped = ZipBuffer::ZipSingleFile({m_buffer, QStringLiteral("session")});
        // Version 4 has the compressed bytes directly after the body; other versions wrap them in
        // chunk 19.
        if (m_version == 4)
            return file + (zipped ? *zipped : QByteArray());
        const QByteArray data = zipped ? *zipped : QByteArray();
        file += ChunkHeader(19, file.size() + 24, data.size()) + data;
    }
    return file;
}

void Builder::Save(const std::string& path) const
{
    QFile file(QString::fromStdString(path));
    // Truncating matters when a shorter session replaces a longer one at the same path.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(Build());
}

} // namespace legacyphoto
