#include "Sources/Utils/XmlSerializer/XmlNumberText.h"

#include <charconv>

namespace vxml {

QString DoubleText(double value)
{
    // std::to_chars is defined as printf in the C locale and never reads the
    // process locale, unlike snprintf (a German locale would give "0,1").
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    if (result.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

} // namespace vxml
