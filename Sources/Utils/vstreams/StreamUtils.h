#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <vector>

// Checks, range reads and copies on any stream. Failures are reported by the
// result; after a failed range read or copy a stream may stand anywhere
// unless stated otherwise, so callers seek before using it again.
namespace vstreams {

// The chunk the callers pass to the copies.
constexpr int DefaultCopyChunk = 1048576;

bool StreamHasData(const std::shared_ptr<IStream>& stream);
bool IsStreamOpen(const std::shared_ptr<IStream>& stream);
bool IsPositionInside(const std::shared_ptr<IStream>& stream, int64_t position);

// Up to `length` bytes from `offset`, fewer when the stream ends first; the
// stream stays after the bytes read. Empty when `offset` is not inside.
std::vector<char> ReadRange(const std::shared_ptr<IStream>& stream, int64_t length, int64_t offset);
// Exactly `length` bytes at `offset`; the stream goes back where it was.
std::vector<char> ReadAt(const std::shared_ptr<IStream>& stream, int64_t offset, int64_t length);

// Copies `length` bytes from `offset` of the source to the destination's
// position and puts the source back where it was. False, copying nothing,
// for a range that does not lie inside the source.
bool CopyRange(const std::shared_ptr<IStream>& source, int64_t offset, int64_t length,
               const std::shared_ptr<IStream>& destination, int chunk);
// Copies `length` bytes between the two current positions.
bool CopyBytes(const std::shared_ptr<IStream>& source, int64_t length,
               const std::shared_ptr<IStream>& destination, int chunk);

// Reads `count` bytes into `target` (zero where nothing arrived); true when
// any byte arrived. A count beyond the bytes left in the stream is refused.
bool ReadStringN(const std::shared_ptr<IStream>& stream, int64_t count, std::string& target);
// Writes the string's bytes without a count; true when any byte was written.
bool WriteStringBytes(const std::string& text, const std::shared_ptr<IStream>& stream);

// From the current position: Size bytes (a short read leaves zero bytes at
// the tail); empty when the stream is empty, has no data or fails.
std::vector<char> ReadAll(const std::shared_ptr<IStream>& stream);
// ReadAll up to the first zero byte.
std::string ReadAllText(const std::shared_ptr<IStream>& stream);

// Seeks the stream back to where it was when the guard was made.
class PositionGuard
{
public:
    explicit PositionGuard(std::shared_ptr<IStream> stream);
    ~PositionGuard();
    PositionGuard(const PositionGuard&) = delete;
    PositionGuard& operator=(const PositionGuard&) = delete;

private:
    std::shared_ptr<IStream> m_stream;
    int64_t m_position;
};

} // namespace vstreams
