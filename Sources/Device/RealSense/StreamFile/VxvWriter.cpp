/*
 * Writes a stream file strictly from front to back: Open puts down the header, Append adds frames
 * of one fixed size, and Close adds the index and a trailer that points to it. Append notes the
 * stamp and offset of each written frame in m_index, and Close turns that list into the index.
 */
#include "Sources/Device/RealSense/StreamFile/VxvWriter.h"

#include <QtEndian>

#include <cstring>

namespace vxv {

namespace {

// Writes the value in little-endian order on any host. The size of T decides how many bytes are
// written, so callers name the type where the file layout depends on it.
template <typename T>
void Put(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, int(sizeof(T)));
}

void PutDouble(QByteArray& out, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    Put(out, bits);
}

} // namespace

Writer::~Writer()
{
    Close();
}

bool Writer::Open(const QString& path, const Header& header, QString& error)
{
    // A recording that is still open gets its index before the new one starts.
    Close();
    if (!header.IsValid()) {
        error = QStringLiteral("invalid stream header");
        return false;
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = m_file.errorString();
        return false;
    }
    const QByteArray bytes = format::EncodeHeader(header);
    if (m_file.write(bytes) != bytes.size()) {
        error = m_file.errorString();
        m_file.close();
        return false;
    }
    // The entries are cleared here and not in Close, so FrameCount still answers after closing.
    m_header = header;
    m_index.clear();
    return true;
}

bool Writer::Append(const Frame& frame, QString& error)
{
    if (!m_file.isOpen()) {
        error = QStringLiteral("stream file not open");
        return false;
    }
    // Readers find frame i by multiplying i with the frame size, so a single frame of another size
    // would shift all later ones.
    if (frame.bgra.size() != m_header.ColorBytes() || int64_t(frame.depth.size()) * 2 != m_header.DepthBytes()) {
        error = QStringLiteral("frame sizes differ from the stream's");
        return false;
    }
    QByteArray bytes;
    bytes.reserve(int(format::FrameBytes(m_header)));
    bytes.append(format::kFrameMagic, 4);
    Put<int64_t>(bytes, frame.stamp);
    for (double v : frame.pose)
        PutDouble(bytes, v);
    bytes.append(frame.bgra);
    for (uint16_t d : frame.depth)
        Put<uint16_t>(bytes, d);
    const int64_t offset = m_file.pos();
    if (m_file.write(bytes) != bytes.size()) {
        error = m_file.errorString();
        // Leave no partial frame behind: later frames keep their places.
        m_file.resize(offset);
        m_file.seek(offset);
        return false;
    }
    m_index.push_back({frame.stamp, offset});
    return true;
}

bool Writer::Close()
{
    if (!m_file.isOpen())
        return true;
    QByteArray bytes(format::kIndexMagic, 8);
    Put<uint32_t>(bytes, uint32_t(m_index.size()));
    for (const IndexEntry& e : m_index) {
        Put<int64_t>(bytes, e.stamp);
        Put<int64_t>(bytes, e.offset);
    }
    // Nothing of the index has been written yet, so the position is still the end of the last
    // frame, which is where the index will begin.
    const int64_t indexOffset = m_file.pos();
    Put<int64_t>(bytes, indexOffset);
    bytes.append(format::kEndMagic, 8);
    // QFile buffers its writes; flushing before the close lets a late write error show in the
    // result.
    const bool ok = m_file.write(bytes) == bytes.size() && m_file.flush();
    m_file.close();
    return ok;
}

} // namespace vxv
