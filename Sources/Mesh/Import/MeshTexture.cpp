/*
 * Holds texture images whose read pointer m_pixels points either into the record's own m_owned
 * bytes or at one shared block of default pixels. An empty m_owned with a non-null pointer
 * therefore means the default texture, and copies and moves must keep the two members in step.
 * FromPixels checks sizes on the way in, and HasPixels checks them again because width and height
 * are public.
 */
#include "Sources/Mesh/Import/MeshTexture.h"

#include <utility>

namespace {

const uint8_t* DefaultPixels()
{
    // Built on the first call and not resized later, so the address stays the same and HasPixels
    // can recognise the default texture by comparing pointers.
    static const std::vector<uint8_t> pixels(MeshTexture::kDefaultSize * MeshTexture::kDefaultSize * 4,
                                             MeshTexture::kDefaultByte);
    return pixels.data();
}

// byteCount == width x height x 4, checked without multiplying.
bool FitsSize(size_t byteCount, int64_t width, int64_t height)
{
    // Dividing avoids the overflow that width x height x 4 could cause. For 2 x 3, 24 bytes give 6
    // pixels; 6 % 3 is 0 and 6 / 3 is 2, the width. Zero bytes fail, since 0 / height is no
    // positive width.
    if (width <= 0 || height <= 0 || byteCount % 4 != 0)
        return false;
    const uint64_t pixelCount = byteCount / 4;
    return pixelCount % static_cast<uint64_t>(height) == 0 &&
           pixelCount / static_cast<uint64_t>(height) == static_cast<uint64_t>(width);
}

} // namespace

// m_pixels is set from the new m_owned, which works only while the class declares m_owned before
// m_pixels.
MeshTexture::MeshTexture(const MeshTexture& other)
    : width(other.width)
    , height(other.height)
    , flag(other.flag)
    , m_owned(other.m_owned)
    , m_pixels(m_owned.empty() ? other.m_pixels : m_owned.data())
{
}

MeshTexture& MeshTexture::operator=(const MeshTexture& other)
{
    if (this != &other) {
        // The copy is made first, so an allocation that throws leaves this texture unchanged.
        MeshTexture copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MeshTexture::MeshTexture(MeshTexture&& other) noexcept
    : width(other.width)
    , height(other.height)
    , flag(other.flag)
    , m_owned(std::move(other.m_owned))
    , m_pixels(other.m_pixels)
{
    // Moving the vector keeps its buffer, so the pointer taken over stays valid. The source keeps
    // its width and height, but its null pointer makes HasPixels false.
    other.m_owned.clear();
    other.m_pixels = nullptr;
}

MeshTexture& MeshTexture::operator=(MeshTexture&& other) noexcept
{
    if (this != &other) {
        width = other.width;
        height = other.height;
        flag = other.flag;
        m_owned = std::move(other.m_owned);
        m_pixels = other.m_pixels;
        other.m_owned.clear();
        other.m_pixels = nullptr;
    }
    return *this;
}

MeshTexture MeshTexture::FromPixels(int64_t width, int64_t height, int32_t flag, std::vector<uint8_t> pixels)
{
    MeshTexture texture;
    if (!FitsSize(pixels.size(), width, height))
        return texture;
    texture.width = width;
    texture.height = height;
    texture.flag = flag;
    texture.m_owned = std::move(pixels);
    texture.m_pixels = texture.m_owned.data();
    return texture;
}

MeshTexture MeshTexture::Default()
{
    MeshTexture texture;
    texture.width = kDefaultSize;
    texture.height = kDefaultSize;
    texture.flag = 0;
    texture.m_pixels = DefaultPixels();
    return texture;
}

bool MeshTexture::HasPixels() const
{
    if (m_pixels == nullptr || width <= 0 || height <= 0)
        return false;
    if (m_owned.empty())
        return m_pixels == DefaultPixels() && width == kDefaultSize && height == kDefaultSize;
    return FitsSize(m_owned.size(), width, height);
}
