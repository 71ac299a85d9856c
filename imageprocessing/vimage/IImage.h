#pragma once

#include <cstddef>
#include <cstdint>

namespace vimage {

struct ImageSize
{
    int width = 0;  // columns
    int height = 0; // rows
};

// One image of 8-bit pixels with 1, 3 or 4 channels (B, G, R[, A]), stored
// row after row without gaps. Direct access to the pixels happens between
// LockData and UnlockData; the layout accessors never lock.
class IImage
{
public:
    virtual ~IImage() = default;

    virtual uint8_t* LockData() = 0;
    virtual const uint8_t* LockData() const = 0;
    virtual void UnlockData() const = 0;
    // Width x height x bytes per pixel.
    virtual size_t DataSize() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual ImageSize Size() const = 0;
    virtual int BytesPerPixel() const = 0;
    virtual bool HasAlpha() const = 0;
};

} // namespace vimage
