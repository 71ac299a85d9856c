#pragma once

#include "imageprocessing/vimage/IImageAction.h"

namespace vimage {
namespace opencv {

enum FlipMode
{
    NoFlip = 0,
    Mirror = 1,     // left and right exchanged
    UpsideDown = 2, // top and bottom exchanged; also every unknown value
    Both = 3,
};

struct RectD
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A deep copy of the rectangle, clamped to the image; empty when nothing of
// it lies inside.
class CvCropAction : public IImageAction
{
public:
    explicit CvCropAction(const ImageRect& rect) : rect(rect) {}
    std::shared_ptr<IImage> Apply(const IImage* image) override;

    ImageRect rect;
};

// The rectangle in fractions of the image: (trunc((W - 1) x), trunc((H - 1)
// y), trunc(W width), trunc(H height)), then cropped as CvCropAction does.
// (0, 0, 1, 1) is the whole image.
class CvCropRelativeAction : public IImageAction
{
public:
    explicit CvCropRelativeAction(const RectD& relativeRect) : relativeRect(relativeRect) {}
    std::shared_ptr<IImage> Apply(const IImage* image) override;

    RectD relativeRect;
};

class CvFlipAction : public IImageAction
{
public:
    explicit CvFlipAction(int flipMode) : flipMode(flipMode) {}
    std::shared_ptr<IImage> Apply(const IImage* image) override;

    int flipMode; // a FlipMode value
};

// Rows become columns.
class CvTransposeAction : public IImageAction
{
public:
    std::shared_ptr<IImage> Apply(const IImage* image) override;
};

// The part of the rectangle inside a width x height image; width or height
// 0 when nothing is.
ImageRect ClampRect(const ImageRect& rect, int width, int height);

} // namespace opencv
} // namespace vimage
