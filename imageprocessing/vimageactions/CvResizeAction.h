#pragma once

#include "imageprocessing/vimage/IImageAction.h"

namespace vimage {
namespace opencv {

enum ResizeMode
{
    Exact = 0,     // size
    Scale = 1,     // scaleX, scaleY
    ToWidth = 2,   // length; the sides that set one length enlarge as readily as they shrink
    ToHeight = 3,
    LongSide = 4,
    ShortSide = 5,
    Fit = 6,       // inside the box `size`
};

// Resizes by one of the size rules. A target equal to the input's size, or
// with a side of 0, gives a copy; a target at least as large on both sides
// is interpolated bilinearly, any other by area. A negative target or an
// unknown mode's (0, 0) gives an empty image or a copy, never an exception.
class CvResizeAction : public IImageAction
{
public:
    CvResizeAction(int resizeMode, const ImageSize& size);
    CvResizeAction(int resizeMode, int length);
    CvResizeAction(int resizeMode, double scaleX, double scaleY);
    std::shared_ptr<IImage> Apply(const IImage* image) override;

    // The target size for an input of the given size.
    ImageSize TargetSize(const ImageSize& input) const;

    ImageSize size;
    double scaleX = 1.0;
    double scaleY = 1.0;
    int resizeMode;
    int length = 0;
};

} // namespace opencv
} // namespace vimage
