#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <memory>

namespace vimage {

// A random-access sequence of images, computed on demand. Arrays are
// composed by wrapping: a wrapper holds its source by shared pointer, so the
// last wrapper keeps the whole chain alive.
class IImageArray
{
public:
    virtual ~IImageArray() = default;
    virtual size_t Count() = 0;
    // Empty when the index is out of range or the image cannot be made.
    virtual std::shared_ptr<IImage> GetImage(size_t index) = 0;
};

} // namespace vimage
