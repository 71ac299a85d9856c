/*
 * Builds the OpenCV actions and hands them out as IImageAction, so callers need not name the
 * concrete classes. Most makers only fix a mode and pass their arguments on; nothing is checked
 * here, and bad values are dealt with when the action is applied. CreateRotateAction is the
 * exception, since it picks between exact quarter turns and a resampled turn from the angle.
 */
#include "imageprocessing/vimageactions/CvActionMakers.h"

#include <cmath>

namespace vimage {
namespace opencv {

std::shared_ptr<IImageAction> CreateConvertAction(PixelFormat targetFormat)
{
    // The action stores the format as a plain int and casts it back when it is applied.
    return std::make_shared<CvConvertAction>(static_cast<int>(targetFormat));
}

std::shared_ptr<IImageAction> CreateCropAction(const ImageRect& rect)
{
    return std::make_shared<CvCropAction>(rect);
}

std::shared_ptr<IImageAction> CreateCropRelativeAction(const RectD& relativeRect)
{
    return std::make_shared<CvCropRelativeAction>(relativeRect);
}

std::shared_ptr<IImageAction> CreateFlipAction(int flipMode)
{
    return std::make_shared<CvFlipAction>(flipMode);
}

std::shared_ptr<IImageAction> CreateRGBSwapAction()
{
    return std::make_shared<CvRGBSwapAction>();
}

std::shared_ptr<IImageAction> CreateResizeAction(int length)
{
    // The argument types pick the CvResizeAction constructor: an int sets length, an ImageSize
    // sets size, and two doubles set the scale factors.
    return std::make_shared<CvResizeAction>(LongSide, length);
}

std::shared_ptr<IImageAction> CreateResizeToWidthAction(int length)
{
    return std::make_shared<CvResizeAction>(ToWidth, length);
}

std::shared_ptr<IImageAction> CreateResizeToHeightAction(int length)
{
    return std::make_shared<CvResizeAction>(ToHeight, length);
}

std::shared_ptr<IImageAction> CreateResizeShortSideAction(int length)
{
    return std::make_shared<CvResizeAction>(ShortSide, length);
}

std::shared_ptr<IImageAction> CreateResizeToSizeAction(const ImageSize& size)
{
    return std::make_shared<CvResizeAction>(Exact, size);
}

std::shared_ptr<IImageAction> CreateResizeToFitAction(const ImageSize& box)
{
    return std::make_shared<CvResizeAction>(Fit, box);
}

std::shared_ptr<IImageAction> CreateScaleAction(double scale)
{
    // One factor for both axes keeps the aspect ratio, up to rounding.
    return std::make_shared<CvResizeAction>(Scale, scale, scale);
}

std::shared_ptr<IImageAction> CreateScaleXYAction(double scaleX, double scaleY)
{
    return std::make_shared<CvResizeAction>(Scale, scaleX, scaleY);
}

std::shared_ptr<IImageAction> CreateRotateAction(double angle, uint32_t borderColour)
{
    // Rounding to the nearest whole turn leaves an angle within -180 to 180: 450 loses one turn
    // and becomes 90, while 540 is 1.5 turns, rounds to 2 and becomes -180. Both then match a case
    // below.
    if (angle > 360.0 || angle < -360.0)
        angle -= std::round(angle / 360.0) * 360.0;
    // The comparisons are exact, so 89.999 is not snapped to a quarter turn and takes the free
    // path. Quarter and half turns leave no corners to fill, which is why the border colour can be
    // dropped.
    if (angle == 90.0 || angle == -270.0)
        return std::make_shared<CvRotateAction>(Rotate90);
    if (angle == 180.0 || angle == -180.0)
        return std::make_shared<CvRotateAction>(Rotate180);
    if (angle == -90.0 || angle == 270.0)
        return std::make_shared<CvRotateAction>(Rotate270);
    // An angle of 0 also ends up here, and the action then returns a copy.
    return std::make_shared<CvRotateAction>(FreeAngle, angle, borderColour);
}

std::shared_ptr<IImageAction> CreateRotateByAngleAction(double angle, uint32_t borderColour)
{
    // Unlike CreateRotateAction, this neither reduces the angle nor looks for quarter turns, so 90
    // is interpolated here too.
    return std::make_shared<CvRotateAction>(FreeAngle, angle, borderColour);
}

std::shared_ptr<IImageAction> CreateRotateModeAction(int rotateMode)
{
    // No angle is passed, so FreeAngle given here means an angle of 0 and yields a copy.
    return std::make_shared<CvRotateAction>(rotateMode);
}

std::shared_ptr<IImageAction> CreateRotate90Action()
{
    return std::make_shared<CvRotateAction>(Rotate90);
}

std::shared_ptr<IImageAction> CreateRotate270Action()
{
    return std::make_shared<CvRotateAction>(Rotate270);
}

std::shared_ptr<IImageAction> CreateRotate180Action()
{
    return std::make_shared<CvRotateAction>(Rotate180);
}

std::shared_ptr<IImageAction> CreateTransposeAction()
{
    return std::make_shared<CvTransposeAction>();
}

} // namespace opencv
} // namespace vimage
