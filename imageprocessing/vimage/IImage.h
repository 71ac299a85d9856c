#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vimage {

// The pixel layouts of an image; the values are stored in files.
enum class PixelFormat : int
{
    None = 0, // anything but 8-bit 1, 3 or 4 channels
    Gray = 1,
    BGR = 2,
    BGRA = 3,
};

struct ImageSize
{
    int width = 0;  // columns
    int height = 0; // rows
};

struct ImageRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One image of 8-bit pixels with 1, 3 or 4 channels (B, G, R[, A]), stored
// row after row without gaps. Size and format never change after creation.
// Direct access to the pixels happens between LockData and UnlockData (one
// non-recursive lock per image); the layout accessors never lock and may be
// called from any thread at any time.
class IImage
{
public:
    virtual ~IImage() = default;

    // A deep copy with its own lock.
    virtual std::shared_ptr<IImage> Clone() const = 0;
    // Copies min(length, DataSize) bytes to the start of the pixel block.
    virtual void SetData(const void* bytes, size_t length) = 0;
    virtual void SetData(const std::vector<uint8_t>& bytes) = 0;
    // Copies min of both data sizes from the other image; locks the other
    // image first, then this one. Nothing for null or this image.
    virtual void CopyFrom(const IImage* other) = 0;
    // Copies min(capacity, DataSize) bytes out of the pixel block.
    virtual void GetData(void* buffer, size_t capacity) const = 0;
    // Resizes the vector to DataSize and copies the whole block.
    virtual void GetData(std::vector<uint8_t>& bytes) const = 0;
    // other->CopyFrom(this); nothing for null or this image.
    virtual void CopyTo(IImage* other) const = 0;

    virtual uint8_t* LockData() = 0;
    virtual const uint8_t* LockData() const = 0;
    virtual void UnlockData() const = 0;

    // Width x height x bytes per pixel.
    virtual size_t DataSize() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual ImageSize Size() const = 0;
    // Always at (0, 0).
    virtual ImageRect Rect() const = 0;
    virtual PixelFormat Format() const = 0;
    // 1, 3 or 4; 0 for PixelFormat::None.
    virtual int BytesPerPixel() const = 0;
    virtual int RowBytes() const = 0;
    virtual bool HasAlpha() const = 0;
    // Same width, height and bytes per pixel; false for null.
    virtual bool IsSameLayout(const IImage* other) const = 0;
};

// Bytes per pixel of a format: 1, 3, 4, or 0 for None.
int BytesPerPixelOf(PixelFormat format);

} // namespace vimage
