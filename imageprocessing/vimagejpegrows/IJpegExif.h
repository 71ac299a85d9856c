#pragma once

#include <libexif/exif-data.h>

namespace vimage {
namespace libjpeg {

// The focal-value step of the camera's JPEG reader: after each valid JPEG
// header the row decoder parses the EXIF data of the bytes and hands them
// over, so the camera code reads its focal values without a second parse.
class IJpegExif
{
public:
    virtual ~IJpegExif() = default;
    // exif: the data just parsed, null when the JPEG has none. Owned by the
    // decoder and valid until its next header read.
    virtual void ReadFocalValues(const ExifData* exif) = 0;
};

} // namespace libjpeg
} // namespace vimage
