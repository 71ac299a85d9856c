#include "video/converter/ShuffledRows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstring>

namespace vvideo {
namespace layouts {

namespace {

// Pixels a step converts: four chroma samples, two pixels each.
constexpr int kStep = 8;
constexpr int kSamplesPerStep = kStep / 2;
// A step's second half is stored as 16 bytes from its 13th byte, four past
// the step's 24: a step is taken only while the row has room for them.
constexpr int kRowRoom = kStep + 2;

// Pixels ahead whose cells are asked for early, as in the one-cell loops:
// the table is far larger than the caches.
constexpr int kPrefetchPixels = 192;

// Only the chroma pair of this base reaches the table's last cell, where a
// four-byte load would read past the table's end.
constexpr uint32_t kLastBase = 0xFFFF00;

inline int LoadWord(const uint8_t* bytes)
{
    int word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Cr << 16 | Cb << 8 of a row's chroma sample j, the one of columns 2j and
// 2j + 1. Step 1 is planar chroma, step 2 chroma in pairs.
template <int Step>
inline uint32_t BaseOf(const ChromaRow& chroma, ptrdiff_t sample)
{
    return uint32_t(chroma.cr[sample * Step]) << 16 | uint32_t(chroma.cb[sample * Step]) << 8;
}

// True when a step's chroma samples include the table's last row, whose
// last cell ends the table.
template <int Step>
inline bool StepReachesEnd(const ChromaRow& chroma, int c)
{
    const ptrdiff_t first = c >> 1;
    bool reaches = false;
#pragma GCC unroll 4
    for (int j = 0; j < kSamplesPerStep; ++j)
        reaches |= BaseOf<Step>(chroma, first + j) == kLastBase;
    return reaches;
}

// True when any of a chroma row's first `samples` samples is Cb 255 with
// Cr 255: only rows with such a sample need the check at every step.
template <int Step>
__attribute__((target("sse4.1"))) bool RowReachesEnd(const ChromaRow& chroma, int samples)
{
    const __m128i full = _mm_set1_epi8(-1);
    int j = 0;
    if (Step == 1) {
        for (; j + 16 <= samples; j += 16) {
            const __m128i cb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chroma.cb + j));
            const __m128i cr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chroma.cr + j));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(cb, cr), full)) != 0)
                return true;
        }
    } else {
        // Eight pairs a load; a pair is full when both of its bytes are.
        const uint8_t* pairs = chroma.cb < chroma.cr ? chroma.cb : chroma.cr;
        for (; j + 8 <= samples; j += 8) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 2 * j));
            const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, full)));
            if ((mask & (mask >> 1) & 0x5555u) != 0)
                return true;
        }
    }
    for (; j < samples; ++j)
        if (BaseOf<Step>(chroma, j) == kLastBase)
            return true;
    return false;
}

// A step's sixteen sample bytes are its eight luma bytes and then its
// chroma: four Cb and four Cr bytes (planar) or four pairs. Two byte
// shuffles turn them into the cell indices Y' | Cb << 8 | Cr << 16 of its
// first and last four pixels.
struct IndexShuffles
{
    __m128i first;
    __m128i last;
};

__attribute__((target("sse4.1"))) IndexShuffles IndexShufflesOf(const ChromaRow& chroma)
{
    // Byte of sample j's Cb: cb0 + stride * j; of its Cr: cr0 + stride * j.
    int cb0 = 8, cr0 = 12, stride = 1;
    if (chroma.step == 2) {
        stride = 2;
        cb0 = chroma.cb < chroma.cr ? 8 : 9;
        cr0 = chroma.cb < chroma.cr ? 9 : 8;
    }
    alignas(16) uint8_t mask[2][16];
    for (int pixel = 0; pixel < kStep; ++pixel) {
        uint8_t* word = mask[pixel / 4] + (pixel % 4) * 4;
        word[0] = uint8_t(pixel);
        word[1] = uint8_t(cb0 + stride * (pixel / 2));
        word[2] = uint8_t(cr0 + stride * (pixel / 2));
        word[3] = 0x80; // a zero byte
    }
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(mask[0])),
            _mm_load_si128(reinterpret_cast<const __m128i*>(mask[1]))};
}

// The step's chroma bytes, in the low half of a register.
template <int Step>
__attribute__((target("sse4.1"))) inline __m128i ChromaOfStep(const ChromaRow& chroma, int c)
{
    if (Step == 1) {
        const __m128i cb = _mm_cvtsi32_si128(LoadWord(chroma.cb + (c >> 1)));
        return _mm_insert_epi32(cb, LoadWord(chroma.cr + (c >> 1)), 1);
    }
    const uint8_t* pairs = chroma.cb < chroma.cr ? chroma.cb : chroma.cr;
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pairs + c));
}

// Byte offsets in the table of the cells of a step's eight pixels of one
// row: three times their indices.
struct StepCells
{
    alignas(16) uint32_t offset[kStep];
};

__attribute__((target("sse4.1"))) inline void CellsOfStep(const uint8_t* luma, __m128i chroma,
                                                          const IndexShuffles& shuffles, StepCells& cells)
{
    const __m128i samples = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma)), chroma);
    const __m128i first = _mm_shuffle_epi8(samples, shuffles.first);
    const __m128i last = _mm_shuffle_epi8(samples, shuffles.last);
    _mm_store_si128(reinterpret_cast<__m128i*>(cells.offset), _mm_add_epi32(first, _mm_slli_epi32(first, 1)));
    _mm_store_si128(reinterpret_cast<__m128i*>(cells.offset + 4), _mm_add_epi32(last, _mm_slli_epi32(last, 1)));
}

// Eight pixels of one row to 24 bytes of blue, green, red at dst, and four
// bytes of garbage after them, which the row has room for. Each loaded word
// is a cell's red, green, blue and the next cell's red.
__attribute__((target("sse4.1"))) inline void PutStep(uint8_t* dst, const uint8_t* table, const StepCells& cells)
{
    const __m128i toBgr = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    __m128i low = _mm_cvtsi32_si128(LoadWord(table + cells.offset[0]));
    low = _mm_insert_epi32(low, LoadWord(table + cells.offset[1]), 1);
    low = _mm_insert_epi32(low, LoadWord(table + cells.offset[2]), 2);
    low = _mm_insert_epi32(low, LoadWord(table + cells.offset[3]), 3);
    __m128i high = _mm_cvtsi32_si128(LoadWord(table + cells.offset[4]));
    high = _mm_insert_epi32(high, LoadWord(table + cells.offset[5]), 1);
    high = _mm_insert_epi32(high, LoadWord(table + cells.offset[6]), 2);
    high = _mm_insert_epi32(high, LoadWord(table + cells.offset[7]), 3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(low, toBgr));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 12), _mm_shuffle_epi8(high, toBgr));
}

// The rare step that reaches the last cell: cell by cell, three bytes each.
void PutStepByCell(uint8_t* dst, const uint8_t* table, const StepCells& cells)
{
    for (int pixel = 0; pixel < kStep; ++pixel) {
        const uint8_t* cell = table + cells.offset[pixel];
        dst[pixel * 3] = cell[2];
        dst[pixel * 3 + 1] = cell[1];
        dst[pixel * 3 + 2] = cell[0];
    }
}

// The cell of the pixel at column c (even), to be asked for early. The
// request stays in the loops themselves: the compiler drops a prefetch in
// a helper it has not inlined yet, as if it did nothing.
template <int Step>
inline const char* CellAt(const uint8_t* luma, const ChromaRow& chroma, const uint8_t* table, int c)
{
    return reinterpret_cast<const char*>(table + size_t(BaseOf<Step>(chroma, c >> 1) | luma[c]) * 3);
}

template <int Step, bool Checked>
__attribute__((target("sse4.1"))) int ShuffleRow(const uint8_t* luma, const ChromaRow& rowChroma,
                                                 const uint8_t* table, uint8_t* dst, int width)
{
    // A copy the stores cannot alias, so its pointers stay in registers.
    const ChromaRow chroma = rowChroma;
    const IndexShuffles shuffles = IndexShufflesOf(chroma);
    int c = 0;
    for (; c + kRowRoom <= width; c += kStep) {
        if (c + kPrefetchPixels < width)
            _mm_prefetch(CellAt<Step>(luma, chroma, table, c + kPrefetchPixels), _MM_HINT_T0);
        StepCells cells;
        CellsOfStep(luma + c, ChromaOfStep<Step>(chroma, c), shuffles, cells);
        if (Checked && StepReachesEnd<Step>(chroma, c))
            PutStepByCell(dst + ptrdiff_t(c) * 3, table, cells);
        else
            PutStep(dst + ptrdiff_t(c) * 3, table, cells);
    }
    return c;
}

// The second row's cells are mostly on the lines of the first's: one
// request serves both.
template <int Step, bool Checked>
__attribute__((target("sse4.1"))) int ShuffleRowPair(const uint8_t* luma0, const uint8_t* luma1,
                                                     const ChromaRow& rowChroma, const uint8_t* table,
                                                     uint8_t* dst0, uint8_t* dst1, int width)
{
    const ChromaRow chroma = rowChroma;
    const IndexShuffles shuffles = IndexShufflesOf(chroma);
    int c = 0;
    for (; c + kRowRoom <= width; c += kStep) {
        if (c + kPrefetchPixels < width)
            _mm_prefetch(CellAt<Step>(luma0, chroma, table, c + kPrefetchPixels), _MM_HINT_T0);
        const __m128i stepChroma = ChromaOfStep<Step>(chroma, c);
        StepCells cells0, cells1;
        CellsOfStep(luma0 + c, stepChroma, shuffles, cells0);
        CellsOfStep(luma1 + c, stepChroma, shuffles, cells1);
        if (Checked && StepReachesEnd<Step>(chroma, c)) {
            PutStepByCell(dst0 + ptrdiff_t(c) * 3, table, cells0);
            PutStepByCell(dst1 + ptrdiff_t(c) * 3, table, cells1);
        } else {
            PutStep(dst0 + ptrdiff_t(c) * 3, table, cells0);
            PutStep(dst1 + ptrdiff_t(c) * 3, table, cells1);
        }
    }
    return c;
}

template <int Step>
int ShuffleRowOf(const uint8_t* luma, const ChromaRow& chroma, const uint8_t* table, uint8_t* dst, int width)
{
    return RowReachesEnd<Step>(chroma, (width + 1) / 2) ? ShuffleRow<Step, true>(luma, chroma, table, dst, width)
                                                        : ShuffleRow<Step, false>(luma, chroma, table, dst, width);
}

template <int Step>
int ShuffleRowPairOf(const uint8_t* luma0, const uint8_t* luma1, const ChromaRow& chroma, const uint8_t* table,
                     uint8_t* dst0, uint8_t* dst1, int width)
{
    return RowReachesEnd<Step>(chroma, (width + 1) / 2)
        ? ShuffleRowPair<Step, true>(luma0, luma1, chroma, table, dst0, dst1, width)
        : ShuffleRowPair<Step, false>(luma0, luma1, chroma, table, dst0, dst1, width);
}

} // namespace

bool CanShuffleCells()
{
    static const bool can = [] {
        // The processor's features may not have been read yet when the
        // first call comes from a static initialiser.
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.1") != 0;
    }();
    return can;
}

int ShuffleBgrRow(const uint8_t* luma, const ChromaRow& chroma, const uint8_t* table, uint8_t* dst, int width)
{
    if (chroma.shift != 1)
        return 0;
    if (chroma.step == 1)
        return ShuffleRowOf<1>(luma, chroma, table, dst, width);
    if (chroma.step == 2)
        return ShuffleRowOf<2>(luma, chroma, table, dst, width);
    return 0;
}

int ShuffleBgrRowPair(const uint8_t* luma0, const uint8_t* luma1, const ChromaRow& chroma, const uint8_t* table,
                      uint8_t* dst0, uint8_t* dst1, int width)
{
    if (chroma.shift != 1)
        return 0;
    if (chroma.step == 1)
        return ShuffleRowPairOf<1>(luma0, luma1, chroma, table, dst0, dst1, width);
    if (chroma.step == 2)
        return ShuffleRowPairOf<2>(luma0, luma1, chroma, table, dst0, dst1, width);
    return 0;
}

} // namespace layouts
} // namespace vvideo
