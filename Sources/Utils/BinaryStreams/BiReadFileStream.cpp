/*
 * Serves small reads from a block read ahead of the caller. ReadBytes drains what the block still
 * holds, then either reads the rest straight from the file or calls Refill and copies from the new
 * block. The file position stands just after the block, so the bytes from m_position to the
 * buffer's length lie directly before it. Open, Close and the seeks drop the block, because it
 * would no longer match the file position.
 */
#include "Sources/Utils/BinaryStreams/BiReadFileStream.h"

#include <algorithm>
#include <cstring>

BiReadFileStream::BiReadFileStream()
    : m_buffer(kBufferSize)
{
}

BiReadFileStream::~BiReadFileStream()
{
    m_file.Close();
}

bool BiReadFileStream::Open(const BiString& path)
{
    DiscardBuffer();
    return m_file.Open(path, StdioFile::ReadMode);
}

bool BiReadFileStream::Close()
{
    DiscardBuffer();
    return m_file.Close();
}

void BiReadFileStream::DiscardBuffer()
{
    m_position = 0;
    m_buffer.SetLength(0);
}

bool BiReadFileStream::Seek32(int32_t offset, int32_t origin)
{
    DiscardBuffer();
    return m_file.Seek32(offset, origin);
}

bool BiReadFileStream::SeekTo32(int32_t offset)
{
    DiscardBuffer();
    return m_file.SeekTo32(offset);
}

bool BiReadFileStream::SeekFromEnd32(int32_t offset)
{
    DiscardBuffer();
    return m_file.SeekFromEnd32(offset);
}

bool BiReadFileStream::SeekFromCurrent32(int32_t offset)
{
    DiscardBuffer();
    return m_file.SeekFromCurrent32(offset);
}

bool BiReadFileStream::Seek64(int64_t offset, int32_t origin)
{
    DiscardBuffer();
    return m_file.Seek64(offset, origin);
}

bool BiReadFileStream::SeekTo64(int64_t offset)
{
    DiscardBuffer();
    return m_file.SeekTo64(offset);
}

bool BiReadFileStream::SeekFromEnd64(int64_t offset)
{
    DiscardBuffer();
    return m_file.SeekFromEnd64(offset);
}

bool BiReadFileStream::SeekFromCurrent64(int64_t offset)
{
    DiscardBuffer();
    return m_file.SeekFromCurrent64(offset);
}

bool BiReadFileStream::WriteBytes(const void* /*bytes*/, int32_t /*count*/)
{
    return false;
}

int64_t BiReadFileStream::RemainingBytes64() const
{
    // A closed file has size 0 and position -1, which would count as one byte left.
    if (!m_file.IsOpen())
        return 0;
    const int64_t inFile = m_file.Size64() - m_file.Tell64();
    // After a first read of 10 bytes from a 100,000-byte file this is 65,526 + 34,464 = 99,990.
    // The file part can be negative after a seek past the end, so it counts as 0.
    return (m_buffer.Length() - m_position) + (inFile > 0 ? inFile : 0);
}

// Reads up to a buffer's worth from the file position; the buffer stays
// empty at or past the size taken at open, or when the read fails.
void BiReadFileStream::Refill()
{
    DiscardBuffer();
    const int64_t position = m_file.Tell64();
    const int64_t size = m_file.Size64();
    if (position < 0 || position >= size)
        return;
    // A short file read fails as a whole, so the last block is cut to what is left: 34,464 bytes
    // in a 100,000-byte file.
    const int32_t chunk = static_cast<int32_t>(std::min<int64_t>(kBufferSize, size - position));
    if (!m_buffer.Reserve(chunk) || !m_file.Read(m_buffer.Data(), chunk))
        return;
    m_buffer.SetLength(chunk);
}

bool BiReadFileStream::ReadBytes(void* bytes, int32_t count)
{
    if (count < 0 || (count > 0 && !bytes))
        return false;
    unsigned char* out = static_cast<unsigned char*>(bytes);
    const int32_t available = m_buffer.Length() - m_position;
    // With 10 bytes left and 30 wanted, 10 come from here and the other 20 from the file or the
    // next block.
    if (available > 0 && count > 0) {
        const int32_t take = std::min(count, available);
        std::memcpy(out, m_buffer.Data() + m_position, static_cast<std::size_t>(take));
        m_position += take;
        out += take;
        count -= take;
    }
    if (count == 0)
        return true;
    // The buffer is used up here, so the file position is exactly the next byte wanted.
    if (count >= kBufferSize || m_direct)
        return m_file.Read(out, count);

    Refill();
    // The block keeps its bytes and m_position stays 0, so a smaller read can still succeed.
    if (m_buffer.Length() < count)
        return false;
    std::memcpy(out, m_buffer.Data(), static_cast<std::size_t>(count));
    m_position = count;
    return true;
}
