#pragma once

#include "video/engine/IVideoFrameConverter.h"

#include <memory>

namespace vimage {
class IImage;
}

namespace vvideo {

// The conversion an image array picks for a frame: grey when asked; else
// 4:2:0 with alpha keeps its alpha unless flattened, packed RGB and ARGB go
// through their own conversions and everything else through Y'CbCr.
std::shared_ptr<vimage::IImage> ConvertForArray(const IVideoFrameConverter& converter, const SharedVideoFrame& frame,
                                                bool grayscale, bool flattenAlpha);

} // namespace vvideo
