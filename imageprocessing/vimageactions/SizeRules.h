#pragma once

#include "imageprocessing/vimage/IImage.h"

// Target sizes of the resize rules, for a size (W, H) with r = W / H in
// double precision; round is half away from zero, saturated to int.
namespace vimage {

// (length, round(length / r))
ImageSize SizeForWidth(const ImageSize& size, int length);
// (round(r x length), length)
ImageSize SizeForHeight(const ImageSize& size, int length);
// The longer side becomes length (height on a square).
ImageSize SizeForLongSide(const ImageSize& size, int length);
// The shorter side becomes length (height on a square).
ImageSize SizeForShortSide(const ImageSize& size, int length);
// The largest size of the same ratio inside the box.
ImageSize SizeToFit(const ImageSize& size, const ImageSize& box);
// The size itself when both factors are exactly 1; (0, 0) when either is
// <= 0; otherwise (round(W x scaleX), round(H x scaleY)).
ImageSize ScaleSize(const ImageSize& size, double scaleX, double scaleY);

// round(value), saturated to the int range (NaN gives 0).
int RoundToInt(double value);

} // namespace vimage
