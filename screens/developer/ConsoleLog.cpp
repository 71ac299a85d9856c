/*
 * Formats in two passes, measuring the text first and then filling a buffer of that size plus the
 * closing zero, so long lines are not cut.
 */
#include "screens/developer/ConsoleLog.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

void LogFormat(const char* format, ...)
{
    if (!format)
        return;
    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    // Measuring uses up its argument list, so it works on a copy.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        va_end(arguments);
        return;
    }
    std::vector<char> line(static_cast<size_t>(length) + 1);
    std::vsnprintf(line.data(), line.size(), format, arguments);
    va_end(arguments);
    LogHub::LogCString(line.data(), false);
}
