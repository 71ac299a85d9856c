#pragma once

#include "imageprocessing/vimage/IImageAction.h"

#include <opencv2/core/types.hpp>

#include <cstdint>

namespace vimage {
namespace opencv {

enum RotateMode
{
    Rotate90 = 0,  // a quarter turn counter-clockwise
    Rotate270 = 1, // a quarter turn clockwise; also every unknown value
    Rotate180 = 2,
    FreeAngle = 3, // `angle` degrees, positive counter-clockwise
};

// The opaque black of borders.
constexpr uint32_t kDefaultBorderColour = 0xff000000u;

// Quarter turns are exact; a free angle turns about the centre into the
// bounding rectangle of the turned image (area interpolation), the corners
// filled with the border colour. An angle of 0 gives a copy.
class CvRotateAction : public IImageAction
{
public:
    explicit CvRotateAction(int rotateMode, double angle = 0.0, uint32_t borderColour = kDefaultBorderColour);
    std::shared_ptr<IImage> Apply(const IImage* image) override;

    int rotateMode;
    double angle;
    uint32_t borderColour;
};

// A 32-bit colour as channel values: channel 0 takes bits 16..23, 1 bits
// 8..15, 2 bits 0..7 and 3 (alpha) bits 24..31.
cv::Scalar ColourToScalar(uint32_t colour);

} // namespace opencv
} // namespace vimage
