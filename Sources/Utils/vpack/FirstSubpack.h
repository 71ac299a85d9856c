#pragma once

#include <cstdint>
#include <vector>

namespace vpack {

// Record 0's chunks, split into an evenly spaced selection of `count` of
// them starting at position `start` (written first, as a subpack of its
// own) and the rest in rotated order from `start`. A count of n or more
// selects every chunk in list order; a start outside [0, n) counts as 0.
void SplitFirstSubpack(const std::vector<int32_t>& list, int32_t start, int32_t count,
                       std::vector<int32_t>& first, std::vector<int32_t>& rest);

} // namespace vpack
