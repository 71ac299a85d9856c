#pragma once

#include "imageprocessing/vimageactions/CvGeometryActions.h"
#include "imageprocessing/vimageactions/CvPixelActions.h"
#include "imageprocessing/vimageactions/CvResizeAction.h"
#include "imageprocessing/vimageactions/CvRotateAction.h"

// Makers of the OpenCV actions; each returns a new shared action.
namespace vimage {
namespace opencv {

std::shared_ptr<IImageAction> CreateConvertAction(PixelFormat targetFormat);
std::shared_ptr<IImageAction> CreateCropAction(const ImageRect& rect);
std::shared_ptr<IImageAction> CreateCropRelativeAction(const RectD& relativeRect);
std::shared_ptr<IImageAction> CreateFlipAction(int flipMode);
std::shared_ptr<IImageAction> CreateRGBSwapAction();
// The longer side becomes `length`.
std::shared_ptr<IImageAction> CreateResizeAction(int length);
std::shared_ptr<IImageAction> CreateResizeToWidthAction(int length);
std::shared_ptr<IImageAction> CreateResizeToHeightAction(int length);
std::shared_ptr<IImageAction> CreateResizeShortSideAction(int length);
std::shared_ptr<IImageAction> CreateResizeToSizeAction(const ImageSize& size);
std::shared_ptr<IImageAction> CreateResizeToFitAction(const ImageSize& box);
std::shared_ptr<IImageAction> CreateScaleAction(double scale);
std::shared_ptr<IImageAction> CreateScaleXYAction(double scaleX, double scaleY);
// An angle beyond +-360 is first reduced by whole turns (rounded); then 90
// and -270 make a Rotate90 action, 180 and -180 a Rotate180 action, -90 and
// 270 a Rotate270 action (those keep the default border colour), any other
// angle a FreeAngle action with the colour.
std::shared_ptr<IImageAction> CreateRotateAction(double angle, uint32_t borderColour);
std::shared_ptr<IImageAction> CreateRotateByAngleAction(double angle, uint32_t borderColour);
std::shared_ptr<IImageAction> CreateRotateModeAction(int rotateMode);
std::shared_ptr<IImageAction> CreateRotate90Action();
std::shared_ptr<IImageAction> CreateRotate270Action();
std::shared_ptr<IImageAction> CreateRotate180Action();
std::shared_ptr<IImageAction> CreateTransposeAction();

} // namespace opencv
} // namespace vimage
