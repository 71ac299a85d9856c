#pragma once

#include "Module/Filtering/Filters/FilterImage.h"

#include <opencv2/core/mat.hpp>

namespace orbq::filters {

// An OpenCV matrix as the host side of a filter image: uploads read and
// downloads write the matrix's own pixels. Rows are taken to lie back to
// back (stride = columns × element size), so a matrix that is not
// continuous, such as a region of a larger one, describes itself as empty
// and is refused rather than uploaded with the wrong pixels.
class CVMatHostAdapter : public IHostImage
{
public:
    explicit CVMatHostAdapter(const cv::Mat& matrix);

    FilterImageDesc GetDescription() const override;
    void* GetMutableData() override;
    const void* GetData() const override;
    std::uint64_t GetDataSize() const override;

private:
    cv::Mat m_matrix; // shares the caller's pixels
};

} // namespace orbq::filters
