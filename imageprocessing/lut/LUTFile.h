#pragma once

#include "video/colormath/LUTGenerationParams.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The ".lut" file: an unsigned 64-bit little-endian length N, then N table
// bytes. Entry (b0, b1, b2) starts at 3 x (b0 + 256 b1 + 65536 b2).
namespace vexaprocess {

constexpr size_t kLUTBytes = size_t(256) * 256 * 256 * 3;

// "<folder>/<range>-<primaries>-<transfer>-<matrix>.lut", with "export_"
// before the numbers for an export table.
std::string LUTFileName(const revidovuz::LUTGenerationParams& params, bool forExport);

// The table of the file; empty unless the file announces exactly kLUTBytes
// and holds them all.
std::vector<uint8_t> ReadLUTFile(const std::string& path);
// Written under a temporary name and renamed, so a reader never meets a torn
// table; false on any failure.
bool WriteLUTFile(const std::string& path, const std::vector<uint8_t>& table);

// Every colour through the conversion, b0 fastest; progress after each
// plane of b2 with b2 / 255.0.
using LUTProgress = std::function<void(double)>;
std::vector<uint8_t> GenerateLUT(const revidovuz::LUTGenerationParams& params, bool forExport,
                                 const LUTProgress& progress);

} // namespace vexaprocess
