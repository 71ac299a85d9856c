/*
 * Resizes an image to a size worked out from the input's size and one of several rules. Apply asks
 * TargetSize for the target, returns a copy when there is nothing to do, and otherwise picks the
 * interpolation and lets cv::resize run inside ApplyGuarded. The mode decides which of the stored
 * size, length and factors are read; the rest are ignored.
 */
#include "imageprocessing/vimageactions/CvResizeAction.h"

#include "imageprocessing/vimageactions/CvActionSupport.h"
#include "Sources/Utils/Helpers/SizeHelpers.h"

#include <opencv2/imgproc.hpp>

namespace vimage {
namespace opencv {

CvResizeAction::CvResizeAction(int resizeMode, const ImageSize& size)
    : size(size)
    , resizeMode(resizeMode)
{
}

// Sets only the length, so pair it with a mode that reads it; Exact or Fit would see the default
// size instead.
CvResizeAction::CvResizeAction(int resizeMode, int length)
    : resizeMode(resizeMode)
    , length(length)
{
}

CvResizeAction::CvResizeAction(int resizeMode, double scaleX, double scaleY)
    : scaleX(scaleX)
    , scaleY(scaleY)
    , resizeMode(resizeMode)
{
}

namespace {

// The size helpers work on vutil::IntSize, so sizes are converted on the way in and back on the
// way out.
vutil::IntSize ToIntSize(const ImageSize& size)
{
    return {size.width, size.height};
}

ImageSize ToImageSize(const vutil::IntSize& size)
{
    return {size.width, size.height};
}

vutil::IntSize TargetIntSize(int mode, const vutil::IntSize& input, const vutil::IntSize& size,
                             int length, double scaleX, double scaleY)
{
    switch (mode) {
    case Exact: return size;
    case Scale: return vutil::ScaleSize(input, scaleX, scaleY);
    case ToWidth: return vutil::SizeForWidth(input, length);
    case ToHeight: return vutil::SizeForHeight(input, length);
    case LongSide: return vutil::SizeForLongSide(input, length);
    case ShortSide: return vutil::SizeForShortSide(input, length);
    case Fit: return vutil::FitSize(input, size);
    // Apply takes a side of 0 as nothing to do, so an unknown mode ends in a copy.
    default: return {0, 0};
    }
}

} // namespace

ImageSize CvResizeAction::TargetSize(const ImageSize& input) const
{
    return ToImageSize(TargetIntSize(resizeMode, ToIntSize(input), ToIntSize(size), length, scaleX, scaleY));
}

std::shared_ptr<IImage> CvResizeAction::Apply(const IImage* image)
{
    if (!image)
        return {};
    const ImageSize input = image->Size();
    // A pixel-less input has no ratio to keep.
    if (input.width <= 0 || input.height <= 0)
        return {};
    const ImageSize target = TargetSize(input);
    // Only sides of exactly 0 are caught here; a negative side goes on to the guarded resize.
    if ((target.width == input.width && target.height == input.height) || target.width == 0 || target.height == 0)
        return detail::CopyOf(image);
    // Both sides must hold or grow for linear: 800 x 600 to 400 x 900 shrinks one side and so uses
    // area averaging, which suits reduction.
    const int interpolation = target.width >= input.width && target.height >= input.height ? cv::INTER_LINEAR
                                                                                          : cv::INTER_AREA;
    return detail::ApplyGuarded(image, [&target, interpolation](const cv::Mat& source) {
        cv::Mat result;
        // With both factors 0, OpenCV derives them from the explicit target size.
        cv::resize(source, result, cv::Size(target.width, target.height), 0, 0, interpolation);
        return result;
    });
}

} // namespace opencv
} // namespace vimage
