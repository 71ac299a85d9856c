#pragma once

#include "Sources/Device/RealSense/StreamFile/VxvFormat.h"

#include <QIODevice>

#include <memory>

// Reads a stream file. Every count and offset it uses is checked against
// the file's size: a damaged index is ignored and the frames are counted
// from the file's length instead, stopping at the first frame whose marker
// is wrong.
namespace vxv {

class Reader
{
public:
    // Opens a file by path.
    bool Open(const QString& path, QString& error);
    // Reads from an already open, seekable device (not owned; it must live
    // as long as the reader).
    bool Open(QIODevice* device, QString& error);
    void Close();

    const Header& GetHeader() const { return m_header; }
    int FrameCount() const { return int(m_index.size()); }
    const std::vector<IndexEntry>& Index() const { return m_index; }
    // True when the file had no usable index (recording cut short).
    bool WasRecovered() const { return m_recovered; }

    // False for an index out of range or a failed read.
    bool ReadFrame(int index, Frame& frame, QString& error);
    // The first frame whose stamp is not before `stamp`, or -1.
    int FindFrameAtOrAfter(int64_t stamp) const;

private:
    bool LoadIndex(int64_t fileSize);
    void RecoverIndex(int64_t fileSize);
    bool ReadAt(int64_t offset, int64_t bytes, QByteArray& out);

    std::unique_ptr<QIODevice> m_owned;
    QIODevice* m_device = nullptr;
    Header m_header;
    int64_t m_firstFrame = 0;
    int64_t m_frameBytes = 0;
    std::vector<IndexEntry> m_index;
    bool m_recovered = false;
};

} // namespace vxv
