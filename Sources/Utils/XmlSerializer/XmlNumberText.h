#pragma once

#include <QString>

namespace vxml {

// The text of a floating-point value in the files: printf's "%.10g" in the C
// locale (10 significant digits, no trailing zeros, exponent form such as
// 1e-05), whatever the process locale is.
QString DoubleText(double value);

} // namespace vxml
