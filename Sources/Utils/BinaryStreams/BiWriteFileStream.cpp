/*
 * Collects small writes in m_buffer and hands them to the file in the order given. WriteBytes
 * appends while there is room and otherwise empties the buffer through WritePending before newer
 * bytes go anywhere. Flush also flushes the file itself, and Close and the seeks run it first, so
 * pending bytes land at the position they were written for.
 */
#include "Sources/Utils/BinaryStreams/BiWriteFileStream.h"

BiWriteFileStream::BiWriteFileStream()
    : m_buffer(kBufferSize)
{
}

BiWriteFileStream::~BiWriteFileStream()
{
    Close();
}

bool BiWriteFileStream::Open(const BiString& path)
{
    // Pending bytes belong to the file still open, so they must go out before another takes its
    // place.
    Close();
    return m_file.Open(path, StdioFile::WriteMode);
}

bool BiWriteFileStream::WritePending()
{
    if (m_buffer.Length() == 0)
        return true;
    const bool written = m_file.Write(m_buffer.Data(), m_buffer.Length());
    // Emptied even after a failure, so a later call cannot write the same bytes again.
    m_buffer.SetLength(0);
    return written;
}

bool BiWriteFileStream::Flush()
{
    const bool written = WritePending();
    // The file is flushed even if the pending write failed. With no file open and nothing pending
    // the result is true, so closing twice succeeds.
    return m_file.IsOpen() ? m_file.Flush() && written : written;
}

bool BiWriteFileStream::Close()
{
    const bool flushed = Flush();
    const bool closed = m_file.Close();
    return flushed && closed;
}

bool BiWriteFileStream::Seek32(int32_t offset, int32_t origin)
{
    // The result is held back so that the move is made even when the flush fails.
    const bool flushed = Flush();
    return m_file.Seek32(offset, origin) && flushed;
}

bool BiWriteFileStream::SeekTo32(int32_t offset)
{
    const bool flushed = Flush();
    return m_file.SeekTo32(offset) && flushed;
}

bool BiWriteFileStream::SeekFromEnd32(int32_t offset)
{
    const bool flushed = Flush();
    return m_file.SeekFromEnd32(offset) && flushed;
}

bool BiWriteFileStream::SeekFromCurrent32(int32_t offset)
{
    const bool flushed = Flush();
    return m_file.SeekFromCurrent32(offset) && flushed;
}

bool BiWriteFileStream::Seek64(int64_t offset, int32_t origin)
{
    const bool flushed = Flush();
    return m_file.Seek64(offset, origin) && flushed;
}

bool BiWriteFileStream::SeekTo64(int64_t offset)
{
    const bool flushed = Flush();
    return m_file.SeekTo64(offset) && flushed;
}

bool BiWriteFileStream::SeekFromEnd64(int64_t offset)
{
    const bool flushed = Flush();
    return m_file.SeekFromEnd64(offset) && flushed;
}

bool BiWriteFileStream::SeekFromCurrent64(int64_t offset)
{
    const bool flushed = Flush();
    return m_file.SeekFromCurrent64(offset) && flushed;
}

bool BiWriteFileStream::ReadBytes(void* /*bytes*/, int32_t /*count*/)
{
    return false;
}

bool BiWriteFileStream::WriteBytes(const void* bytes, int32_t count)
{
    if (!m_file.IsOpen() || count < 0 || (count > 0 && !bytes))
        return false;
    // Bytes buffered before direct mode was switched on still go first.
    if (m_direct)
        return WritePending() && m_file.Write(bytes, count);
    // Added in 64 bits because count may be near the int32 limit. With 65,000 bytes pending, 536
    // more still fit; 537 empty the buffer first.
    if (static_cast<int64_t>(m_buffer.Length()) + count <= kBufferSize)
        return m_buffer.Append(static_cast<const unsigned char*>(bytes), count);
    // A later write must not land in the file while earlier bytes were lost.
    if (!WritePending())
        return false;
    if (count < kBufferSize)
        return m_buffer.Append(static_cast<const unsigned char*>(bytes), count);
    return m_file.Write(bytes, count);
}
