#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <memory>

namespace vimage {

// A zero-filled image given by its bytes per pixel (1, 3 or 4) instead of a
// format; empty for any other count or a non-positive side.
std::shared_ptr<IImage> CreateMemoryImage(int width, int height, int bytesPerPixel);

} // namespace vimage
