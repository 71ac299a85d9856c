/*
 * Works out target sizes from an input size and a rule, with no image involved. The rules that
 * keep the ratio take it from Ratio in double precision, derive the free side from the fixed one
 * and pass it through RoundToInt, so extreme results saturate instead of overflowing.
 */
#include "imageprocessing/vimageactions/SizeRules.h"

#include <cmath>
#include <limits>

namespace vimage {

namespace {

double Ratio(const ImageSize& size)
{
    // The division is in floating point, so a height of 0 gives infinity or NaN rather than a
    // trap; RoundToInt copes with both.
    return static_cast<double>(size.width) / static_cast<double>(size.height);
}

} // namespace

int RoundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    // The range is tested before the cast, which is undefined for a value int cannot hold.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

ImageSize SizeForWidth(const ImageSize& size, int length)
{
    // 1920 x 1080 at length 1280 gives 1280 / 1.778, so 1280 x 720.
    return {length, RoundToInt(length / Ratio(size))};
}

ImageSize SizeForHeight(const ImageSize& size, int length)
{
    return {RoundToInt(Ratio(size) * length), length};
}

ImageSize SizeForLongSide(const ImageSize& size, int length)
{
    if (size.height < size.width)
        return {length, RoundToInt(length / Ratio(size))};
    return {RoundToInt(length * Ratio(size)), length};
}

ImageSize SizeForShortSide(const ImageSize& size, int length)
{
    if (size.width < size.height)
        return {length, RoundToInt(length / Ratio(size))};
    return {RoundToInt(length * Ratio(size)), length};
}

ImageSize SizeToFit(const ImageSize& size, const ImageSize& box)
{
    const double r = Ratio(size);
    // An image relatively wider than the box is limited by the box's width: 400 x 200 in 100 x 100
    // has r = 2 against 1 and becomes 100 x 50. Otherwise the height is the limit.
    if (r > static_cast<double>(box.width) / static_cast<double>(box.height))
        return {box.width, RoundToInt(box.width / r)};
    return {RoundToInt(box.height * r), box.height};
}

ImageSize ScaleSize(const ImageSize& size, double scaleX, double scaleY)
{
    // Tested first so that unit factors return the size as it is, even one with a side of 0.
    if (scaleX == 1.0 && scaleY == 1.0)
        return size;
    if (scaleX <= 0.0 || scaleY <= 0.0)
        return {0, 0};
    return {RoundToInt(size.width * scaleX), RoundToInt(size.height * scaleY)};
}

} // namespace vimage
