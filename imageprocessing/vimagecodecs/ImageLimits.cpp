/*
 * Finds the dimensions an encoded JPEG or PNG declares without decoding it, and judges whether
 * they fit the number of encoded bytes. ReadEncodedSize picks the format by signature and leaves
 * the JPEG segment walk to ReadJpegSize. A header that cannot be read leaves 0 x 0, which
 * IsPlausibleImageSize then refuses.
 */
#include "imageprocessing/vimagecodecs/ImageLimits.h"

#include <algorithm>

namespace vimage {

namespace {

uint32_t BigEndian16(const unsigned char* at)
{
    return (uint32_t(at[0]) << 8) | at[1];
}

uint32_t BigEndian32(const unsigned char* at)
{
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | at[3];
}

bool IsStartOfFrame(unsigned char marker)
{
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void ReadJpegSize(const unsigned char* bytes, size_t size, uint32_t& width, uint32_t& height)
{
    size_t at = 2; // after SOI
    // Each step needs four bytes: two of marker and two of segment length.
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF)
            return; // not a marker where one must be
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2; // markers without a segment
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)
            return; // end of image or scan data before any frame
        const uint32_t length = BigEndian16(bytes + at + 2);
        if (length < 2)
            return;
        if (IsStartOfFrame(marker)) {
            // The frame header holds marker (2), length (2), precision (1), height (2) and width
            // (2), so nine bytes must be present. The length counts itself but not the marker,
            // hence at least 7.
            if (at + 9 > size || length < 7)
                return;
            height = BigEndian16(bytes + at + 5);
            width = BigEndian16(bytes + at + 7);
            return;
        }
        // Skips the marker and its segment: at offset 2 with length 16, the next marker is
        // expected at 20.
        at += 2 + length;
    }
}

} // namespace

bool IsPlausibleImageSize(uint64_t width, uint64_t height, size_t encodedBytes, uint64_t pixelsPerByte)
{
    // Bounding each side first keeps the product within 2^56, so it cannot overflow 64 bits.
    if (width == 0 || height == 0 || width > kMaxDecodedPixels || height > kMaxDecodedPixels)
        return false;
    const uint64_t pixels = width * height;
    // With 2048 pixels per byte, 100 encoded bytes allow up to 206847 pixels, since the division
    // rounds down.
    return pixels <= kMaxDecodedPixels && pixels / pixelsPerByte <= encodedBytes;
}

EncodedFormat ReadEncodedSize(const unsigned char* bytes, size_t size, uint32_t& width, uint32_t& height)
{
    width = 0;
    height = 0;
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        ReadJpegSize(bytes, size, width, height);
        return EncodedFormat::Jpeg;
    }
    if (size >= 8 && std::equal(kPngSignature, kPngSignature + 8, bytes)) {
        // Signature, then the IHDR chunk: length, type, width, height.
        if (size >= 24 && bytes[12] == 'I' && bytes[13] == 'H' && bytes[14] == 'D' && bytes[15] == 'R') {
            width = BigEndian32(bytes + 16);
            height = BigEndian32(bytes + 20);
        }
        return EncodedFormat::Png;
    }
    return EncodedFormat::Unknown;
}

} // namespace vimage
