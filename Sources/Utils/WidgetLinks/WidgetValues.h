#pragma once

#include <string>

namespace vvar {
namespace qt {

// Number shaping shared by the widget link's two directions.

// Floor, Ceil or Round (halves away from zero) by the rounding option;
// None leaves the number as it is.
double ApplyRounding(double value, int rounding);
// The number cut toward zero to an int, clamped to the int range; NaN is 0.
int CutToInt(double value);
// The number as a decimal integer without a fraction ("3", "-12").
std::string IntegerText(double value);

} // namespace qt
} // namespace vvar
