#pragma once

#include <cstdint>

// Size arithmetic behind the resize modes of the image library's resize
// action (1 ScaleSize, 2 SizeForWidth, 3 SizeForHeight, 4 SizeForLongSide,
// 5 SizeForShortSide, 6 FitSize). Aspect is width / height in doubles and
// results are rounded half away from zero. A result that is not a number
// (an empty source size) becomes 0 and one beyond int32 is clamped.
namespace vutil {

struct IntSize
{
    int32_t width = 0;
    int32_t height = 0;
};

inline bool operator==(const IntSize& a, const IntSize& b)
{
    return a.width == b.width && a.height == b.height;
}
inline bool operator!=(const IntSize& a, const IntSize& b)
{
    return !(a == b);
}

// Width n, height from the aspect.
IntSize SizeForWidth(const IntSize& size, int32_t n);
// Height n, width from the aspect.
IntSize SizeForHeight(const IntSize& size, int32_t n);
// The longer side becomes n (height when the sides are equal).
IntSize SizeForLongSide(const IntSize& size, int32_t n);
// The shorter side becomes n (height when the sides are equal).
IntSize SizeForShortSide(const IntSize& size, int32_t n);
// The largest size of the same aspect inside box.
IntSize FitSize(const IntSize& size, const IntSize& box);
// Each side scaled; (0, 0) when a factor is not positive.
IntSize ScaleSize(const IntSize& size, double sx, double sy);

} // namespace vutil
