#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "Sources/Utils/Indexers/IIndexer.h"

#include <opencv2/core/mat.hpp>

#include <cstdint>
#include <memory>

namespace vimage {
namespace opencv {

// Each image is its source image moved by an amount that grows linearly
// with the indexer's value at its position: none at the smallest value, the
// full (size - 1) x shift at the largest. The uncovered band shows a
// background colour (bits 16-23 to channel 0, 8-15 to 1, 0-7 to 2, 24-31 to
// 3). Replaces its background inside GetImage: one thread at a time.
class CvShiftingImageArrayImp : public IImageArray
{
public:
    CvShiftingImageArrayImp(std::shared_ptr<IImageArray> source, vutil::IndexerPtr indexer, double shiftX,
                            double shiftY, uint32_t colour, uint64_t smallestValue, uint64_t largestValue);
    size_t Count() override;
    // Empty for an index out of range or an empty source image.
    std::shared_ptr<IImage> GetImage(size_t index) override;

private:
    std::shared_ptr<IImageArray> m_source;
    vutil::IndexerPtr m_indexer;
    double m_shiftX;
    double m_shiftY;
    uint32_t m_colour;
    cv::Mat m_background; // of the latest image's size and type
    uint64_t m_smallestValue;
    uint64_t m_largestValue;
};

// shift: x then y, as fractions of (width - 1) and (height - 1); positive
// moves right and down. Empty when the source or the indexer is empty, their
// counts differ or are 0, or the indexer's values are all equal.
std::shared_ptr<IImageArray> CreateShiftingImageArray(std::shared_ptr<IImageArray> source,
                                                      vutil::IndexerPtr indexer, const double shift[2],
                                                      const uint32_t& colour);

} // namespace opencv
} // namespace vimage
