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

// Where eight samples fall: the index of the top left pixel each reads
// (pixel (0, 0) for a sample outside the image), its weights, and whether
// it lies inside.
struct EightPlaces
{
    __m256i at;
    __m256 left, right, up, down, inside;
};

// Bilinear's steps lane by lane, in its order and precision: each product
// and sum on its own (no fused multiply-add, which would round once where
// Bilinear rounds twice: neither target enables FMA), so every lane gives
// Bilinear's value.
class EightPlacer
{
public:
    __attribute__((target("avx2"), always_inline)) EightPlacer(int width, int height)
        : m_width(_mm256_set1_ps(static_cast<float>(width))), m_height(_mm256_set1_ps(static_cast<float>(height))),
          m_lastX(_mm256_set1_ps(static_cast<float>(width - 1))), m_lastY(_mm256_set1_ps(static_cast<float>(height - 1))),
          m_rowStep(_mm256_set1_epi32(width))
    {
    }
    __attribute__((target("avx2"), always_inline)) EightPlaces Place(const float* us, const float* vs) const
    {
        const __m256 half = _mm256_set1_ps(0.5f), one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
        const __m256 infinity = _mm256_set1_ps(std::numeric_limits<float>::infinity());
        const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
        const __m256 u = _mm256_loadu_ps(us), v = _mm256_loadu_ps(vs);
        const __m256 x = _mm256_sub_ps(_mm256_mul_ps(u, m_width), half);
        const __m256 y = _mm256_sub_ps(_mm256_mul_ps(_mm256_sub_ps(one, v), m_height), half);
        const __m256 finite = _mm256_and_ps(_mm256_cmp_ps(_mm256_and_ps(x, magnitude), infinity, _CMP_LT_OQ),
                                            _mm256_cmp_ps(_mm256_and_ps(y, magnitude), infinity, _CMP_LT_OQ));
        const __m256 fx0 = _mm256_floor_ps(x), fy0 = _mm256_floor_ps(y);
        EightPlaces places;
        places.inside = _mm256_and_ps(
            finite, _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(fx0, zero, _CMP_GE_OQ), _mm256_cmp_ps(fy0, zero, _CMP_GE_OQ)),
                                  _mm256_and_ps(_mm256_cmp_ps(fx0, m_lastX, _CMP_LT_OQ), _mm256_cmp_ps(fy0, m_lastY, _CMP_LT_OQ))));
        const __m256i x0 = _mm256_cvttps_epi32(_mm256_and_ps(fx0, places.inside));
        const __m256i y0 = _mm256_cvttps_epi32(_mm256_and_ps(fy0, places.inside));
        places.at = _mm256_add_epi32(_mm256_mullo_epi32(y0, m_rowStep), x0);
        places.right = _mm256_sub_ps(x, fx0);
        places.down = _mm256_sub_ps(y, fy0);
        places.left = _mm256_sub_ps(one, places.right);
        places.up = _mm256_sub_ps(one, places.down);
        return places;
    }

private:
    __m256 m_width, m_height, m_lastX, m_lastY;
    __m256i m_rowStep;
};

// The four pixels of eight samples.
struct EightCorners
{
    __m256i c00, c10, c01, c11;
};

__attribute__((target("avx2"), always_inline)) inline EightCorners GatherCorners(const int* p00, int width, __m256i at)
{
    return {_mm256_i32gather_epi32(p00, at, 4), _mm256_i32gather_epi32(p00 + 1, at, 4),
            _mm256_i32gather_epi32(p00 + width, at, 4), _mm256_i32gather_epi32(p00 + width + 1, at, 4)};
}

// The same from two gathers of a pixel and its right neighbour as one
// 64-bit word: a gather costs about a cycle a lane, and this takes half as
// many lanes.
__attribute__((target("avx2,avx512f"), always_inline)) inline EightCorners GatherCornerPairs(const int* p00, int width,
                                                                                          __m256i at)
{
    const __m512i top = _mm512_i32gather_epi64(at, p00, 4);
    const __m512i bottom = _mm512_i32gather_epi64(at, p00 + width, 4);
    return {_mm512_cvtepi64_epi32(top), _mm512_cvtepi64_epi32(_mm512_srli_epi64(top, 32)),
            _mm512_cvtepi64_epi32(bottom), _mm512_cvtepi64_epi32(_mm512_srli_epi64(bottom, 32))};
}

// Eight samples' bytes, black outside.
__attribute__((target("avx2"), always_inline)) inline void WriteEight(const EightCorners& c, const EightPlaces& p,
                                                                      uint8_t* out)
{
    alignas(32) int32_t channels[3][8];
    BlendChannel<0>(c.c00, c.c10, c.c01, c.c11, p.left, p.right, p.up, p.down, p.inside, channels[0]);
    BlendChannel<8>(c.c00, c.c10, c.c01, c.c11, p.left, p.right, p.up, p.down, p.inside, channels[1]);
    BlendChannel<16>(c.c00, c.c10, c.c01, c.c11, p.left, p.right, p.up, p.down, p.inside, channels[2]);
    for (int k = 0; k < 8; ++k)
        for (int ch = 0; ch < 3; ++ch)
            *out++ = static_cast<uint8_t>(channels[ch][k]);
}

// Whole groups of eight samples; returns how many it took.
__attribute__((target("avx2"))) size_t RunEightAtATime(const uint8_t* pixels, int width, int height,
                                                       const float* us, const float* vs, size_t count,
                                                       uint8_t* out)
{
    const EightPlacer placer(width, height);
    const int* p00 = reinterpret_cast<const int*>(pixels);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const EightPlaces places = placer.Place(us + i, vs + i);
        WriteEight(GatherCorners(p00, width, places.at), places, out + 3 * i);
    }
    return i;
}

// RunEightAtATime with 512-bit gathers.
__attribute__((target("avx2,avx512f"))) size_t RunEightAtATimeInPairs(const uint8_t* pixels, int width, int height,
                                                                      const float* us, const float* vs,
                                                                      size_t count, uint8_t* out)
{
    const EightPlacer placer(width, height);
    const int* p00 = reinterpret_cast<const int*>(pixels);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const EightPlaces places = placer.Place(us + i, vs + i);
        WriteEight(GatherCornerPairs(p00, width, places.at), places, out + 3 * i);
    }
    return i;
}

bool HasAvx512()
{
    static const bool has = __builtin_cpu_supports("avx512f");
    return has;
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
    if (fits && HasAvx512())
        done = RunEightAtATimeInPairs(pixels, width, height, us, vs, count, out);
    else if (fits && HasAvx2())
        done = RunEightAtATime(pixels, width, height, us, vs, count, out);
#endif
    RunOneAtATime(pixels, width, height, us + done, vs + done, count - done, out + 3 * done);
}

} // namespace viewsampling
