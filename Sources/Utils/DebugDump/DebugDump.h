#pragma once

#include "Sources/Utils/vstreams/IStream.h"
#include "imageprocessing/vimage/IImageContainer.h"

#include <functional>

// Developer dumps of a stream's leading bytes and of an image container's
// outline. Each piece of text (and each line end) is one call of the sink;
// the default sink writes to standard error. Nothing here changes the data.
namespace Log {

using DebugSink = std::function<void(const char* text)>;

DebugSink StandardErrorSink();

// `count` bytes at `offset`, as decimal numbers and as text (the text line
// stops at the first zero byte). Nothing when the range is not inside.
void LogStreamSignature(const std::shared_ptr<vstreams::IStream>& stream, int64_t offset, uint64_t count,
                        const DebugSink& sink = StandardErrorSink());
// The same, only for streams that have a path.
void LogFileStreamSignature(const std::shared_ptr<vstreams::IStream>& stream, int64_t offset, uint64_t count,
                            const DebugSink& sink = StandardErrorSink());
// The first 256 bytes of the container's stream and its first image.
void LogImageContainer(const std::shared_ptr<vimage::IImageContainer>& container,
                       const DebugSink& sink = StandardErrorSink());

} // namespace Log
