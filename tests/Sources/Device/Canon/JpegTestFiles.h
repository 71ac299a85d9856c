#pragma once

#include "Sources/Utils/BiVector/BiBuffer.h"

#include <cstdint>
#include <vector>

// JPEG files and EXIF blocks made in the test with libjpeg and libexif.
namespace jpegtest {

// width x height pixels with 1 or 3 components, rows without padding.
std::vector<unsigned char> Gradient(int width, int height, int components);

// A baseline JPEG of the pixels; exif (the bytes of an EXIF block starting
// with "Exif\0\0") goes into an APP1 marker when not empty.
std::vector<unsigned char> EncodeJpeg(const std::vector<unsigned char>& pixels, int width, int height, int components,
                                      int quality, const std::vector<unsigned char>& exif = {});

// Values of the focal tags; a negative value leaves its tag out.
struct FocalTags
{
    double focalLength = -1;         // FocalLength, rational
    int64_t pixelXDimension = -1;    // PixelXDimension, long (short when bigEndian)
    double focalPlaneXResolution = -1; // FocalPlaneXResolution, rational
    int focalPlaneUnit = -1;         // FocalPlaneResolutionUnit, short
    bool bigEndian = false;          // Motorola byte order
};

// An EXIF block holding exactly the given tags (plus a Make tag so that the
// block is never empty).
std::vector<unsigned char> MakeExif(const FocalTags& tags);

BiBuffer<unsigned char> ToBuffer(const std::vector<unsigned char>& bytes);

} // namespace jpegtest
