/*
 * Moves raw bytes through one std::fstream, which m_open and m_mode open up to either reading or
 * writing. Open sets both, and each transfer checks them before touching the stream. The typed
 * calls go through ReadBytes and WriteBytes, while the block calls loop over single characters and
 * leave written bytes in the stream's buffer until a flush or close.
 */
#include "Sources/Utils/BinaryStreams/StdBinaryFile.h"

#include "Sources/Utils/BinaryStreams/NativePath.h"

#include <sys/stat.h>

#include <limits>

namespace {

bool IsFolder(const std::string& path)
{
    struct stat info;
    // A path that cannot be examined counts as no folder, so the open itself then decides.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

StdBinaryFile::~StdBinaryFile()
{
    Close();
}

bool StdBinaryFile::Open(const char* path, int32_t mode)
{
    if (m_open || mode == NoMode || !path)
        return false;
    // Path and mode are recorded before the attempt, so they stay set when opening fails.
    m_path = path;
    m_mode = mode;
    const std::string native = ToNativePath(path);
    if (mode == WriteMode)
        m_stream.open(native, std::ios::out | std::ios::binary | std::ios::trunc);
    else if (mode == ReadMode && !IsFolder(native))
        m_stream.open(native, std::ios::in | std::ios::binary);
    m_open = m_stream.is_open();
    return m_open;
}

bool StdBinaryFile::Close()
{
    if (!m_open)
        return true;
    m_stream.close();
    m_open = false;
    // Must be read before clear resets the stream's state.
    const bool closed = !m_stream.fail();
    m_stream.clear();
    return closed;
}

bool StdBinaryFile::ReadBlocks(void* dst, int32_t count, int32_t size)
{
    if (!CanRead() || count < 0 || size < 0)
        return false;
    // The product needs 64 bits: 65,536 blocks of 65,536 bytes are 4,294,967,296 bytes.
    const int64_t total = static_cast<int64_t>(count) * size;
    char* out = static_cast<char*>(dst);
    for (int64_t i = 0; i < total; ++i) {
        // The result is wider than a char, so a byte of 0xFF stays distinct from the end-of-file
        // value.
        const auto ch = m_stream.get();
        if (ch == std::char_traits<char>::eof())
            return false;
        out[i] = static_cast<char>(ch);
    }
    return true;
}

bool StdBinaryFile::ReadWord(void* dst)
{
    return ReadBytes(dst, 4);
}

bool StdBinaryFile::ReadBytes(void* dst, std::size_t n)
{
    // The stream takes a signed count, which a larger n would turn negative.
    if (!CanRead() || n > static_cast<std::size_t>(std::numeric_limits<std::streamsize>::max()))
        return false;
    m_stream.read(static_cast<char*>(dst), static_cast<std::streamsize>(n));
    // After a short read the bytes that did arrive remain in dst.
    return static_cast<std::size_t>(m_stream.gcount()) == n;
}

bool StdBinaryFile::WriteInt32(int32_t value)
{
    return WriteBytes(&value, sizeof value);
}

bool StdBinaryFile::WriteFloat(float value)
{
    return WriteBytes(&value, sizeof value);
}

bool StdBinaryFile::WriteBytes(const void* src, std::size_t n)
{
    if (!CanWrite() || n > static_cast<std::size_t>(std::numeric_limits<std::streamsize>::max()))
        return false;
    m_stream.write(static_cast<const char*>(src), static_cast<std::streamsize>(n));
    m_stream.flush();
    return m_stream.good();
}

bool StdBinaryFile::WriteBlocks(const void* src, int32_t count, int32_t size)
{
    if (!CanWrite() || count < 0 || size < 0)
        return false;
    const int64_t total = static_cast<int64_t>(count) * size;
    const char* in = static_cast<const char*>(src);
    for (int64_t i = 0; i < total; ++i)
        m_stream.put(in[i]);
    // A stream error stays set, so one check after the loop covers every put.
    return m_stream.good();
}
