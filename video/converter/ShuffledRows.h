#pragma once

#include "video/converter/ChromaRow.h"

#include <cstdint>

// Pixel loops (SSE4.1) that take eight pixels a step: two byte shuffles of
// the step's luma and chroma bytes give its cell offsets, the cells go into
// two vector registers, and one byte shuffle each lays them out as blue,
// green, red, in place of the one-cell loops' sums, swap and store per
// pixel. They read and write the very bytes those loops do.
namespace vvideo {
namespace layouts {

// True when the processor runs these loops (checked once).
bool CanShuffleCells();

// Columns 0 .. the returned count (a multiple of 8) of one row, or of two
// rows that share their chroma row; the caller converts the rest. Only
// half-width chroma (shift 1), planar or in pairs, is taken: any other
// returns 0. Nothing is written past either row's width.
int ShuffleBgrRow(const uint8_t* luma, const ChromaRow& chroma, const uint8_t* table, uint8_t* dst, int width);
int ShuffleBgrRowPair(const uint8_t* luma0, const uint8_t* luma1, const ChromaRow& chroma, const uint8_t* table,
                      uint8_t* dst0, uint8_t* dst1, int width);

} // namespace layouts
} // namespace vvideo
