/*
 * Shapes numbers for widget links: rounding by option, cutting to int and writing integer text,
 * none of it dependent on the process locale.
 */
#include "Sources/Utils/WidgetLinks/WidgetValues.h"

#include "Sources/Utils/WidgetLinks/QtLinkOptions.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace vvar {
namespace qt {

double ApplyRounding(double value, int rounding)
{
    switch (rounding) {
    case Rounding::Floor: return std::floor(value);
    case Rounding::Ceil: return std::ceil(value);
    case Rounding::Round: return std::round(value);
    default: return value;
    }
}

int CutToInt(double value)
{
    // A plain cast of NaN or an out-of-range number is undefined.
    if (std::isnan(value))
        return 0;
    // 3e9 becomes 2147483647; the limit itself is exact as a double.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::string IntegerText(double value)
{
    std::ostringstream out;
    // The classic locale groups no digits: 1234567 stays "1234567".
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(0);
    // Precision 0 alone would round 2.7 to "3"; trunc makes it "2".
    out << std::trunc(value);
    return out.str();
}

} // namespace qt
} // namespace vvar
