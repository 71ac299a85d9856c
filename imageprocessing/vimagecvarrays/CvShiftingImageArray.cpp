/*
 * Draws each source image onto a copy of a plain background, displaced according to the indexer's
 * value at the same position. The factory finds the smallest and largest values and refuses ranges
 * that cannot be scaled; GetImage maps a value to a fraction t from 0 to 1, turns it into
 * whole-pixel offsets and copies the part that remains visible. The background is kept between
 * calls and rebuilt when the image size or type changes.
 */
#include "imageprocessing/vimagecvarrays/CvShiftingImageArray.h"

#include "imageprocessing/vimage/CvImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace vimage {
namespace opencv {
namespace {

// For example, 0xFF102030 becomes (16, 32, 48, 255).
cv::Scalar ColourScalar(uint32_t colour)
{
    return cv::Scalar((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff, (colour >> 24) & 0xff);
}

// The cast drops the fraction towards zero: t 0.5, size 101 and shift -0.25 give -12.5, hence -12.
// The negated comparison also catches NaN, which has no valid conversion to int. The limits of two
// thousand million fit an int, so the caller can take their absolute value without overflow.
int TruncatedShift(double t, int size, double shift)
{
    const double value = t * ((size - 1) * shift);
    // Shifts beyond the int range leave nothing to copy either way.
    if (!(std::fabs(value) < 2e9))
        return value < 0 ? -2000000000 : 2000000000;
    return int(value);
}

} // namespace

CvShiftingImageArrayImp::CvShiftingImageArrayImp(std::shared_ptr<IImageArray> source, vutil::IndexerPtr indexer,
                                                 double shiftX, double shiftY, uint32_t colour,
                                                 uint64_t smallestValue, uint64_t largestValue)
    : m_source(std::move(source))
    , m_indexer(std::move(indexer))
    , m_shiftX(shiftX)
    , m_shiftY(shiftY)
    , m_colour(colour)
    , m_smallestValue(smallestValue)
    , m_largestValue(largestValue)
{
}

size_t CvShiftingImageArrayImp::Count()
{
    return m_source->Count();
}

std::shared_ptr<IImage> CvShiftingImageArrayImp::GetImage(size_t index)
{
    if (index >= m_indexer->Count())
        return {};
    std::shared_ptr<IImage> image = m_source->GetImage(index);
    const cv::Mat m = ToMat(image.get());
    if (m.empty())
        return {};
    try {
        // A new background for another size or another pixel type.
        if (m.cols != m_background.cols || m.rows != m_background.rows || m.type() != m_background.type())
            m_background = cv::Mat(m.rows, m.cols, m.type(), ColourScalar(m_colour));
        if (m_background.cols < 1 || m_background.rows < 1)
            return {};
        // Drawing on a clone keeps m_background plain for the next image of the same size.
        cv::Mat out = m_background.clone();

        const uint64_t value = m_indexer->Index(index);
        // With values from 10 to 40, a value of 20 gives 10 / 30, about 0.33. The factory's
        // smallest < largest rule keeps the divisor above zero.
        double t = double(value - m_smallestValue) / double(m_largestValue - m_smallestValue);
        // The subtraction is unsigned, so a value below the smallest would wrap to a huge number
        // and look like t >= 1; it is therefore tested on its own.
        if (value < m_smallestValue || t <= 0)
            t = 0;
        else if (t >= 1)
            t = 1;
        const int width = m.cols, height = m.rows;
        const int dx = TruncatedShift(t, width, m_shiftX);
        const int dy = TruncatedShift(t, height, m_shiftY);
        const int w = std::max(0, width - std::abs(dx));
        const int h = std::max(0, height - std::abs(dy));
        if (w > 0 && h > 0) {
            // For width 100 and dx -30, w is 70 and columns 30 to 99 land on 0 to 69; for dx 30,
            // columns 0 to 69 land on 30 to 99.
            const cv::Rect from(std::min(width - 1, std::max(0, -dx)), std::min(height - 1, std::max(0, -dy)), w, h);
            const cv::Rect to(std::min(width - 1, std::max(0, dx)), std::min(height - 1, std::max(0, dy)), w, h);
            const cv::Rect whole(0, 0, width, height);
            if ((from & whole) == from && (to & whole) == to)
                m(from).copyTo(out(to));
        }
        return MakeImage(std::move(out));
    } catch (const std::exception&) {
        return {};
    }
}

std::shared_ptr<IImageArray> CreateShiftingImageArray(std::shared_ptr<IImageArray> source,
                                                      vutil::IndexerPtr indexer, const double shift[2],
                                                      const uint32_t& colour)
{
    if (!source || !indexer || !shift)
        return {};
    const size_t count = indexer->Count();
    if (count == 0 || source->Count() != count)
        return {};
    uint64_t smallest = indexer->Index(0);
    uint64_t largest = smallest;
    // The values need not be in order, so the whole indexer is scanned for its extremes.
    for (size_t i = 1; i < count; ++i) {
        const uint64_t value = indexer->Index(i);
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    if (smallest >= largest)
        return {};
    return std::make_shared<CvShiftingImageArrayImp>(std::move(source), std::move(indexer), shift[0], shift[1], colour,
                                                     smallest, largest);
}

} // namespace opencv
} // namespace vimage
