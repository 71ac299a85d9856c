#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <memory>

namespace vimage {

// An operation on one image. Apply never changes or returns the image it is
// given: an action with nothing to do returns a Clone. Empty on failure.
class IImageAction
{
public:
    virtual ~IImageAction() = default;
    virtual std::shared_ptr<IImage> Apply(const IImage* image) = 0;
};

} // namespace vimage
