#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <memory>

namespace vimage {

// A random-access sequence of images, computed on demand.
class IImageArray
{
public:
    virtual ~IImageArray() = default;
    virtual size_t Count() = 0;
    // Empty when the index is out of range or the image cannot be made.
    virtual std::shared_ptr<IImage> GetImage(size_t index) = 0;
};

} // namespace vimage
