#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One texture image of a mesh: 4 bytes per pixel in the order B, G, R, A,
// rows from top to bottom without padding.
//
// A record owns its pixels when byteCount is not 0; the built-in default
// texture has byteCount 0 and points at shared read-only pixels that live
// as long as the program, so copies of it stay usable and nothing frees it.
class MeshTexture
{
public:
    static constexpr int64_t kDefaultSize = 64;
    static constexpr uint8_t kDefaultByte = 230;

    MeshTexture() = default;
    MeshTexture(const MeshTexture& other);
    MeshTexture& operator=(const MeshTexture& other);
    MeshTexture(MeshTexture&& other) noexcept;
    MeshTexture& operator=(MeshTexture&& other) noexcept;

    // An owned image; empty (byteCount 0, no pixels) when the size is not
    // positive or the byte array is not width x height x 4 long.
    static MeshTexture FromPixels(int64_t width, int64_t height, int32_t flag, std::vector<uint8_t> pixels);
    // 64 x 64, every byte 230, flag 0, byteCount 0.
    static MeshTexture Default();

    int64_t width = 0;
    int64_t height = 0;
    int32_t flag = 0;

    const uint8_t* Pixels() const { return m_pixels; }
    // Writable pixels of an owned image; null for the default texture.
    uint8_t* MutablePixels() { return m_owned.empty() ? nullptr : m_owned.data(); }
    int64_t ByteCount() const { return static_cast<int64_t>(m_owned.size()); }
    // Pixels for width x height x 4 bytes are present.
    bool HasPixels() const;

private:
    std::vector<uint8_t> m_owned;
    const uint8_t* m_pixels = nullptr;
};
