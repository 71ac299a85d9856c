#pragma once

#include "Module/Filtering/Filters/FilterParams.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The host side of the colour filter: all per-channel arithmetic baked into
// look-up tables of three planes (red, green, blue) of 256 bytes.
namespace orbq::filters {

using ColorTable = std::array<std::uint8_t, 768>;

// r × 255 rounded (halves away from zero) and limited to 0..255; NaN gives 0.
std::uint8_t TableEntry(float r);

// White balance alone.
ColorTable BuildBalanceTable(const ColorFilterParams& params);
// White and black point, brightness and contrast over the balance table,
// or over the identity when skipBalance is set.
ColorTable BuildBasicTable(const ColorFilterParams& params, bool skipBalance);
// The tone curve, then each colour's levels, then the master levels.
ColorTable BuildLevelsCurvesTable(const ColorFilterParams& params);

// The parameter bytes of the kernel the skip flags select.
std::vector<std::uint8_t> BuildColorFilterData(const ColorFilterParams& params);
// "ApplyLutSVLut", "ApplyLutSV", "ApplyLutLut", "ApplyLut" or "" (all skipped).
std::string ColorKernelName(const ColorFilterParams& params);
// amount × 100 rounded and clamped to -100..100 (NaN gives 0).
std::int32_t ColorAmount(float amount);

} // namespace orbq::filters
