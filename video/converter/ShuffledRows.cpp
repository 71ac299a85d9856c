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

// The table rows (first cells) of a step's four chroma samples.
struct StepRows
{
    const uint8_t* row[kSamplesPerStep];
};

// Cr << 16 | Cb << 8 of a row's chroma sample j, the one of columns 2j and
// 2j + 1. Step 1 is planar chroma, step 2 chroma in pairs.
template <int Step>
inline uint32_t BaseOf(const ChromaRow& chroma, ptrdiff_t sample)
{
    return uint32_t(chroma.cr[sample * Step]) << 16 | uint32_t(chroma.cb[sample * Step]) << 8;
}

template <int Step>
inline StepRows RowsOfStep(const ChromaRow& chroma, const uint8_t* table, int c)
{
    const ptrdiff_t first = c >> 1;
    StepRows rows;
#pragma GCC unroll 4
    for (int j = 0; j < kSamplesPerStep; ++j)
        rows.row[j] = table + size_t(BaseOf<Step>(chroma, first + j)) * 3;
    return rows;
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

inline const uint8_t* CellOf(const uint8_t* row, uint8_t luma)
{
    return row + size_t(luma) * 3;
}

// Eight pixels of one row to 24 bytes of blue, green, red at dst, and four
// bytes of garbage after them, which the row has room for. Each loaded word
// is a cell's red, green, blue and the next cell's red.
__attribute__((target("sse4.1"))) inline void PutStep(uint8_t* dst, const uint8_t* luma, const StepRows& rows)
{
    const __m128i toBgr = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    __m128i low = _mm_cvtsi32_si128(LoadWord(CellOf(rows.row[0], luma[0])));
    low = _mm_insert_epi32(low, LoadWord(CellOf(rows.row[0], luma[1])), 1);
    low = _mm_insert_epi32(low, LoadWord(CellOf(rows.row[1], luma[2])), 2);
    low = _mm_insert_epi32(low, LoadWord(CellOf(rows.row[1], luma[3])), 3);
    __m128i high = _mm_cvtsi32_si128(LoadWord(CellOf(rows.row[2], luma[4])));
    high = _mm_insert_epi32(high, LoadWord(CellOf(rows.row[2], luma[5])), 1);
    high = _mm_insert_epi32(high, LoadWord(CellOf(rows.row[3], luma[6])), 2);
    high = _mm_insert_epi32(high, LoadWord(CellOf(rows.row[3], luma[7])), 3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(low, toBgr));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 12), _mm_shuffle_epi8(high, toBgr));
}

// The rare step that reaches the last cell: cell by cell, three bytes each.
void PutStepByCell(uint8_t* dst, const uint8_t* luma, const StepRows& rows)
{
    for (int pixel = 0; pixel < kStep; ++pixel) {
        const uint8_t* cell = CellOf(rows.row[pixel / 2], luma[pixel]);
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
    return reinterpret_cast<const char*>(CellOf(table + size_t(BaseOf<Step>(chroma, c >> 1)) * 3, luma[c]));
}

template <int Step, bool Checked>
__attribute__((target("sse4.1"))) int ShuffleRow(const uint8_t* luma, const ChromaRow& rowChroma,
                                                 const uint8_t* table, uint8_t* dst, int width)
{
    // A copy the stores cannot alias, so its pointers stay in registers.
    const ChromaRow chroma = rowChroma;
    int c = 0;
    for (; c + kRowRoom <= width; c += kStep) {
        if (c + kPrefetchPixels < width)
            _mm_prefetch(CellAt<Step>(luma, chroma, table, c + kPrefetchPixels), _MM_HINT_T0);
        const StepRows rows = RowsOfStep<Step>(chroma, table, c);
        if (Checked && StepReachesEnd<Step>(chroma, c))
            PutStepByCell(dst + ptrdiff_t(c) * 3, luma + c, rows);
        else
            PutStep(dst + ptrdiff_t(c) * 3, luma + c, rows);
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
    int c = 0;
    for (; c + kRowRoom <= width; c += kStep) {
        if (c + kPrefetchPixels < width)
            _mm_prefetch(CellAt<Step>(luma0, chroma, table, c + kPrefetchPixels), _MM_HINT_T0);
        const StepRows rows = RowsOfStep<Step>(chroma, table, c);
        if (Checked && StepReachesEnd<Step>(chroma, c)) {
            PutStepByCell(dst0 + ptrdiff_t(c) * 3, luma0 + c, rows);
            PutStepByCell(dst1 + ptrdiff_t(c) * 3, luma1 + c, rows);
        } else {
            PutStep(dst0 + ptrdiff_t(c) * 3, luma0 + c, rows);
            PutStep(dst1 + ptrdiff_t(c) * 3, luma1 + c, rows);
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
