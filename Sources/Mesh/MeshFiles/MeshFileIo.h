#pragma once

#include <QString>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

// Buffered output to one file, opened from a QString path. A failed write,
// flush or close is remembered and reported by Close(), so a writer never
// reports success for a file that is not complete on disk.
namespace vmesh {

class OutputFile
{
public:
    // mode as for fopen ("w", "wb").
    OutputFile(const QString& path, const char* mode);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    // Text to append; flushed to the file when it grows large.
    std::string& Buffer() { return m_buffer; }
    void Append(const char* text) { m_buffer.append(text); }
    void Append(const std::string& text) { m_buffer.append(text); }
    void AppendBytes(const void* bytes, size_t count);
    // Writes the buffer out once it has grown past a threshold.
    void FlushIfLarge();
    // Writes the buffer and then the bytes, without copying them into the
    // buffer.
    void WriteBlock(const char* bytes, size_t count);
    // Flushes and closes; true when every byte reached the file.
    bool Close();

private:
    bool Flush();

    std::FILE* m_file = nullptr;
    std::string m_buffer;
    bool m_failed = false;
};

// Room for the bytes of one block, grown without being filled first: only
// the pages written to are ever touched.
class BlockBuffer
{
public:
    // The start of at least bytes of room; earlier contents are not kept.
    char* Reserve(size_t bytes);
    const char* Data() const { return m_bytes.get(); }

private:
    std::unique_ptr<char[]> m_bytes;
    size_t m_capacity = 0;
};

// Formats the elements [0, count) in blocks of blockSize on all cores and
// hands the blocks to the file in order; a few blocks per core are held at
// a time. format(buffer, begin, end) writes the bytes of one block at the
// start of buffer (reserving the room it needs) and returns their count.
void WriteBlocksInOrder(OutputFile& file, size_t count, size_t blockSize,
                        const std::function<size_t(BlockBuffer& buffer, size_t begin, size_t end)>& format);

// Exactly count bytes of the open file descriptor from offset, without
// moving its position; false on an error or an early end.
bool ReadFileAt(int fd, size_t offset, char* out, size_t count);

} // namespace vmesh
