/*
 * Merges masks of one size into a single union with bitwise OR and measures its bounding rectangle
 * on request. The first accepted mask fixes the size for the later ones, and standard exceptions
 * become an empty rectangle or false.
 */
#include "imageprocessing/vimagecvarrays/CvMaskBoundary.h"

#include "imageprocessing/vimage/CvImage.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <exception>

namespace vimage {
namespace opencv {

cv::Rect CvMaskBoundaryCalculator::GetBoundary()
{
    if (m_union.empty())
        return {};
    try {
        // Set pixels at (2, 3) and (5, 4) give {2, 3, 4, 2}: the far pixel counts towards width
        // and height.
        return cv::boundingRect(m_union);
    } catch (const std::exception&) {
        return {};
    }
}

bool CvMaskBoundaryCalculator::AddMask(std::shared_ptr<IImage> mask)
{
    if (!mask || mask->Format() != PixelFormat::Gray || mask->Width() <= 0 || mask->Height() <= 0)
        return false;
    try {
        if (m_union.empty()) {
            // A copy, because later masks are ORed into m_union in place and must not alter the
            // caller's pixels.
            cv::Mat copy = CopyToMat(mask.get());
            if (copy.empty())
                return false;
            m_union = std::move(copy);
            return true;
        }
        if (mask->Width() != m_union.cols || mask->Height() != m_union.rows)
            return false;
        const cv::Mat pixels = CopyToMat(mask.get());
        if (pixels.empty())
            return false;
        cv::bitwise_or(m_union, pixels, m_union);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::unique_ptr<IMaskBoundaryCalculator> CreateMaskBoundaryCalculator()
{
    return std::make_unique<CvMaskBoundaryCalculator>();
}

cv::Rect CalculateMaskBoundary(std::shared_ptr<IImage> mask)
{
    std::unique_ptr<IMaskBoundaryCalculator> calculator = CreateMaskBoundaryCalculator();
    // A refused mask and an all-zero mask give the same empty rectangle here.
    if (!calculator->AddMask(std::move(mask)))
        return {};
    return calculator->GetBoundary();
}

} // namespace opencv
} // namespace vimage
