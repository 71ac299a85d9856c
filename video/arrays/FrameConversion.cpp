/*
 * Picks one converter call per frame from the two flags and the frame's format.
 */
#include "video/arrays/FrameConversion.h"

#include "imageprocessing/vimage/IImage.h"
#include "video/engine/IVideoFrame.h"

namespace vvideo {

std::shared_ptr<vimage::IImage> ConvertForArray(const IVideoFrameConverter& converter, const SharedVideoFrame& frame,
                                                bool grayscale, bool flattenAlpha)
{
    // Grey is decided before the format is looked at, so flattenAlpha has no effect on grey
    // images.
    if (grayscale)
        return converter.ConvertGray(frame);
    switch (frame->GetFormatKind()) {
    case FrameFormatKind::Yuva420:
        return flattenAlpha ? converter.ConvertYuv(frame) : converter.ConvertYuva(frame);
    case FrameFormatKind::Rgb24: return converter.ConvertRgb24(frame);
    case FrameFormatKind::Argb: return converter.ConvertArgb(frame);
    default: return converter.ConvertYuv(frame);
    }
}

} // namespace vvideo
