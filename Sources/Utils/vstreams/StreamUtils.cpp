#include "Sources/Utils/vstreams/StreamUtils.h"

#include <algorithm>
#include <cstring>

namespace vstreams {

bool StreamHasData(const std::shared_ptr<IStream>& stream)
{
    return stream && stream->IsOpen() && stream->Size() > 0;
}

bool IsStreamOpen(const std::shared_ptr<IStream>& stream)
{
    return stream && stream->IsOpen();
}

bool IsPositionInside(const std::shared_ptr<IStream>& stream, int64_t position)
{
    if (!stream || !stream->IsOpen())
        return false;
    const int64_t size = stream->Size();
    return size >= 1 && position >= 0 && position < size;
}

std::vector<char> ReadRange(const std::shared_ptr<IStream>& stream, int64_t length, int64_t offset)
{
    if (!stream || !stream->IsOpen() || length <= 0)
        return {};
    const int64_t size = stream->Size();
    // An offset at or past the end would otherwise let `length` through
    // unbounded on streams that can seek past their end.
    if (size <= 0 || offset < 0 || offset >= size)
        return {};
    if (stream->Seek(offset) != offset)
        return {};
    const int64_t n = std::min(length, size - offset);
    if (!stream->IsOpen())
        return {};
    std::vector<char> bytes(static_cast<size_t>(n));
    if (stream->Read(bytes.data(), n) != n)
        return {};
    return bytes;
}

std::vector<char> ReadAt(const std::shared_ptr<IStream>& stream, int64_t offset, int64_t length)
{
    if (!IsPositionInside(stream, offset) || length <= 0)
        return {};
    if (length > stream->Size() - offset)
        return {};
    const int64_t remembered = stream->Position();
    if (stream->Seek(offset) != offset || !stream->IsOpen())
        return {};
    std::vector<char> bytes(static_cast<size_t>(length));
    if (stream->Read(bytes.data(), length) != length)
        return {};
    if (stream->Seek(remembered) != remembered)
        return {};
    return bytes;
}

namespace {
bool CopyLoop(const std::shared_ptr<IStream>& source, int64_t length,
              const std::shared_ptr<IStream>& destination, int chunk)
{
    if (length <= 0)
        return length == 0;
    std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(chunk, length)));
    int64_t left = length;
    while (left > 0) {
        const int64_t n = std::min<int64_t>(chunk, left);
        if (source->Read(buffer.data(), n) != n)
            return false;
        if (destination->Write(buffer.data(), n) != n)
            return false;
        left -= n;
    }
    return true;
}
} // namespace

bool CopyRange(const std::shared_ptr<IStream>& source, int64_t offset, int64_t length,
               const std::shared_ptr<IStream>& destination, int chunk)
{
    if (!IsStreamOpen(source) || !IsStreamOpen(destination) || chunk <= 0 || length < 0 || offset < 0)
        return false;
    // The range must lie inside the source: a seek past its end may grow
    // some streams instead of failing.
    const int64_t size = source->Size();
    if (size < 0 || offset > size || length > size - offset)
        return false;
    const int64_t remembered = source->Position();
    if (source->Seek(offset) != offset)
        return false;
    if (!CopyLoop(source, length, destination, chunk))
        return false;
    return source->Seek(remembered) == remembered;
}

bool CopyBytes(const std::shared_ptr<IStream>& source, int64_t length,
               const std::shared_ptr<IStream>& destination, int chunk)
{
    if (!IsStreamOpen(source) || !IsStreamOpen(destination) || chunk <= 0 || length < 0)
        return false;
    return CopyLoop(source, length, destination, chunk);
}

bool ReadStringN(const std::shared_ptr<IStream>& stream, int64_t count, std::string& target)
{
    if (!IsStreamOpen(stream) || count < 0)
        return false;
    const int64_t left = stream->Size() - stream->Position();
    if (count > left) {
        target.clear();
        return false;
    }
    target.assign(static_cast<size_t>(count), '\0');
    std::vector<char> scratch(static_cast<size_t>(count), 0);
    if (stream->Read(scratch.data(), count) <= 0)
        return false;
    std::memcpy(&target[0], scratch.data(), scratch.size());
    return true;
}

bool WriteStringBytes(const std::string& text, const std::shared_ptr<IStream>& stream)
{
    if (!stream)
        return false;
    return stream->Write(text.data(), static_cast<int64_t>(text.size())) > 0;
}

std::vector<char> ReadAll(const std::shared_ptr<IStream>& stream)
{
    if (!stream)
        return {};
    const int64_t size = stream->Size();
    if (size <= 0)
        return {};
    std::vector<char> bytes(static_cast<size_t>(size), 0);
    if (stream->Read(bytes.data(), size) < 0)
        return {};
    return bytes;
}

std::string ReadAllText(const std::shared_ptr<IStream>& stream)
{
    const std::vector<char> bytes = ReadAll(stream);
    const auto end = std::find(bytes.begin(), bytes.end(), '\0');
    return std::string(bytes.begin(), end);
}

PositionGuard::PositionGuard(std::shared_ptr<IStream> stream)
    : m_stream(std::move(stream))
    , m_position(m_stream ? m_stream->Position() : -1)
{
}

PositionGuard::~PositionGuard()
{
    if (m_stream && m_position >= 0)
        m_stream->Seek(m_position);
}

} // namespace vstreams
