#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vimage {

// One image of an image container: where its bytes lie in the data stream,
// its layout, its encoding and its true leading bytes. The first
// signature.size() bytes stored at `offset` carry no meaning; readers take
// them from `signature`.
struct ImageContainerEntry
{
    int64_t offset = 0;        // first byte in the data stream
    int64_t size = 0;          // bytes in the data stream
    int32_t width = 0;
    int32_t height = 0;
    int32_t channelsCount = 0; // 1, 3 or 4 from the builder; readers take 1..4
    std::string format;        // "png", "jpg" or "raw" (bare pixel rows)
    std::vector<uint8_t> signature;

    bool operator==(const ImageContainerEntry& other) const
    {
        return offset == other.offset && size == other.size && width == other.width && height == other.height
            && channelsCount == other.channelsCount && format == other.format && signature == other.signature;
    }
    bool operator!=(const ImageContainerEntry& other) const { return !(*this == other); }
};

} // namespace vimage
