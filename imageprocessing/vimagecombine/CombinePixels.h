#pragma once

#include <cstdint>

// Per-pixel blending of four-byte pixels (bytes 0-2 colour, byte 3 alpha),
// in double precision. Results are clamped: above 255 gives 255, not above
// 0 gives 0, anything else is truncated. The formulas are written on the
// 0..255 scale (d + (s - d) a rather than ((s/255 - d/255) a + d/255) 255):
// the same values, but an opaque or transparent source gives exact results
// instead of losing one to rounding before the truncation.
namespace vimage {
namespace combine {

inline uint8_t ClampChannel(double value)
{
    if (value > 255.0)
        return 255;
    if (value <= 0.0)
        return 0;
    return uint8_t(value);
}

// All four bytes move toward the source by its alpha; the alpha byte too,
// so a half-transparent source over a transparent pixel gives alpha 64.
inline void AlphaBlendPixel(const uint8_t* s, uint8_t* d)
{
    const double a = s[3] / 255.0;
    for (int c = 0; c < 4; ++c)
        d[c] = ClampChannel(d[c] + (double(s[c]) - d[c]) * a);
}

// As AlphaBlendPixel for the colour bytes; the destination keeps its alpha.
inline void AlphaBlendColourPixel(const uint8_t* s, uint8_t* d)
{
    const double a = s[3] / 255.0;
    for (int c = 0; c < 3; ++c)
        d[c] = ClampChannel(d[c] + (double(s[c]) - d[c]) * a);
}

// A source whose colour is already multiplied by its alpha, laid over.
inline void PremultipliedOverPixel(const uint8_t* s, uint8_t* d)
{
    const double a = s[3] / 255.0;
    for (int c = 0; c < 3; ++c)
        d[c] = ClampChannel((1.0 - a) * d[c] + s[c]);
    d[3] = ClampChannel((1.0 - a) * d[3] + a * 255.0);
}

inline void CopyPixel(const uint8_t* s, uint8_t* d)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = s[3];
}

} // namespace combine
} // namespace vimage
