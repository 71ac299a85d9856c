#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <cstdint>

// Whole transfers on a stream for the codecs: a stream may hand over fewer
// bytes per call than asked.
namespace vimage {

// True when all `count` bytes arrived.
bool ReadExactly(vstreams::IStream& stream, void* buffer, int64_t count);
// True when all `count` bytes were taken; a count of 0 is trivially true.
bool WriteExactly(vstreams::IStream& stream, const void* buffer, int64_t count);
// Bytes between the position and the end; 0 when either is unknown.
int64_t BytesLeft(vstreams::IStream& stream);

} // namespace vimage
