#pragma once

class QImage;
class QString;

namespace renderimages {

// Writes the image in the format of the file name's suffix with the quality
// (-1: the format's default) through a temporary file that replaces the
// target only when the whole image was written: a failed save leaves no
// file, or the old one. False for a null image or any failure.
bool SaveImageAtomically(const QImage& image, const QString& path, int quality);

} // namespace renderimages
