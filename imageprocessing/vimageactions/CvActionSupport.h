#pragma once

#include "imageprocessing/vimage/CvImage.h"

#include <exception>
#include <memory>

// Shared by the OpenCV actions: no exception of the matrix library leaves an
// action (they run on worker threads); a refused operation gives an empty
// image instead.
namespace vimage {
namespace opencv {
namespace detail {

// Runs make(matrix of the image) and wraps its matrix; empty for a null or
// pixel-less image, an empty result or any exception.
template <class Make>
std::shared_ptr<IImage> ApplyGuarded(const IImage* image, Make&& make)
{
    if (!image)
        return {};
    const cv::Mat source = ToMat(image);
    if (source.empty())
        return {};
    try {
        cv::Mat result = make(source);
        if (result.empty())
            return {};
        return MakeImage(std::move(result));
    } catch (const std::exception&) {
        return {};
    }
}

// A deep copy of the image, for actions with nothing to do; empty for a
// null or pixel-less image, as the other paths give.
inline std::shared_ptr<IImage> CopyOf(const IImage* image)
{
    if (!image || image->Width() <= 0 || image->Height() <= 0)
        return {};
    return image->Clone();
}

} // namespace detail
} // namespace opencv
} // namespace vimage
