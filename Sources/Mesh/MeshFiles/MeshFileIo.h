#pragma once

#include <QString>

#include <cstdio>
#include <functional>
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
    // Writes the buffer and then text, without copying text into the buffer.
    void WriteBlock(const std::string& text);
    // Flushes and closes; true when every byte reached the file.
    bool Close();

private:
    bool Flush();

    std::FILE* m_file = nullptr;
    std::string m_buffer;
    bool m_failed = false;
};

// Formats the elements [0, count) in blocks of blockSize on all cores,
// format(out, begin, end) appending the text of one block to out, and hands
// the blocks to the file in order; a few blocks per core are held at a time.
void WriteBlocksInOrder(OutputFile& file, size_t count, size_t blockSize,
                        const std::function<void(std::string& out, size_t begin, size_t end)>& format);

} // namespace vmesh
