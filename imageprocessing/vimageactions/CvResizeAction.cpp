#include "imageprocessing/vimageactions/CvResizeAction.h"

#include "imageprocessing/vimageactions/CvActionSupport.h"
#include "imageprocessing/vimageactions/SizeRules.h"

#include <opencv2/imgproc.hpp>

namespace vimage {
namespace opencv {

CvResizeAction::CvResizeAction(int resizeMode, const ImageSize& size)
    : size(size)
    , resizeMode(resizeMode)
{
}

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

ImageSize CvResizeAction::TargetSize(const ImageSize& input) const
{
    switch (resizeMode) {
    case Exact: return size;
    case Scale: return ScaleSize(input, scaleX, scaleY);
    case ToWidth: return SizeForWidth(input, length);
    case ToHeight: return SizeForHeight(input, length);
    case LongSide: return SizeForLongSide(input, length);
    case ShortSide: return SizeForShortSide(input, length);
    case Fit: return SizeToFit(input, size);
    default: return {0, 0};
    }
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
    if ((target.width == input.width && target.height == input.height) || target.width == 0 || target.height == 0)
        return detail::CopyOf(image);
    const int interpolation = target.width >= input.width && target.height >= input.height ? cv::INTER_LINEAR
                                                                                          : cv::INTER_AREA;
    return detail::ApplyGuarded(image, [&target, interpolation](const cv::Mat& source) {
        cv::Mat result;
        cv::resize(source, result, cv::Size(target.width, target.height), 0, 0, interpolation);
        return result;
    });
}

} // namespace opencv
} // namespace vimage
