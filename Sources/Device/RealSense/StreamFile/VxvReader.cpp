/*
 * Opens a stream file from a path or a device, decodes its header and builds a table of frame
 * stamps and offsets, through which ReadFrame fetches frames in any order. The table comes from
 * the index at the end of the file when that passes the checks in LoadIndex; otherwise
 * RecoverIndex walks the frames from the front. Both rely on all frames having one size, so Open
 * sets m_firstFrame and m_frameBytes before calling either. All reads go through ReadAt, which
 * moves the position of the device.
 */
#include "Sources/Device/RealSense/StreamFile/VxvReader.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace vxv {

namespace {

// Longest possible header: magic, model, serial length and bytes, four
// sizes, two calibrations of 21 floats.
constexpr int64_t kMaxHeaderBytes = 8 + 4 + 2 + kMaxSerialBytes + 16 + 2 * 21 * 4;

} // namespace

bool Reader::Open(const QString& path, QString& error)
{
    Close();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        error = file->errorString();
        return false;
    }
    m_owned = std::move(file);
    // m_owned is set before this call so that the other overload recognises the device as its own
    // and skips Close, which would delete the file just opened.
    if (!Open(m_owned.get(), error)) {
        m_owned.reset();
        return false;
    }
    return true;
}

bool Reader::Open(QIODevice* device, QString& error)
{
    if (device != m_owned.get())
        Close();
    m_device = device;
    const int64_t fileSize = device->size();
    QByteArray head;
    // A file shorter than the longest possible header is read whole; DecodeHeader then decides
    // whether the bytes suffice and returns where the first frame starts, or a negative value.
    if (!ReadAt(0, std::min(fileSize, kMaxHeaderBytes), head)) {
        error = QStringLiteral("cannot read the stream header");
        m_device = nullptr;
        return false;
    }
    m_firstFrame = format::DecodeHeader(head, m_header, error);
    if (m_firstFrame < 0) {
        m_device = nullptr;
        return false;
    }
    m_frameBytes = format::FrameBytes(m_header);
    // A rejected index is no error: Open still succeeds, possibly with no frames at all.
    if (!LoadIndex(fileSize))
        RecoverIndex(fileSize);
    return true;
}

void Reader::Close()
{
    // A device passed in from outside is only let go of here, neither closed nor deleted.
    m_device = nullptr;
    m_owned.reset();
    m_index.clear();
    m_header = Header();
    m_recovered = false;
}

bool Reader::ReadAt(int64_t offset, int64_t bytes, QByteArray& out)
{
    if (offset < 0 || bytes < 0 || offset + bytes > m_device->size() || !m_device->seek(offset))
        return false;
    out = m_device->read(bytes);
    // A device may deliver fewer bytes than asked for, so the length is compared even after the
    // range check.
    return out.size() == bytes;
}

// The index is used only when every entry is exactly where the frames of a
// well-formed file lie, so a damaged index cannot point a read elsewhere.
bool Reader::LoadIndex(int64_t fileSize)
{
    QByteArray trailer;
    // The first 8 bytes of the trailer give the offset of the index, the next 8 the end marker.
    if (fileSize < m_firstFrame + format::kTrailerBytes ||
        !ReadAt(fileSize - format::kTrailerBytes, format::kTrailerBytes, trailer) ||
        std::memcmp(trailer.constData() + 8, format::kEndMagic, 8) != 0)
        return false;
    const int64_t indexOffset = qFromLittleEndian<int64_t>(trailer.constData());
    // 12 bytes is the smallest index, one without entries: 8 bytes of marker and a 4-byte count.
    if (indexOffset < m_firstFrame || indexOffset > fileSize - format::kTrailerBytes - 12)
        return false;
    const int64_t framesSpan = indexOffset - m_firstFrame;
    if (framesSpan % m_frameBytes != 0)
        return false;
    const int64_t count = framesSpan / m_frameBytes;
    QByteArray index;
    // The index must fill the space up to the trailer exactly. With 3 frames before it that is 12
    // + 16 * 3 = 60 bytes, and the stored count must also be 3.
    if (fileSize - format::kTrailerBytes - indexOffset != 12 + 16 * count ||
        !ReadAt(indexOffset, 12 + 16 * count, index) || std::memcmp(index.constData(), format::kIndexMagic, 8) != 0 ||
        qFromLittleEndian<uint32_t>(index.constData() + 8) != uint64_t(count))
        return false;
    std::vector<IndexEntry> entries(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const char* e = index.constData() + 12 + 16 * i;
        entries[size_t(i)] = {qFromLittleEndian<int64_t>(e), qFromLittleEndian<int64_t>(e + 8)};
        if (entries[size_t(i)].offset != m_firstFrame + i * m_frameBytes)
            return false;
    }
    // The table is replaced only after every entry has passed, so a rejected index leaves nothing
    // behind in it.
    m_index = std::move(entries);
    m_recovered = false;
    return true;
}

void Reader::RecoverIndex(int64_t fileSize)
{
    m_recovered = true;
    m_index.clear();
    // The division drops a last frame that was cut short: room for two and a half frames gives 2.
    // Bytes of a damaged index may be counted here too, but the marker test below ends the walk
    // there.
    const int64_t complete = (fileSize - m_firstFrame) / m_frameBytes;
    QByteArray prefix;
    for (int64_t i = 0; i < complete; ++i) {
        const int64_t offset = m_firstFrame + i * m_frameBytes;
        if (!ReadAt(offset, 12, prefix) || std::memcmp(prefix.constData(), format::kFrameMagic, 4) != 0)
            break;
        m_index.push_back({qFromLittleEndian<int64_t>(prefix.constData() + 4), offset});
    }
}

bool Reader::ReadFrame(int index, Frame& frame, QString& error)
{
    if (!m_device || index < 0 || index >= FrameCount()) {
        error = QStringLiteral("no frame %1").arg(index);
        return false;
    }
    QByteArray bytes;
    // The marker is tested again because LoadIndex compares only offsets and never looks at the
    // frames themselves. Up to this point `frame` is untouched, so a failed read keeps its old
    // content.
    if (!ReadAt(m_index[size_t(index)].offset, m_frameBytes, bytes) ||
        std::memcmp(bytes.constData(), format::kFrameMagic, 4) != 0) {
        error = QStringLiteral("frame %1 cannot be read").arg(index);
        return false;
    }
    const char* p = bytes.constData() + 4;
    frame.stamp = qFromLittleEndian<int64_t>(p);
    p += 8;
    for (double& v : frame.pose) {
        // The pose value travels as a 64-bit integer so that the byte order is converted before
        // the bits are taken as a double.
        const uint64_t bits = qFromLittleEndian<uint64_t>(p);
        std::memcpy(&v, &bits, 8);
        p += 8;
    }
    frame.bgra = QByteArray(p, int(m_header.ColorBytes()));
    p += m_header.ColorBytes();
    frame.depth.resize(size_t(m_header.DepthBytes() / 2));
    for (uint16_t& d : frame.depth) {
        d = qFromLittleEndian<uint16_t>(p);
        p += 2;
    }
    return true;
}

int Reader::FindFrameAtOrAfter(int64_t stamp) const
{
    // The scan runs in file order and does not need sorted stamps. For stamps 10, 20, 30 a search
    // for 15 gives 1 and a search for 31 gives -1.
    for (size_t i = 0; i < m_index.size(); ++i)
        if (m_index[i].stamp >= stamp)
            return int(i);
    return -1;
}

} // namespace vxv
