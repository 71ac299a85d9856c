/*
 * Finds typed chunks in a photo session file and decodes their contents. Each reader seeks the
 * chunk's device, checks the stored length or count against the bytes left, and only then reads.
 * Lengths come in two encodings: Qt byte arrays with a big-endian 32-bit prefix, and plain blocks
 * with a little-endian 64-bit one. The devices belong to the session and may be shared between
 * chunks, so finish with one chunk before seeking another.
 */
#include "formats/vxmlegacy/PhotoSessionFile.h"

#include "Sources/Utils/vstreams/ChunkedCopy.h"

#include <QIODevice>
#include <QtEndian>

namespace vexaformat::legacy {

namespace {

// Has a side effect: a closed stream is opened. A null stream counts as not open.
bool IsOpenStream(const std::shared_ptr<vstreams::IStream>& stream)
{
    return stream && (stream->IsOpen() || stream->Open());
}

} // namespace

bool ReadStreamByteArray(QIODevice* device, QByteArray& bytes, bool skip)
{
    // Cleared first, so a failed length check or a skip leaves the result empty.
    bytes.clear();
    char head[4];
    if (!device || device->read(head, 4) != 4)
        return false;
    const quint32 length = qFromBigEndian<quint32>(head);
    // Null and empty arrays both succeed with empty bytes; callers that need data must test for
    // it.
    if (length == 0xFFFFFFFFu || length == 0)
        return true;
    // Checked before the read, so a corrupt prefix cannot ask for a huge allocation.
    if (static_cast<int64_t>(length) > device->bytesAvailable())
        return false;
    if (skip)
        return device->seek(device->pos() + length);
    bytes = device->read(length);
    return bytes.size() == static_cast<int>(length);
}

PhotoSessionFile::~PhotoSessionFile() = default;

// An entry with a zero offset or length counts as absent, as does one that carries another type.
bool PhotoSessionFile::HasChunk(int type)
{
    const sessionfile::ChunkHeader* header = GetChunkHeader(type);
    return header && header->type == type && header->offset > 0 && header->length > 0;
}

// The seek must come before the device is returned, since callers read at once from the current
// position. They borrow the pointer and do not own it.
QIODevice* PhotoSessionFile::SeekChunkDevice(int type)
{
    if (!HasChunk(type) || !SeekChunk(type))
        return nullptr;
    return GetDevice(IsChunkInSessionBuffer(type));
}

bool PhotoSessionFile::ReadUInt64(QIODevice* device, uint64_t& value)
{
    char bytes[8];
    if (!device || device->read(bytes, 8) != 8)
        return false;
    value = qFromLittleEndian<quint64>(bytes);
    return true;
}

bool PhotoSessionFile::ReadBoundedLength(QIODevice* device, int64_t& length)
{
    uint64_t value = 0;
    // Compared while still unsigned: a value above the signed range is refused here and cannot
    // turn into a negative length.
    if (!ReadUInt64(device, value) || value > static_cast<uint64_t>(device->bytesAvailable()))
        return false;
    length = static_cast<int64_t>(value);
    return true;
}

bool PhotoSessionFile::CopyBlock(QIODevice* device, int64_t length, const std::shared_ptr<vstreams::IStream>& stream,
                                 const std::function<void(double)>& progress)
{
    // An empty block is a failure here, unlike in ReadChunkBytes.
    if (length < 1 || stream->Seek(0) != 0)
        return false;
    QString error;
    // Adapts the callback and tolerates an empty one. It holds `progress` by reference, which is
    // enough because the copy finishes within this call.
    const vstreams::CopyProgress report = [&progress](float fraction, const char*) {
        if (progress)
            progress(fraction);
    };
    // A silent reporter of our own: an empty one would fall back to the global one.
    if (vstreams::CopyDeviceToStream(error, device, stream, length, "", report) != 0)
        return false;
    // Rewinds so that the next user of the stream starts at the first byte.
    return stream->Seek(0) == 0;
}

bool PhotoSessionFile::ReadChunkBytes(int type, std::vector<uint8_t>& bytes)
{
    QIODevice* device = SeekChunkDevice(type);
    int64_t length = 0;
    if (!device || !ReadBoundedLength(device, length))
        return false;
    // Read into a local so that `bytes` is unchanged on failure. A stored length of 0 succeeds
    // with an empty vector.
    std::vector<uint8_t> read(static_cast<size_t>(length));
    if (length > 0 && device->read(reinterpret_cast<char*>(read.data()), length) != length)
        return false;
    bytes = std::move(read);
    return true;
}

bool PhotoSessionFile::CopyChunkToStream(int type, const std::function<void(double)>& progress,
                                         const std::shared_ptr<vstreams::IStream>& stream)
{
    if (!IsOpenStream(stream))
        return false;
    QIODevice* device = SeekChunkDevice(type);
    int64_t length = 0;
    return device && ReadBoundedLength(device, length) && CopyBlock(device, length, stream, progress);
}

bool PhotoSessionFile::ReadVideoName(std::string& name)
{
    name.clear();
    if (QIODevice* device = SeekChunkDevice(kVideoChunk)) {
        QByteArray bytes;
        // The video data comes before its name, so the first array is skipped, not loaded.
        if (!ReadStreamByteArray(device, bytes, true) || !ReadStreamByteArray(device, bytes))
            return false;
        name = bytes.toStdString();
        // Once chunk 17 is reachable the old chunk is not tried, even when the name is empty.
        return !name.empty();
    }
    QIODevice* device = SeekChunkDevice(kOldVideoChunk);
    int64_t length = 0;
    // Here the name comes first, and an empty one is accepted.
    if (!device || !ReadBoundedLength(device, length))
        return false;
    const QByteArray bytes = device->read(length);
    if (bytes.size() != length)
        return false;
    name = bytes.toStdString();
    return true;
}

bool PhotoSessionFile::CopyVideo(const std::shared_ptr<vstreams::IStream>& stream,
                                 const std::function<void(double)>& progress)
{
    if (!IsOpenStream(stream))
        return false;
    if (QIODevice* device = SeekChunkDevice(kVideoChunk)) {
        if (progress)
            progress(0.0);
        // This path holds the whole video in memory, so progress has only its two end points.
        QByteArray data;
        if (!ReadStreamByteArray(device, data) || data.isEmpty() || stream->Seek(0) != 0
            || stream->Write(data.constData(), data.size()) != data.size() || stream->Seek(0) != 0)
            return false;
        if (progress)
            progress(1.0);
        return true;
    }
    QIODevice* device = SeekChunkDevice(kOldVideoChunk);
    int64_t nameLength = 0;
    int64_t dataLength = 0;
    // Steps over the name to reach the second length. The bounded length keeps this seek within
    // the device.
    if (!device || !ReadBoundedLength(device, nameLength) || !device->seek(device->pos() + nameLength)
        || !ReadBoundedLength(device, dataLength) || !CopyBlock(device, dataLength, stream, progress))
        return false;
    if (progress)
        progress(1.0);
    return true;
}

bool PhotoSessionFile::ReadFramesOrder(std::vector<int32_t>& order)
{
    order.clear();
    QIODevice* device = SeekChunkDevice(kFramesOrderChunk);
    uint64_t count = 0;
    // Divides the bytes left, since multiplying a corrupt count could overflow. With 10 bytes
    // left, 10 / 4 = 2, so a count of 3 is refused.
    if (!device || !ReadUInt64(device, count) || count > static_cast<uint64_t>(device->bytesAvailable()) / 4)
        return false;
    const QByteArray bytes = device->read(static_cast<qint64>(count * 4));
    if (bytes.size() != static_cast<int>(count * 4))
        return false;
    // Filled only after a complete read; on failure the order stays empty. A count of 0 succeeds.
    order.resize(count);
    for (uint64_t i = 0; i < count; ++i)
        order[i] = qFromLittleEndian<qint32>(bytes.constData() + i * 4);
    return true;
}

bool PhotoSessionFile::ReadIsStaticObject(bool& flag)
{
    QIODevice* device = SeekChunkDevice(kStaticObjectChunk);
    char byte = 0;
    if (!device || device->read(&byte, 1) != 1)
        return false;
    // Any non-zero byte means true. On failure the caller's value is left alone.
    flag = byte != 0;
    return true;
}

bool PhotoSessionFile::ReadArModelAttributes(std::vector<uint8_t>& bytes)
{
    return ReadChunkBytes(kArModelChunk, bytes);
}

} // namespace vexaformat::legacy
