#include "Sources/Utils/DataLinks/ValueConversions.h"

#include <locale>
#include <sstream>

namespace vvar {

bool DoubleToBool(double value)
{
    return value != 0.0;
}

std::string DoubleToText(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

bool TextToBool(const std::string& text)
{
    // Read as an integer: stream extraction of a bool would also answer true
    // for other numbers, and only 1 means true here.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    long value = 0;
    in >> value;
    return !in.fail() && value == 1;
}

double TextToDouble(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    // Out-of-range text fails too; it reads as no number.
    return in.fail() ? 0.0 : value;
}

int TextToInt(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    int value = 0;
    in >> value;
    return in.fail() ? 0 : value;
}

} // namespace vvar
