/*
 * Makes a zero-filled image from a bytes-per-pixel count instead of a format; a count other than
 * 1, 3 or 4, such as 2, gives an empty pointer.
 */
#include "imageprocessing/vimage/MemoryImage.h"

#include "imageprocessing/vimage/CvImage.h"

namespace vimage {

std::shared_ptr<IImage> CreateMemoryImage(int width, int height, int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: return opencv::CreateImage(width, height, PixelFormat::Gray);
    case 3: return opencv::CreateImage(width, height, PixelFormat::BGR);
    case 4: return opencv::CreateImage(width, height, PixelFormat::BGRA);
    default: return {};
    }
}

} // namespace vimage
