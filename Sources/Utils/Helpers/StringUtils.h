#pragma once

#include <cstdint>
#include <string>

// Byte-wise text helpers for the mesh readers and the AR code. Inputs are
// never changed; every helper returns a new string.
namespace StringUtils {

// ASCII letters lowered as in the "C" locale; other bytes unchanged.
std::string ToLower(const std::string& text);
// Every occurrence of `from`, searched left to right and never inside text
// already inserted, replaced by `to`. An empty text or `from` gives a copy.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);
// Without leading and trailing spaces, tabs, CRs and LFs.
std::string Trim(const std::string& text);
// Decimal digits of value, left-filled with '0' up to width characters.
std::string ZeroPadNumber(uint64_t value, int32_t width);

} // namespace StringUtils
