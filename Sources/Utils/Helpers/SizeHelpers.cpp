#include "Sources/Utils/Helpers/SizeHelpers.h"

#include <cmath>
#include <limits>

namespace vutil {

namespace {

// Converting NaN or an out-of-range double to an integer is undefined, and
// an empty size makes the aspect 0, infinite or NaN.
int32_t RoundToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

double Aspect(const IntSize& size)
{
    return static_cast<double>(size.width) / static_cast<double>(size.height);
}

} // namespace

IntSize SizeForWidth(const IntSize& size, int32_t n)
{
    return {n, RoundToInt32(n / Aspect(size))};
}

IntSize SizeForHeight(const IntSize& size, int32_t n)
{
    return {RoundToInt32(Aspect(size) * n), n};
}

IntSize SizeForLongSide(const IntSize& size, int32_t n)
{
    const double aspect = Aspect(size);
    if (size.height < size.width)
        return {n, RoundToInt32(n / aspect)};
    return {RoundToInt32(n * aspect), n};
}

IntSize SizeForShortSide(const IntSize& size, int32_t n)
{
    const double aspect = Aspect(size);
    if (size.width < size.height)
        return {n, RoundToInt32(n / aspect)};
    return {RoundToInt32(n * aspect), n};
}

IntSize FitSize(const IntSize& size, const IntSize& box)
{
    const double aspect = Aspect(size);
    if (aspect > static_cast<double>(box.width) / static_cast<double>(box.height))
        return {box.width, RoundToInt32(box.width / aspect)};
    return {RoundToInt32(box.height * aspect), box.height};
}

IntSize ScaleSize(const IntSize& size, double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0)
        return size;
    // Written so that NaN factors also give (0, 0).
    if (!(sx > 0.0) || !(sy > 0.0))
        return {0, 0};
    return {RoundToInt32(size.width * sx), RoundToInt32(size.height * sy)};
}

} // namespace vutil
