#pragma once

#include "imageprocessing/vimage/IImageAction.h"

namespace vimage {
namespace opencv {

// Converts to a pixel format by the matrix library's colour conversions;
// the input's own format gives a copy, and a target other than Gray, BGR or
// BGRA (or an input of format None) converts as BGR2BGRA. A conversion the
// library refuses gives an empty image.
class CvConvertAction : public IImageAction
{
public:
    explicit CvConvertAction(int targetFormat) : targetFormat(targetFormat) {}
    std::shared_ptr<IImage> Apply(const IImage* image) override;

    int targetFormat; // a PixelFormat value
};

// Exchanges red and blue; a Gray input gives a copy.
class CvRGBSwapAction : public IImageAction
{
public:
    std::shared_ptr<IImage> Apply(const IImage* image) override;
};

} // namespace opencv
} // namespace vimage
