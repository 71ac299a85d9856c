#pragma once

#include "Sources/Utils/BiVector/BiBuffer.h"
#include "Sources/Utils/BiVector/BiString.h"

#include <cstdint>
#include <cstdio>

// A thin owner of a C runtime file opened in binary mode. Reads and writes
// move whole items: a short transfer fails. Paths may be given in the stored
// form (backslashes); they are opened in the native form. The size is taken
// when the file is opened (0 for a file opened for writing).
class StdioFile
{
public:
    enum Mode : int32_t
    {
        ReadMode = 0,
        WriteMode = 1, // created, or truncated when it exists
    };

    StdioFile() = default;
    ~StdioFile() { Close(); }
    StdioFile(const StdioFile&) = delete;
    StdioFile& operator=(const StdioFile&) = delete;

    // Closes an open file first. False for any other mode, a path that
    // cannot be opened or a folder.
    bool Open(const BiString& path, int32_t mode);
    // True when nothing was open or the runtime closed the file cleanly
    // (buffered bytes that cannot be written make it fail).
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }

    bool Read(void* bytes, int32_t count);
    bool Write(const void* bytes, int32_t count);
    // Hands the runtime's buffered bytes to the system.
    bool Flush();
    bool WriteBuffer(const BiBuffer<unsigned char>& buffer);
    // The text's characters and "\n", without the terminator.
    bool WriteLine(const BiString& text);
    // The size taken at open, read from the current position; length 0 on failure.
    bool ReadAll(BiBuffer<unsigned char>& buffer);
    bool IsEof() const;

    // The position, or -1 when closed. Tell32 keeps the low 32 bits.
    int32_t Tell32() const;
    int64_t Tell64() const;
    int32_t Size32() const { return static_cast<int32_t>(m_size); }
    int64_t Size64() const { return m_size; }

    // Origins: 0 start, 1 current, 2 end; any other counts as 0. False when
    // closed or when the runtime refuses the move.
    bool Seek32(int32_t offset, int32_t origin) { return Seek64(offset, origin); }
    bool SeekTo32(int32_t offset) { return Seek64(offset, 0); }
    bool SeekFromCurrent32(int32_t offset) { return Seek64(offset, 1); }
    bool SeekFromEnd32(int32_t offset) { return Seek64(offset, 2); }
    bool Seek64(int64_t offset, int32_t origin);
    bool SeekTo64(int64_t offset) { return Seek64(offset, 0); }
    bool SeekFromCurrent64(int64_t offset) { return Seek64(offset, 1); }
    bool SeekFromEnd64(int64_t offset) { return Seek64(offset, 2); }

    // False for a null path or when the system refuses. Rename replaces an
    // existing target.
    static bool Remove(const char* path);
    static bool Rename(const char* from, const char* to);

private:
    std::FILE* m_file = nullptr;
    int64_t m_size = 0;
};
