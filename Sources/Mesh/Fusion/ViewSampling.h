#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Colour reads of the view labelling: three colour bytes of a 4-byte-a-pixel
// image (rows from the top) at a texture coordinate (u across, v up). A read
// outside the image is black.
namespace viewsampling {

using Colour = std::array<int, 3>;

// int(value) where that is defined; false for NaN and out-of-range values.
inline bool TruncateToInt(float value, int& out)
{
    if (!(value > -2147483520.0f && value < 2147483520.0f))
        return false;
    out = static_cast<int>(value);
    return true;
}

inline Colour Pixel(const uint8_t* pixels, int width, int x, int y)
{
    const uint8_t* p = pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2]};
}

// The pixel (int(u (W - 1)), H - int(v (H - 1)) - 1).
inline Colour Nearest(const uint8_t* pixels, int width, int height, float u, float v)
{
    int x = 0, row = 0;
    if (!pixels || width < 1 || height < 1 || !TruncateToInt(u * static_cast<float>(width - 1), x)
        || !TruncateToInt(v * static_cast<float>(height - 1), row))
        return {0, 0, 0};
    const int64_t y = static_cast<int64_t>(height) - row - 1;
    if (x < 0 || x >= width || y < 0 || y >= height)
        return {0, 0, 0};
    return Pixel(pixels, width, x, static_cast<int>(y));
}

// Bilinear between pixel centres; black unless all four pixels lie inside.
inline Colour Bilinear(const uint8_t* pixels, int width, int height, float u, float v)
{
    const float x = u * static_cast<float>(width) - 0.5f;
    const float y = (1.0f - v) * static_cast<float>(height) - 0.5f;
    if (!pixels || !(std::isfinite(x) && std::isfinite(y)))
        return {0, 0, 0};
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    if (fx0 < 0.0f || fy0 < 0.0f || fx0 >= static_cast<float>(width - 1) || fy0 >= static_cast<float>(height - 1))
        return {0, 0, 0};
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    const float fx = x - fx0, fy = y - fy0;
#if defined(__SSE2__)
    // The three channels side by side, each through the same single
    // precision products and sums in the same order as one at a time, so
    // the values are the same: the labelling's colour table reads tens of
    // millions of samples, and channel after channel was a tenth of the
    // staged mode's CPU time.
    const auto pixel = [&](int px, int py) {
        uint32_t word = 0;
        std::memcpy(&word, pixels + (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4, 4);
        const __m128i zero = _mm_setzero_si128();
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word)), zero), zero));
    };
    const __m128 left = _mm_set1_ps(1.0f - fx), right = _mm_set1_ps(fx);
    const __m128 top = _mm_add_ps(_mm_mul_ps(left, pixel(x0, y0)), _mm_mul_ps(right, pixel(x0 + 1, y0)));
    const __m128 bottom = _mm_add_ps(_mm_mul_ps(left, pixel(x0, y0 + 1)), _mm_mul_ps(right, pixel(x0 + 1, y0 + 1)));
    const __m128 blend = _mm_add_ps(_mm_mul_ps(top, _mm_set1_ps(1.0f - fy)), _mm_mul_ps(bottom, _mm_set1_ps(fy)));
    alignas(16) int32_t channels[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(channels), _mm_cvttps_epi32(blend));
    return {channels[0], channels[1], channels[2]};
#else
    const Colour p00 = Pixel(pixels, width, x0, y0), p10 = Pixel(pixels, width, x0 + 1, y0);
    const Colour p01 = Pixel(pixels, width, x0, y0 + 1), p11 = Pixel(pixels, width, x0 + 1, y0 + 1);
    Colour out{};
    for (int c = 0; c < 3; ++c)
        out[static_cast<size_t>(c)] = static_cast<int>(
            ((1.0f - fx) * static_cast<float>(p00[static_cast<size_t>(c)]) + fx * static_cast<float>(p10[static_cast<size_t>(c)])) * (1.0f - fy)
            + ((1.0f - fx) * static_cast<float>(p01[static_cast<size_t>(c)]) + fx * static_cast<float>(p11[static_cast<size_t>(c)])) * fy);
    return out;
#endif
}

// int(|a - b| + 1): the colour jump of one edge sample.
inline int64_t Jump(const Colour& a, const Colour& b)
{
    const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return static_cast<int64_t>(std::sqrt(d0 * d0 + d1 * d1 + d2 * d2) + 1.0);
}

// Jump of two byte colours, each three bytes: the same value read from a
// table of every squared distance (3 x 255^2 + 1 entries), as the labelling
// asks millions of times and a square root per sample dominated its cost.
inline int64_t ByteJump(const uint8_t* a, const uint8_t* b)
{
    constexpr int kLargestSquare = 3 * 255 * 255;
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> jumps(kLargestSquare + 1);
        for (int d = 0; d <= kLargestSquare; ++d)
            jumps[static_cast<size_t>(d)] = static_cast<uint16_t>(static_cast<int64_t>(std::sqrt(double(d)) + 1.0));
        return jumps;
    }();
    const int d0 = int(a[0]) - int(b[0]), d1 = int(a[1]) - int(b[1]), d2 = int(a[2]) - int(b[2]);
    return table[static_cast<size_t>(d0 * d0 + d1 * d1 + d2 * d2)];
}

} // namespace viewsampling
