#pragma once

#include "video/colormath/LUTGenerationParams.h"

#include <array>
#include <cstdint>

// Conversions of one 8-bit pixel between the display colour space (sRGB
// with BT.709 primaries) and the colour space of a video.
namespace revidovuz {

// Display R, G, B to video Y, Cb, Cr: sRGB decoded to linear light, BT.709
// primaries converted to the video's, the video's transfer characteristic
// applied (with the curve mode), its matrix coefficients (BT.709 below code
// 3, SMPTE 240M for 7, BT.601 otherwise) and its range.
std::array<uint8_t, 3> ConvertDisplayToVideo(const std::array<uint8_t, 3>& rgb, const LUTGenerationParams& params);
// The reverse: video Y, Cb, Cr to display R, G, B (limited-range input
// clamped to its range first).
std::array<uint8_t, 3> ConvertVideoToDisplay(const std::array<uint8_t, 3>& ycbcr, const LUTGenerationParams& params);

} // namespace revidovuz
