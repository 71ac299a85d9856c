/*
 * Maps a frame's pixel type to its OpenGL format and works out the size of one pixel by
 * multiplying two table lookups, without any shared state.
 */
#include "render/texture/TextureFormat.h"

#include "Sources/Device/RecFrameInfo.h"

namespace textureformat {

TextureFormat ForPixelType(std::int32_t pixelType)
{
    switch (pixelType) {
    case RecFrameInfo::Rgb24: return Rgb;
    case RecFrameInfo::Depth16: return Depth16;
    case RecFrameInfo::Color32: return Bgra;
    default: return Rgba;
    }
}

namespace {

int Components(int pixelFormat)
{
    switch (pixelFormat) {
    case 0x1903: // RED
    case 0x8D94: // RED_INTEGER
        return 1;
    case 0x8227: // RG
    case 0x8228: // RG_INTEGER
        return 2;
    case 0x1907: // RGB
    case 0x80E0: // BGR
        return 3;
    case 0x1908: // RGBA
    case 0x80E1: // BGRA
        return 4;
    default: return 0;
    }
}

// Packed types, which hold several components in one value, are not listed and give 0.
int ComponentBytes(int pixelType)
{
    switch (pixelType) {
    case 0x1400: // BYTE
    case 0x1401: // UNSIGNED_BYTE
        return 1;
    case 0x1402: // SHORT
    case 0x1403: // UNSIGNED_SHORT
    case 0x140B: // HALF_FLOAT
        return 2;
    case 0x1404: // INT
    case 0x1405: // UNSIGNED_INT
    case 0x1406: // FLOAT
        return 4;
    default: return 0;
    }
}

} // namespace

int BytesPerPixel(int pixelFormat, int pixelType)
{
    // A 0 from either table makes the product 0. RG with FLOAT gives 2 * 4 = 8, RED_INTEGER with
    // UNSIGNED_SHORT 1 * 2 = 2.
    return Components(pixelFormat) * ComponentBytes(pixelType);
}

} // namespace textureformat
