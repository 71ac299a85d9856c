#pragma once

#include <cstddef>
#include <cstdint>

namespace vimage {

// What a decoder may be asked to allocate for one image: a header that
// declares more is refused before any pixel memory is taken.
constexpr uint64_t kMaxDecodedPixels = uint64_t(1) << 28; // 268 million pixels

// Whether width x height pixels are plausible for an encoded image of
// `encodedBytes`: not empty, at most kMaxDecodedPixels, and at most what
// the format's best compression could pack into that many bytes
// (`pixelsPerByte`: kJpegPixelsPerByte or kPngPixelsPerByte).
bool IsPlausibleImageSize(uint64_t width, uint64_t height, size_t encodedBytes, uint64_t pixelsPerByte);

// A JPEG spends at least one bit per 8x8 block in its DC scan (512 pixels
// a byte); a PNG's deflate packs at most 1032 bytes into one, 8 pixels a
// byte at one bit per pixel. Both bounds leave a margin.
constexpr uint64_t kJpegPixelsPerByte = 2048;
constexpr uint64_t kPngPixelsPerByte = 16384;

enum class EncodedFormat
{
    Unknown,
    Jpeg,
    Png,
};

// The format by its signature, and the size its header declares (JPEG:
// the first start-of-frame segment; PNG: the IHDR chunk). Width and height
// stay 0 when the header is missing or cut short.
EncodedFormat ReadEncodedSize(const unsigned char* bytes, size_t size, uint32_t& width, uint32_t& height);

} // namespace vimage
