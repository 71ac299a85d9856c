#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <memory>

// The older image-sequence interfaces, kept for the video frame cache and the
// temporary-file caches. A legacy array reaches the rest of the library
// through CreateLegacyAdapter (LegacyAdapter.h). None of them locks: one
// thread at a time.
namespace vimage {
namespace legacy {

class ImageArray
{
public:
    virtual ~ImageArray() = default;
    virtual size_t Count() = 0;
    // Adds an image at the end; false when refused or failed.
    virtual bool Append(std::shared_ptr<IImage> image) = 0;
    // Empty when there is no image at the position.
    virtual std::shared_ptr<IImage> GetImage(size_t position) = 0;
    // True when Append is refused.
    virtual bool IsReadOnly() = 0;
};

class ImageStreamFiller : public ImageArray
{
public:
    // Makes the stored sequence complete and readable.
    virtual void Flush() = 0;
    // Makes the image at the position the first, keeping the cyclic order.
    virtual bool Rotate(size_t position) = 0;
    virtual void Reverse() = 0;
};

class ImageCache : public ImageStreamFiller
{
public:
    // Drops the stored images (and their files).
    virtual void Clear() = 0;
};

} // namespace legacy
} // namespace vimage
