#pragma once

#include <cstdint>
#include <vector>

// An exact Euclidean distance transform with labels: for every pixel of a
// width x height grid the linear index (row * width + column) of its
// nearest marked pixel, or -1 when no pixel is marked. Of equal squared
// distances the smallest column wins, then the smallest row: the pixel an
// exhaustive search would meet first walking column by column and, within a
// column, row by row. Two passes of lower envelopes (one column pass, one row
// pass), all in integers, so ties are decided exactly.
//
// marked holds width x height bytes, non-zero for a marked pixel.
// False, with out untouched, for sides beyond what the integer arithmetic
// holds (kMaxSide); callers then search exhaustively.
bool NearestMarkedPixels(std::int32_t width, std::int32_t height, const std::uint8_t* marked,
                         std::vector<std::int32_t>& out);

namespace nearestpixels {
constexpr std::int32_t kMaxSide = 1 << 19;
}
