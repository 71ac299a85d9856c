#include "video/converter/GatheredRows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstring>

namespace vvideo {
namespace layouts {

namespace {

// As in the pixel-by-pixel form: cells are asked for this many pixels ahead,
// once per eight pixels.
constexpr int kPrefetchPixels = 96;

// The one chroma pair whose cell row holds the table's last cell, where a
// four-byte load would read one byte past the table.
constexpr int32_t kLastBase = 0xFFFF00;

// Red, green, blue in the low three bytes of each word become blue, green,
// red packed to twelve bytes in each half.
__attribute__((target("avx2"))) inline __m256i PackBgr(__m256i cells)
{
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, //
                                           2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    return _mm256_shuffle_epi8(cells, order);
}

// Sixteen bytes at out and sixteen at out + 12: the four bytes past the
// first half's twelve are overwritten by the second, and the four past the
// second by the next eight pixels or by the caller's remainder.
__attribute__((target("avx2"))) inline void StoreBgr(uint8_t* out, __m256i packed)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(packed, 1));
}

__attribute__((target("avx2"))) inline __m256i LumaOf(const uint8_t* luma)
{
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma)));
}

// The base cells of eight pixels from four chroma samples, each serving
// two neighbouring pixels; false where one of them is the table's last
// cell row.
__attribute__((target("avx2"))) inline bool BaseOf(const uint8_t* cb, const uint8_t* cr, __m256i& base)
{
    int32_t cb4, cr4;
    std::memcpy(&cb4, cb, 4);
    std::memcpy(&cr4, cr, 4);
    const __m128i cbPairs = _mm_unpacklo_epi8(_mm_cvtsi32_si128(cb4), _mm_cvtsi32_si128(cb4));
    const __m128i crPairs = _mm_unpacklo_epi8(_mm_cvtsi32_si128(cr4), _mm_cvtsi32_si128(cr4));
    base = _mm256_or_si256(_mm256_slli_epi32(_mm256_cvtepu8_epi32(crPairs), 16),
                           _mm256_slli_epi32(_mm256_cvtepu8_epi32(cbPairs), 8));
    const __m256i last = _mm256_cmpeq_epi32(base, _mm256_set1_epi32(kLastBase));
    return _mm256_testz_si256(last, last);
}

// Eight pixels of one row by the base cells of their chroma.
__attribute__((target("avx2"))) inline void EightPixels(const uint8_t* luma, __m256i base, const uint8_t* table,
                                                        uint8_t* out)
{
    const __m256i index = _mm256_or_si256(base, LumaOf(luma));
    const __m256i offset = _mm256_add_epi32(index, _mm256_slli_epi32(index, 1));
    StoreBgr(out, PackBgr(_mm256_i32gather_epi32(reinterpret_cast<const int*>(table), offset, 1)));
}

__attribute__((target("avx2"))) inline void Prefetch(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr,
                                                     const uint8_t* table, int ahead)
{
    const int far = ahead >> 1;
    const uint32_t farBase = uint32_t(cr[far]) << 16 | uint32_t(cb[far]) << 8;
    __builtin_prefetch(table + size_t(farBase | luma[ahead]) * 3);
}

template <int pairs>
__attribute__((target("avx2"))) int GatheredAvx2(const uint8_t* const* luma, const uint8_t* const* cb,
                                                 const uint8_t* const* cr, const uint8_t* table,
                                                 uint8_t* const* dst, int width)
{
    int c = 0;
    // The stores of eight pixels reach 28 bytes past their first.
    for (; c + 10 <= width; c += 8) {
        const int ahead = c + kPrefetchPixels;
        if (ahead < width)
            for (int r = 0; r < 2 * pairs; ++r)
                Prefetch(luma[r], cb[r / 2], cr[r / 2], table, ahead);
        const int sample = c >> 1;
        __m256i base[pairs];
        bool inside = true;
        for (int pair = 0; pair < pairs; ++pair)
            inside &= BaseOf(cb[pair] + sample, cr[pair] + sample, base[pair]);
        if (!inside)
            break;
        for (int pair = 0; pair < pairs; ++pair) {
            EightPixels(luma[2 * pair] + c, base[pair], table, dst[2 * pair] + ptrdiff_t(c) * 3);
            EightPixels(luma[2 * pair + 1] + c, base[pair], table, dst[2 * pair + 1] + ptrdiff_t(c) * 3);
        }
    }
    return c;
}

} // namespace

int LookUpBgrRowsGathered(const uint8_t* const* luma, const uint8_t* const* cb, const uint8_t* const* cr,
                          const uint8_t* table, uint8_t* const* dst, int rows, int width)
{
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (!hasAvx2)
        return 0;
    switch (rows) {
    case 2: return GatheredAvx2<1>(luma, cb, cr, table, dst, width);
    case 4: return GatheredAvx2<2>(luma, cb, cr, table, dst, width);
    case 8: return GatheredAvx2<4>(luma, cb, cr, table, dst, width);
    default: return 0;
    }
}

} // namespace layouts
} // namespace vvideo
