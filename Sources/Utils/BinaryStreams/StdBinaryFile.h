#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

// A simple binary file over std::fstream, opened either for writing (mode 1:
// created or truncated) or for reading (mode 2). Numbers are their 4 bytes in
// the processor's order. Operations of the other mode, or on a closed file,
// do nothing and return false; a read past the end fails.
class StdBinaryFile
{
public:
    enum Mode : int32_t
    {
        NoMode = 0,
        WriteMode = 1,
        ReadMode = 2,
    };

    StdBinaryFile() = default;
    ~StdBinaryFile();
    StdBinaryFile(const StdBinaryFile&) = delete;
    StdBinaryFile& operator=(const StdBinaryFile&) = delete;

    // False when already open or when mode is 0; another unknown mode keeps
    // the path and opens nothing. The path may be in the stored form.
    bool Open(const char* path, int32_t mode);
    // False when the stream reports a failed close; true when nothing was open.
    bool Close();
    bool IsOpen() const { return m_open; }
    int32_t GetMode() const { return m_mode; }
    const std::string& Path() const { return m_path; }

    // count × size bytes one at a time; false (bytes read so far kept) when
    // the file ends first.
    bool ReadBlocks(void* dst, int32_t count, int32_t size);
    // 4 bytes (an int32 or a float).
    bool ReadWord(void* dst);
    bool ReadBytes(void* dst, std::size_t n);

    // Each flushes, so a failure shows at once.
    bool WriteInt32(int32_t value);
    bool WriteFloat(float value);
    bool WriteBytes(const void* src, std::size_t n);
    // count × size bytes one at a time, without a flush.
    bool WriteBlocks(const void* src, int32_t count, int32_t size);

private:
    bool CanRead() const { return m_open && m_mode == ReadMode; }
    bool CanWrite() const { return m_open && m_mode == WriteMode; }

    std::string m_path;
    std::fstream m_stream;
    bool m_open = false;
    int32_t m_mode = NoMode;
};
