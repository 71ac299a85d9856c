#pragma once

#include "Module/Filtering/Filters/FilterImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orbq::filters {

// What the named kernel computes, on the CPU with the kernels' own
// arithmetic: writes every pixel byte of output (row padding untouched).
// False for an unknown kernel, an invalid description or parameter bytes
// too short for the kernel.
bool ReferenceApply(const std::string& kernelName, const FilterImageDesc& desc, const std::uint8_t* input,
                    const std::vector<std::uint8_t>& parameters, std::uint8_t* output);

} // namespace orbq::filters
