#pragma once

#include <string>

namespace vvar {

// The conversions between the three scalar kinds that variables and data
// links share. Numbers are written and read in the classic locale, whatever
// the process locale is.

// true unless exactly 0.0 (NaN is true).
bool DoubleToBool(double value);
// Standard stream output at the default precision: six significant digits,
// fixed or scientific as the general format chooses ("0.1", "1.23457e+06").
std::string DoubleToText(double value);
// A leading integer 1 gives true; 0, any other number or text gives false.
bool TextToBool(const std::string& text);
// Standard stream extraction of a double; 0.0 when the text reads as none.
double TextToDouble(const std::string& text);
// Standard stream extraction of an int; 0 when the text reads as none.
int TextToInt(const std::string& text);

inline double BoolToDouble(bool value) { return value ? 1.0 : 0.0; }
inline std::string BoolToText(bool value) { return value ? "1" : "0"; }

} // namespace vvar
