#pragma once

#include "video/engine/IVideoInfo.h"

#include <array>
#include <cstdint>

// Conversions of one 8-bit colour between the display (sRGB with BT.709
// primaries) and the Y'CbCr of a video stream described by its H.273 codes.
// Every function is pure and may run on any thread. They are meant for
// building look-up tables once per colour description, never per pixel.
namespace vvideo {

using Vec3 = std::array<double, 3>;
// Row-major; multiplies column vectors.
using Mat3 = std::array<Vec3, 3>;
using Byte3 = std::array<uint8_t, 3>;

// Red, green, blue bytes (sRGB) to Y', Cb, Cr bytes of the description.
Byte3 RgbToYCbCr(const Byte3& rgb, const ColorDescription& description);
// Y', Cb, Cr bytes of the description to red, green, blue bytes (sRGB).
Byte3 YCbCrToRgb(const Byte3& ycc, const ColorDescription& description);

// Linear RGB of a primaries code to CIE XYZ (SMPTE RP 177). Codes without
// chromaticities of their own use EBU Tech 3213-E.
Mat3 PrimariesToXyzMatrix(int primaries);
// XYZ to XYZ adapting the white of one code to the white of another
// (Bradford); the identity when the whites are the same.
Mat3 ChromaticAdaptationMatrix(int sourcePrimaries, int destinationPrimaries);
// Linear RGB of one code to another, clamped to [0, 1]; equal codes return
// the triple untouched.
Vec3 ConvertPrimaries(const Vec3& linear, int sourcePrimaries, int destinationPrimaries);
// One component through a transfer curve: toLinear decodes a signal to
// linear light, otherwise linear light is encoded. exactTransfer 0 picks
// the power-law approximations.
double ApplyTransfer(double value, bool toLinear, int transfer, int exactTransfer);

// R'G'B' to Y'CbCr, and back, for a matrix-coefficients code.
Mat3 ForwardColorMatrix(int matrix);
Mat3 InverseColorMatrix(int matrix);

// Normalised Y' (0..1), Cb and Cr (-0.5..0.5) to bytes of the range (2 full,
// anything else limited), and back.
Byte3 EncodeYCbCr(const Vec3& ycc, int range);
Vec3 DecodeYCbCr(const Byte3& ycc, int range);

} // namespace vvideo
