/*
 * Owns one C runtime file handle, where a null m_file means closed. Open fills in m_file and
 * m_size only after all its checks pass, so a failed open leaves the object closed. ReadAll,
 * WriteBuffer and WriteLine rest on Read and Write, and every seek ends in Seek64.
 */
#include "Sources/Utils/BinaryStreams/StdioFile.h"

#include "Sources/Utils/BinaryStreams/NativePath.h"

#include <sys/stat.h>

#include <cstring>
#include <limits>
#include <string>

bool StdioFile::Open(const BiString& path, int32_t mode)
{
    // Runs before the arguments are checked, so even a refused Open closes the earlier file.
    Close();
    const char* openMode = nullptr;
    if (mode == ReadMode)
        openMode = "rb";
    else if (mode == WriteMode)
        openMode = "wb";
    if (!openMode || path.IsEmpty())
        return false;

    std::FILE* file = std::fopen(ToNativePath(path.CStr()).c_str(), openMode);
    if (!file)
        return false;
    // The C runtime opens folders for reading here; elsewhere it refuses.
    struct stat info;
    // Examines the opened handle rather than the path, so the answer is about the very file that
    // will be used.
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return false;
    }
    // The size is the position at the end; the file is then moved back so that the first transfer
    // starts at byte 0.
    if (fseeko(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return false;
    }
    const off_t size = ftello(file);
    if (size < 0 || fseeko(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    m_file = file;
    m_size = static_cast<int64_t>(size);
    return true;
}

bool StdioFile::Close()
{
    if (!m_file)
        return true;
    // The handle is gone after fclose even when it reports failure, so m_file is cleared either
    // way and never closed twice.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    m_size = 0;
    return closed;
}

bool StdioFile::Read(void* bytes, int32_t count)
{
    if (!m_file || count < 0 || (count > 0 && !bytes))
        return false;
    // The runtime reports 0 items for an empty transfer, which would look like a failure below.
    if (count == 0)
        return true;
    // One item of count bytes makes the result all or nothing: with 10 wanted and 6 left it is 0.
    return std::fread(bytes, static_cast<std::size_t>(count), 1, m_file) == 1;
}

bool StdioFile::Write(const void* bytes, int32_t count)
{
    if (!m_file || count < 0 || (count > 0 && !bytes))
        return false;
    if (count == 0)
        return true;
    return std::fwrite(bytes, static_cast<std::size_t>(count), 1, m_file) == 1;
}

bool StdioFile::Flush()
{
    // False when closed, unlike Close, which then returns true.
    return m_file && std::fflush(m_file) == 0;
}

bool StdioFile::WriteBuffer(const BiBuffer<unsigned char>& buffer)
{
    return Write(buffer.Data(), buffer.Length());
}

bool StdioFile::WriteLine(const BiString& text)
{
    std::string line;
    if (text.Length() > 0) {
        // The line ends at the first zero byte, or at the full length if there is none: "abc"
        // stored with its terminator has length 4 and yields "abc" and the line break.
        const void* zero = std::memchr(text.Data(), 0, static_cast<std::size_t>(text.Length()));
        const std::size_t chars = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text.Data())
                                       : static_cast<std::size_t>(text.Length());
        line.assign(text.Data(), chars);
    }
    line += '\n';
    // Write takes an int32 count, so a longer line is refused rather than cut.
    if (line.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    return Write(line.data(), static_cast<int32_t>(line.size()));
}

bool StdioFile::ReadAll(BiBuffer<unsigned char>& buffer)
{
    // The count is the whole size wherever the position is, so for a non-empty file of unchanged
    // size the read succeeds only from the start.
    if (!m_file || m_size > std::numeric_limits<int32_t>::max() || !buffer.Reserve(static_cast<int32_t>(m_size))) {
        buffer.SetLength(0);
        return false;
    }
    const int32_t size = static_cast<int32_t>(m_size);
    buffer.SetLength(size);
    if (!Read(buffer.Data(), size)) {
        buffer.SetLength(0);
        return false;
    }
    return true;
}

bool StdioFile::IsEof() const
{
    // Set once a read has run into the end; merely standing there is not enough.
    return m_file && std::feof(m_file) != 0;
}

int32_t StdioFile::Tell32() const
{
    // Position 4,294,967,301 comes back as 5.
    return static_cast<int32_t>(Tell64());
}

int64_t StdioFile::Tell64() const
{
    if (!m_file)
        return -1;
    return static_cast<int64_t>(ftello(m_file));
}

bool StdioFile::Seek64(int64_t offset, int32_t origin)
{
    if (!m_file)
        return false;
    const int whence = origin == 1 ? SEEK_CUR : (origin == 2 ? SEEK_END : SEEK_SET);
    return fseeko(m_file, static_cast<off_t>(offset), whence) == 0;
}

bool StdioFile::Remove(const char* path)
{
    return path && std::remove(ToNativePath(path).c_str()) == 0;
}

bool StdioFile::Rename(const char* from, const char* to)
{
    return from && to && std::rename(ToNativePath(from).c_str(), ToNativePath(to).c_str()) == 0;
}
