/*
 * Changes the channel layout of images with cvtColor. Each action first chooses a conversion code
 * from the input's format, then either copies the image when there is nothing to convert or runs
 * the conversion inside ApplyGuarded. Combinations without a code of their own are still passed to
 * the library, whose refusal comes back as an empty image.
 */
#include "imageprocessing/vimageactions/CvPixelActions.h"

#include "imageprocessing/vimageactions/CvActionSupport.h"

#include <opencv2/imgproc.hpp>

namespace vimage {
namespace opencv {

namespace {

// Negative, so it cannot collide with the OpenCV codes returned below, which are zero or more.
constexpr int kCopy = -1;

int ConversionCode(PixelFormat input, PixelFormat target)
{
    switch (input) {
    case PixelFormat::Gray:
        switch (target) {
        case PixelFormat::Gray: return kCopy;
        case PixelFormat::BGR: return cv::COLOR_GRAY2BGR;
        case PixelFormat::BGRA: return cv::COLOR_GRAY2BGRA;
        // This code needs at least three channels, so on a gray matrix cvtColor throws and
        // ApplyGuarded returns an empty image.
        default: return cv::COLOR_BGR2BGRA;
        }
    case PixelFormat::BGR:
        switch (target) {
        case PixelFormat::Gray: return cv::COLOR_BGR2GRAY;
        case PixelFormat::BGR: return kCopy;
        // The regular BGRA target is served here together with the unknown ones.
        default: return cv::COLOR_BGR2BGRA;
        }
    case PixelFormat::BGRA:
        switch (target) {
        case PixelFormat::Gray: return cv::COLOR_BGRA2GRAY;
        case PixelFormat::BGR: return cv::COLOR_BGRA2BGR;
        case PixelFormat::BGRA: return kCopy;
        default: return cv::COLOR_BGR2BGRA;
        }
    default: return cv::COLOR_BGR2BGRA;
    }
}

} // namespace

std::shared_ptr<IImage> CvConvertAction::Apply(const IImage* image)
{
    if (!image)
        return {};
    // targetFormat may hold any int; a value outside the three handled formats falls to the
    // default cases.
    const int code = ConversionCode(image->Format(), static_cast<PixelFormat>(targetFormat));
    if (code == kCopy)
        return detail::CopyOf(image);
    return detail::ApplyGuarded(image, [code](const cv::Mat& source) {
        cv::Mat result;
        cv::cvtColor(source, result, code);
        return result;
    });
}

std::shared_ptr<IImage> CvRGBSwapAction::Apply(const IImage* image)
{
    if (!image)
        return {};
    // Stays in force for a format the switch does not list.
    int code = cv::COLOR_BGR2BGRA;
    switch (image->Format()) {
    case PixelFormat::Gray: return detail::CopyOf(image);
    case PixelFormat::BGR: code = cv::COLOR_BGR2RGB; break;
    // Only channels 0 and 2 trade places; alpha stays in channel 3.
    case PixelFormat::BGRA: code = cv::COLOR_BGRA2RGBA; break;
    default: break;
    }
    return detail::ApplyGuarded(image, [code](const cv::Mat& source) {
        cv::Mat result;
        cv::cvtColor(source, result, code);
        return result;
    });
}

} // namespace opencv
} // namespace vimage
