#include "Sources/Mesh/Fusion/BilinearRun.h"

#include "Sources/Mesh/Fusion/ViewSampling.h"

#include <cmath>
#include <cstring>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELMORA_BILINEAR_AVX2 1
#endif

namespace viewsampling {
namespace {

void RunOneAtATime(const uint8_t* pixels, int width, int height, const float* us, const float* vs, size_t count,
                   uint8_t* out)
{
    for (size_t i = 0; i < count; ++i) {
        const Colour c = Bilinear(pixels, width, height, us[i], vs[i]);
        for (int ch = 0; ch < 3; ++ch)
            out[3 * i + static_cast<size_t>(ch)] = static_cast<uint8_t>(c[static_cast<size_t>(ch)]);
    }
}

#if defined(VELMORA_BILINEAR_AVX2)
// Channel `Shift / 8` of eight pixels as floats.
template <int Shift>
__attribute__((target("avx2"))) inline __m256 ChannelOf(__m256i pixels)
{
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(pixels, Shift), _mm256_set1_epi32(0xff)));
}

// One channel of eight samples: Bilinear's sums, black outside.
template <int Shift>
__attribute__((target("avx2"))) inline void BlendChannel(__m256i c00, __m256i c10, __m256i c01, __m256i c11,
                                                         __m256 left, __m256 right, __m256 up, __m256 down,
                                                         __m256 inside, int32_t* into)
{
    const __m256 top = _mm256_add_ps(_mm256_mul_ps(left, ChannelOf<Shift>(c00)), _mm256_mul_ps(right, ChannelOf<Shift>(c10)));
    const __m256 bottom =
        _mm256_add_ps(_mm256_mul_ps(left, ChannelOf<Shift>(c01)), _mm256_mul_ps(right, ChannelOf<Shift>(c11)));
    const __m256 blend = _mm256_add_ps(_mm256_mul_ps(top, up), _mm256_mul_ps(bottom, down));
    _mm256_store_si256(reinterpret_cast<__m256i*>(into),
                       _mm256_and_si256(_mm256_cvttps_epi32(blend), _mm256_castps_si256(inside)));
}

// Bilinear's steps lane by lane, in its order and precision: each product
// and sum on its own (no fused multiply-add, which would round once where
// Bilinear rounds twice), so every lane gives Bilinear's value. A sample
// outside the image reads pixel (0, 0) and its neighbours, then is black.
// Returns how many samples it took: whole groups of eight.
__attribute__((target("avx2"))) size_t RunEightAtATime(const uint8_t* pixels, int width, int height,
                                                       const float* us, const float* vs, size_t count,
                                                       uint8_t* out)
{
    const __m256 widthF = _mm256_set1_ps(static_cast<float>(width));
    const __m256 heightF = _mm256_set1_ps(static_cast<float>(height));
    const __m256 lastX = _mm256_set1_ps(static_cast<float>(width - 1));
    const __m256 lastY = _mm256_set1_ps(static_cast<float>(height - 1));
    const __m256 half = _mm256_set1_ps(0.5f), one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    const __m256 infinity = _mm256_set1_ps(std::numeric_limits<float>::infinity());
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256i rowStep = _mm256_set1_epi32(width);
    const int* p00 = reinterpret_cast<const int*>(pixels);
    const int* p10 = p00 + 1;
    const int* p01 = p00 + width;
    const int* p11 = p01 + 1;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 u = _mm256_loadu_ps(us + i), v = _mm256_loadu_ps(vs + i);
        const __m256 x = _mm256_sub_ps(_mm256_mul_ps(u, widthF), half);
        const __m256 y = _mm256_sub_ps(_mm256_mul_ps(_mm256_sub_ps(one, v), heightF), half);
        const __m256 finite = _mm256_and_ps(_mm256_cmp_ps(_mm256_and_ps(x, magnitude), infinity, _CMP_LT_OQ),
                                            _mm256_cmp_ps(_mm256_and_ps(y, magnitude), infinity, _CMP_LT_OQ));
        const __m256 fx0 = _mm256_floor_ps(x), fy0 = _mm256_floor_ps(y);
        const __m256 inside = _mm256_and_ps(
            finite, _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(fx0, zero, _CMP_GE_OQ), _mm256_cmp_ps(fy0, zero, _CMP_GE_OQ)),
                                  _mm256_and_ps(_mm256_cmp_ps(fx0, lastX, _CMP_LT_OQ), _mm256_cmp_ps(fy0, lastY, _CMP_LT_OQ))));
        const __m256i x0 = _mm256_cvttps_epi32(_mm256_and_ps(fx0, inside));
        const __m256i y0 = _mm256_cvttps_epi32(_mm256_and_ps(fy0, inside));
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(y0, rowStep), x0);
        const __m256i c00 = _mm256_i32gather_epi32(p00, at, 4), c10 = _mm256_i32gather_epi32(p10, at, 4);
        const __m256i c01 = _mm256_i32gather_epi32(p01, at, 4), c11 = _mm256_i32gather_epi32(p11, at, 4);
        const __m256 fx = _mm256_sub_ps(x, fx0), fy = _mm256_sub_ps(y, fy0);
        const __m256 left = _mm256_sub_ps(one, fx), up = _mm256_sub_ps(one, fy);
        alignas(32) int32_t channels[3][8];
        BlendChannel<0>(c00, c10, c01, c11, left, fx, up, fy, inside, channels[0]);
        BlendChannel<8>(c00, c10, c01, c11, left, fx, up, fy, inside, channels[1]);
        BlendChannel<16>(c00, c10, c01, c11, left, fx, up, fy, inside, channels[2]);
        uint8_t* o = out + 3 * i;
        for (int k = 0; k < 8; ++k)
            for (int ch = 0; ch < 3; ++ch)
                *o++ = static_cast<uint8_t>(channels[ch][k]);
    }
    return i;
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void BilinearRun(const uint8_t* pixels, int width, int height, const float* us, const float* vs, size_t count,
                 uint8_t* out)
{
    size_t done = 0;
#if defined(VELMORA_BILINEAR_AVX2)
    // The group reads a pixel's right and lower neighbours: only an image
    // of two pixels or more each way has them, and its pixel indices stay
    // within 32 bits.
    const bool fits = pixels && width >= 2 && height >= 2
                   && static_cast<int64_t>(width) * height < static_cast<int64_t>(std::numeric_limits<int32_t>::max());
    if (fits && HasAvx2())
        done = RunEightAtATime(pixels, width, height, us, vs, count, out);
#endif
    RunOneAtATime(pixels, width, height, us + done, vs + done, count - done, out + 3 * done);
}

} // namespace viewsampling
