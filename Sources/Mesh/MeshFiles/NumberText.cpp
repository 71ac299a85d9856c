#include "Sources/Mesh/MeshFiles/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vmesh {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

void AppendFixed(std::string& out, double value, int decimals)
{
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    out.append(buffer, result.ptr);
}

void AppendInteger(std::string& out, int64_t value)
{
    char buffer[24];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

char* PutFixed(char* at, double value, int decimals)
{
    return std::to_chars(at, at + kMaxFixedChars, value, std::chars_format::fixed, decimals).ptr;
}

char* PutInteger(char* at, int64_t value)
{
    return std::to_chars(at, at + kMaxIntegerChars, value).ptr;
}

void SkipBlanks(const char*& cursor, const char* end)
{
    while (cursor < end && IsBlank(*cursor))
        ++cursor;
}

bool ParseFloat(const char*& cursor, const char* end, float& value)
{
    SkipBlanks(cursor, end);
    const char* start = cursor;
    bool negative = false;
    if (start < end && (*start == '+' || *start == '-')) {
        negative = *start == '-';
        ++start;
    }
    // from_chars takes neither a '+' nor a second sign.
    if (start == end || *start == '+' || *start == '-')
        return false;
    float parsed = 0.0f;
    std::from_chars_result result = std::from_chars(start, end, parsed, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a float: take the double's value, which
        // rounds to infinity or to a denormal or zero as the C library would.
        double wide = 0.0;
        result = std::from_chars(start, end, wide, std::chars_format::general);
        if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)
            return false;
        parsed = static_cast<float>(wide);
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    cursor = result.ptr;
    return true;
}

bool ParseInteger(const char*& cursor, const char* end, int32_t& value)
{
    SkipBlanks(cursor, end);
    const char* start = cursor;
    if (start < end && *start == '+')
        ++start;
    if (start < end && *start == '+')
        return false;
    int32_t parsed = 0;
    const std::from_chars_result result = std::from_chars(start, end, parsed);
    if (result.ec != std::errc())
        return false;
    value = parsed;
    cursor = result.ptr;
    return true;
}

} // namespace vmesh
