#pragma once

#include <cstdint>

namespace vvideo {
namespace layouts {

// The look-ups of two or four rows, each pair of them sharing one row of
// planar 4:2:0 chroma (cb[r / 2], cr[r / 2] for row r), eight pixels of each
// row at a time by the processor's gathered loads. Four rows take the cells
// of both chroma rows side by side: neighbouring chroma rows mostly share
// cells, and the cells of one row's sweep fall into few cache sets, so a
// cell taken for one pair is gone again before the next pair comes to it.
// Cells and bytes are those of the pixel-by-pixel form. Returns the first
// column left undone, 0 where the processor has no AVX2. Never writes past
// column width of any row, so bands of rows may run on other threads.
int LookUpBgrRowsGathered(const uint8_t* const* luma, const uint8_t* const* cb, const uint8_t* const* cr,
                          const uint8_t* table, uint8_t* const* dst, int rows, int width);

} // namespace layouts
} // namespace vvideo
