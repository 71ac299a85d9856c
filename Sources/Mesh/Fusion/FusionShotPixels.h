#pragma once

#include "Sources/Mesh/Fusion/FusionShot.h"

#include <cstddef>
#include <cstdint>

// Converting shot bytes to the internal pixel order (blue, green, red,
// alpha; width x height x 4 bytes) and back to JPEG.
namespace fusionshots {

// Formats of the bytes handed in with a shot.
enum Format : int
{
    kThreeBytes = 1, // (a, b, c) -> (c, b, a, 255)
    kJpeg = 3,
    kFourBytes = 6, // (a, b, c, d) -> (c, b, a, 255)
    kInternal = 7,  // copied
};

// Fills the record's data with width x height x 4 pixels (its colour
// camera's size), uncompressed. False, record unchanged, for a size out of
// range, a source shorter than the image, a JPEG that does not decode or an
// unknown format. A JPEG of another size fills only what it covers (the
// rest black).
bool DecodeShotPixels(const uint8_t* bytes, size_t length, int format, FusionShot& record);
// The source's pixels as a JPEG (quality 100) in the destination,
// compressed. False when the source holds no whole image.
bool EncodeShotJpeg(const FusionShot& source, FusionShot& destination);

} // namespace fusionshots
