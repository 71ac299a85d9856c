/*
 * Provides integer range arithmetic and pixel operations on whole images. The pixel functions
 * check presence and layout first and then reach the bytes through ImageBufferView, which holds
 * the image's lock. Since that lock is not recursive, anything that locks by itself, such as
 * Clone, has to finish before a view of the same image is opened.
 */
#include "imageprocessing/vimage/ImageHelpers.h"

#include "imageprocessing/vimage/ImageBufferView.h"

#include <algorithm>
#include <cstring>

namespace vimage {

bool IsInRange(int value, int low, int high)
{
    return low <= value && value <= high;
}

bool IsSpanInside(int start, int length, int outerStart, int outerLength)
{
    if (length < 0 || outerLength < 0)
        return false;
    // 64-bit sums: start + length may pass INT_MAX.
    const int64_t outerLast = int64_t(outerStart) + outerLength - 1;
    const int64_t last = int64_t(start) + length - 1;
    // Both ends are tested, so an empty span passes only past the outer start: in an outer span of
    // 0 to 9, start 5 with length 0 has last = 4 and passes, while start 0 has last = -1 and
    // fails.
    return start >= outerStart && start <= outerLast && last >= outerStart && last <= outerLast;
}

ClippedSpan ClipSpan(int first, int last, int low, int high)
{
    if (first > last || low > high || last < low || first > high)
        return {};
    // Clipping [-3, 5] to [0, 3] gives start 0, skip 3 and length 3 - 0 + 1 = 4.
    ClippedSpan span;
    span.start = std::max(first, low);
    span.skip = span.start - first;
    span.length = std::min(last, high) - span.start + 1;
    return span;
}

namespace opencv {

void FillImage(std::shared_ptr<IImage> image, const uint32_t& colour)
{
    if (!image || image->BytesPerPixel() == 0)
        return;
    // The colour 0xFF112233 gives the bytes 11 22 33 FF; a BGR pixel takes the first three and a
    // Gray pixel only 11.
    const uint8_t pattern[4] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), uint8_t(colour >> 24)};
    ImageBufferView view(image);
    if (!view.data)
        return;
    const size_t pixels = size_t(view.width) * size_t(view.height);
    const int n = view.bytesPerPixel;
    uint8_t* out = view.data;
    for (size_t p = 0; p < pixels; ++p, out += n)
        std::memcpy(out, pattern, size_t(n));
}

std::shared_ptr<IImage> CopyInsideRect(std::shared_ptr<IImage> source, std::shared_ptr<IImage> fill, ImageRect rect)
{
    if (!source || !fill || source->Width() != fill->Width() || source->Height() != fill->Height()
        || source->BytesPerPixel() != fill->BytesPerPixel())
        return {};
    const ImageRect whole = source->Rect();
    if (rect.x == whole.x && rect.y == whole.y && rect.width == whole.width && rect.height == whole.height)
        return source->Clone();
    if (rect.width == 0 || rect.height == 0)
        return fill->Clone();

    const int width = source->Width();
    const int height = source->Height();
    const int x0 = std::max(rect.x, 0);
    const int y0 = std::max(rect.y, 0);
    // Last kept column, inclusive, summed in 64 bits so that x + width cannot overflow. With x =
    // -2, width = 5 and an image 10 wide, x0 is 0 and x1 is 2: three columns. A negative width or
    // a rectangle outside the image gives x1 < x0 and leaves the plain fill.
    const int x1 = int(std::min<int64_t>(int64_t(rect.x) + rect.width - 1, width - 1));
    const int y1 = int(std::min<int64_t>(int64_t(rect.y) + rect.height - 1, height - 1));
    std::shared_ptr<IImage> result = fill->Clone();
    if (!result || x1 < x0 || y1 < y0)
        return result;

    ImageBufferView from(source);
    ImageBufferView to(result);
    if (!from.data || !to.data)
        return result;
    const size_t bpp = size_t(from.bytesPerPixel);
    const size_t rowBytes = size_t(from.rowBytes);
    const size_t offset = size_t(x0) * bpp;
    const size_t count = size_t(x1 - x0 + 1) * bpp;
    for (int r = y0; r <= y1; ++r)
        std::memcpy(to.data + size_t(r) * rowBytes + offset, from.data + size_t(r) * rowBytes + offset, count);
    return result;
}

bool IsEqual(std::shared_ptr<IImage> a, std::shared_ptr<IImage> b)
{
    // Also keeps the two views below from locking the same mutex twice.
    if (a && a == b)
        return true;
    if (!a || !b)
        return false;
    if (a->Width() != b->Width() || a->Height() != b->Height() || a->BytesPerPixel() != b->BytesPerPixel()
        || a->Format() != b->Format() || a->DataSize() != b->DataSize())
        return false;
    ImageBufferView left(a);
    ImageBufferView right(b);
    if (left.dataSize == 0)
        return true;
    if (!left.data || !right.data)
        return false;
    return std::memcmp(left.data, right.data, size_t(left.dataSize)) == 0;
}

} // namespace opencv
} // namespace vimage
