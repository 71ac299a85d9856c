#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <cstdint>
#include <memory>

namespace vimage {

// low <= value <= high.
bool IsInRange(int value, int low, int high);
// True when length >= 0, outerLength >= 0 and the span's first and last
// element both lie inside the outer span.
bool IsSpanInside(int start, int length, int outerStart, int outerLength);

// The inclusive range [first, last] clipped to [low, high]: start is the
// first kept element, skip the number of elements cut before it, length the
// number kept. All zero when the ranges do not meet or either is inverted.
struct ClippedSpan
{
    int skip = 0;
    int start = 0;
    int length = 0;
};
ClippedSpan ClipSpan(int first, int last, int low, int high);

namespace opencv {

// Paints every pixel with a colour: bits 16..23 go to byte 0, 8..15 to
// byte 1, 0..7 to byte 2 and 24..31 to byte 3, as far as the pixel has
// bytes (a Gray image takes bits 16..23). Nothing for null or None images.
void FillImage(std::shared_ptr<IImage> image, const uint32_t& colour);

// A new image: the fill image with the source's pixels inside the rectangle
// (as far as it lies in the image). Empty unless both are present and of
// the same width, height and bytes per pixel.
std::shared_ptr<IImage> CopyInsideRect(std::shared_ptr<IImage> source, std::shared_ptr<IImage> fill, ImageRect rect);

// Pixel-exact comparison; false when either is empty.
bool IsEqual(std::shared_ptr<IImage> a, std::shared_ptr<IImage> b);

} // namespace opencv
} // namespace vimage
