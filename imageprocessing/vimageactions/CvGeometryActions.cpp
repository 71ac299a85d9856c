/*
 * Crops, flips and transposes images through OpenCV, giving a new image and leaving the input as
 * it was. Both crop actions meet in Crop, which clamps the rectangle to the image before the
 * matrix is touched; the relative one first turns its fractions into pixels. The matrix work runs
 * inside ApplyGuarded, which turns a library exception into an empty result.
 */
#include "imageprocessing/vimageactions/CvGeometryActions.h"

#include "imageprocessing/vimageactions/CvActionSupport.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vimage {
namespace opencv {

namespace {

// trunc(value) saturated to int (NaN gives 0).
int TruncToInt(double value)
{
    // NaN would fail both range tests below and reach the cast, which is undefined for it; the
    // same holds for values outside the int range, hence the saturation.
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(truncated);
}

std::shared_ptr<IImage> Crop(const IImage* image, const ImageRect& rect)
{
    if (!image)
        return {};
    const ImageRect inside = ClampRect(rect, image->Width(), image->Height());
    if (inside.width <= 0 || inside.height <= 0)
        return {};
    return detail::ApplyGuarded(image, [&inside](const cv::Mat& source) {
        // A matrix taken by rectangle shares the pixels of its source; the clone gives the result
        // its own.
        return source(cv::Rect(inside.x, inside.y, inside.width, inside.height)).clone();
    });
}

} // namespace

ImageRect ClampRect(const ImageRect& rect, int width, int height)
{
    // In 64 bits: x + width may pass the int range.
    const int64_t left = std::max<int64_t>(rect.x, 0);
    const int64_t top = std::max<int64_t>(rect.y, 0);
    // For x = -10 and width 50 on an image 100 wide, left is 0 and right is 40, so 40 columns
    // remain rather than 50.
    const int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.width, width);
    const int64_t bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, height);
    // A negative width or height also lands here. The position is capped at the far edge: x = 150
    // on a width of 100 is reported as 100 with size 0.
    if (right <= left || bottom <= top)
        return {static_cast<int>(std::min<int64_t>(left, width)), static_cast<int>(std::min<int64_t>(top, height)), 0, 0};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

std::shared_ptr<IImage> CvCropAction::Apply(const IImage* image)
{
    return Crop(image, rect);
}

std::shared_ptr<IImage> CvCropRelativeAction::Apply(const IImage* image)
{
    if (!image)
        return {};
    const double w = image->Width();
    const double h = image->Height();
    // The origin scales by W - 1, so x = 1 names the last column and not one past it, while the
    // size scales by W. With W = 101, x = 0.5 gives column 50 and width 0.5 gives 50 columns.
    // Anything sticking out is cut by the clamp in Crop.
    const ImageRect absolute{TruncToInt((w - 1) * relativeRect.x), TruncToInt((h - 1) * relativeRect.y),
                             TruncToInt(w * relativeRect.width), TruncToInt(h * relativeRect.height)};
    return Crop(image, absolute);
}

std::shared_ptr<IImage> CvFlipAction::Apply(const IImage* image)
{
    if (flipMode == NoFlip)
        return detail::CopyOf(image);
    // For cv::flip a positive code exchanges left and right, 0 exchanges top and bottom, and a
    // negative one does both.
    const int code = flipMode == Mirror ? 1 : flipMode == Both ? -1 : 0;
    return detail::ApplyGuarded(image, [code](const cv::Mat& source) {
        cv::Mat result;
        cv::flip(source, result, code);
        return result;
    });
}

std::shared_ptr<IImage> CvTransposeAction::Apply(const IImage* image)
{
    return detail::ApplyGuarded(image, [](const cv::Mat& source) {
        cv::Mat result;
        cv::transpose(source, result);
        return result;
    });
}

} // namespace opencv
} // namespace vimage
