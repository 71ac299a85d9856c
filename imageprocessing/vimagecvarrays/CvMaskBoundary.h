#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include <memory>

namespace vimage {

// Collects the union of one-channel masks and reports its bounding box.
class IMaskBoundaryCalculator
{
public:
    virtual ~IMaskBoundaryCalculator() = default;
    // The smallest upright rectangle holding every non-zero pixel added so
    // far; {0, 0, 0, 0} when there is none.
    virtual cv::Rect GetBoundary() = 0;
    // False, with the union unchanged, for an empty mask, a format other
    // than Gray, or a size other than the first mask's.
    virtual bool AddMask(std::shared_ptr<IImage> mask) = 0;
};

namespace opencv {

class CvMaskBoundaryCalculator : public IMaskBoundaryCalculator
{
public:
    cv::Rect GetBoundary() override;
    bool AddMask(std::shared_ptr<IImage> mask) override;

private:
    cv::Mat m_union; // CV_8UC1
};

std::unique_ptr<IMaskBoundaryCalculator> CreateMaskBoundaryCalculator();
// The boundary of one mask; {0, 0, 0, 0} when it is refused.
cv::Rect CalculateMaskBoundary(std::shared_ptr<IImage> mask);

} // namespace opencv
} // namespace vimage
