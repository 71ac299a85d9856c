#pragma once

#include "Sources/Device/RealSense/StreamFile/VxvFormat.h"

#include <QFile>

// Records frames of one camera to a stream file. The index is written by
// Close (also from the destructor); a writer that dies before that leaves a
// file whose complete frames still open.
namespace vxv {

class Writer
{
public:
    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Creates (or replaces) the file and writes the header. False when the
    // header is invalid or the file cannot be written.
    bool Open(const QString& path, const Header& header, QString& error);
    // False when the frame's image sizes differ from the header's or the
    // write fails; nothing of a refused frame reaches the file.
    bool Append(const Frame& frame, QString& error);
    // Writes the index and closes; false when that write fails.
    bool Close();

    bool IsOpen() const { return m_file.isOpen(); }
    int FrameCount() const { return int(m_index.size()); }

private:
    QFile m_file;
    Header m_header;
    std::vector<IndexEntry> m_index;
};

} // namespace vxv
