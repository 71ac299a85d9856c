/*
 * Rotates an image either by an exact quarter or half turn, which only moves pixels, or by a free
 * angle, which resamples them into a larger or differently shaped canvas. The mode selects the
 * path, and angle and borderColour matter only for FreeAngle.
 */
#include "imageprocessing/vimageactions/CvRotateAction.h"

#include "imageprocessing/vimageactions/CvActionSupport.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace vimage {
namespace opencv {

cv::Scalar ColourToScalar(uint32_t colour)
{
    // 0xff102030 becomes (16, 32, 48, 255). No channels are reordered for the image's format, so
    // the caller's colour must already suit it.
    return cv::Scalar((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff, (colour >> 24) & 0xff);
}

CvRotateAction::CvRotateAction(int rotateMode, double angle, uint32_t borderColour)
    : rotateMode(rotateMode)
    , angle(angle)
    , borderColour(borderColour)
{
}

std::shared_ptr<IImage> CvRotateAction::Apply(const IImage* image)
{
    if (rotateMode != FreeAngle) {
        const int code = rotateMode == Rotate90 ? cv::ROTATE_90_COUNTERCLOCKWISE
            : rotateMode == Rotate180           ? cv::ROTATE_180
                                                : cv::ROTATE_90_CLOCKWISE;
        return detail::ApplyGuarded(image, [code](const cv::Mat& source) {
            cv::Mat result;
            cv::rotate(source, result, code);
            return result;
        });
    }
    // Returning a copy here spares an unturned image the resampling below.
    if (angle == 0.0)
        return detail::CopyOf(image);
    const double turn = angle;
    const cv::Scalar border = ColourToScalar(borderColour);
    return detail::ApplyGuarded(image, [turn, &border](const cv::Mat& source) {
        const float width = static_cast<float>(source.cols);
        const float height = static_cast<float>(source.rows);
        const cv::Point2f centre(width * 0.5f, height * 0.5f);
        cv::Mat rotation = cv::getRotationMatrix2D(centre, turn, 1.0);
        // Only the size of these bounds is used. RotatedRect turns the opposite way to the matrix,
        // but the mirrored rectangle has the same extents.
        const cv::Rect bounds = cv::RotatedRect(centre, cv::Size2f(width, height), static_cast<float>(turn)).boundingRect();
        // Centre the turned image in its bounding rectangle.
        rotation.at<double>(0, 2) += bounds.width * 0.5 - width * 0.5;
        // The matrix turns about the centre of the source, so its translation is moved by half the
        // difference in size. Bounds 120 wide for an image 100 wide shift it by 10 columns;
        // without this the turned corners would be cut off.
        rotation.at<double>(1, 2) += bounds.height * 0.5 - height * 0.5;
        cv::Mat result;
        cv::warpAffine(source, result, rotation, bounds.size(), cv::INTER_AREA, cv::BORDER_CONSTANT, border);
        return result;
    });
}

} // namespace opencv
} // namespace vimage
