#pragma once

#include <cstdint>
#include <vector>

namespace canon {
namespace sdk {

// The simulated camera's pictures: an upright cylinder wrapped in a printed
// label (stripes under blocks and spots that differ all round) with one
// light disc on its surface, turned to theta degrees, with a band of large
// black and white blocks at the top that carries theta in hundredths of a
// degree and a frame counter, so both survive JPEG and video compression.
struct SimFocalTags
{
    double focalLengthMm = 0;
    uint32_t pixelXDimension = 0;
    double focalPlaneXResolution = 0;
    uint16_t focalPlaneUnit = 0; // 2 inch, 3 centimetre
};

// BGR pixels, width x height x 3 bytes.
std::vector<uint8_t> RenderSimFrame(int width, int height, double thetaDegrees, uint32_t frame);
// A JPEG of such a frame; with tags, an EXIF block holding them.
std::vector<uint8_t> EncodeSimJpeg(const std::vector<uint8_t>& bgr, int width, int height,
                                   const SimFocalTags* tags);
// Reads the band back from BGR pixels; false when it cannot be read.
bool DecodeSimBand(const uint8_t* bgr, int width, int height, double& thetaDegrees, uint32_t& frame);

} // namespace sdk
} // namespace canon
