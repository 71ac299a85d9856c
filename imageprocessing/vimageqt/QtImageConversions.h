#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <QImage>

#include <memory>

// Moving pixels between images and QImage. Each copy holds the image's lock
// (never call these while holding it).
namespace vimage {
namespace opencv {

// Format_RGB32 and Format_ARGB32 become BGRA by one block copy (stored
// bytes B, G, R, A); Format_RGBA8888 becomes BGRA with red and blue
// exchanged; Format_RGB888 becomes BGR with red and blue exchanged too, so
// it converts back unchanged. Any other format, a null or a pixel-less
// QImage gives an empty pointer.
std::shared_ptr<IImage> FromQImage(const QImage& image);
// Format_ARGB32: grey g gives g, g, g, 255; BGR gives B, G, R, 255; BGRA is
// copied as it is. A null or format-None image gives a null QImage.
QImage ToQImage(std::shared_ptr<IImage> image);
// Format_RGB888 (R, G, B; alpha dropped); null QImage as above.
QImage ToQImageRGB888(std::shared_ptr<IImage> image);
// Format_RGBA8888 (R, G, B, A; 255 without alpha); null QImage as above.
QImage ToQImageRGBA8888(std::shared_ptr<IImage> image);

} // namespace opencv
} // namespace vimage
