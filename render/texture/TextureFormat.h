#pragma once

#include <cstdint>

// The OpenGL triple a texture is created and fed with.
struct TextureFormat
{
    int internalFormat = 0;
    int pixelFormat = 0;
    int pixelType = 0;

    bool operator==(const TextureFormat& other) const
    {
        return internalFormat == other.internalFormat && pixelFormat == other.pixelFormat
            && pixelType == other.pixelType;
    }
};

namespace textureformat {

constexpr int Texture2D = 0x0DE1;

// The formats the renderer feeds.
constexpr TextureFormat Rgb{0x8051, 0x1907, 0x1401};             // RGB8, RGB, unsigned byte
constexpr TextureFormat Rgba{0x8058, 0x1908, 0x1401};            // RGBA8, RGBA, unsigned byte
constexpr TextureFormat Bgra{0x8058, 0x80E1, 0x1401};            // RGBA8, BGRA, unsigned byte
constexpr TextureFormat Depth16{0x8234, 0x8D94, 0x1403};         // R16UI, RED_INTEGER, unsigned short
constexpr TextureFormat ColorToDepthMap{0x8230, 0x8227, 0x1406}; // RG32F, RG, float
constexpr TextureFormat Mask8{0x8232, 0x8D94, 0x1401};           // R8UI, RED_INTEGER, unsigned byte

// The format for a frame's pixel type: RGB for 1, 16-bit depth for 2, BGRA
// for 7 and RGBA for every other type (a JPEG frame, 3, decodes to RGBA).
TextureFormat ForPixelType(std::int32_t pixelType);

// Bytes one pixel of that pixel format and type takes in an upload; 0 for a
// combination the renderer does not know (nothing is then uploaded).
int BytesPerPixel(int pixelFormat, int pixelType);

} // namespace textureformat
