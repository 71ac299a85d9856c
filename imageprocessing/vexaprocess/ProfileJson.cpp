/*
 * Reads single settings from parsed JSON for the pipeline's stages and packs colours into words.
 * Wrong types surface as the library's exceptions, while numbers out of range are wrapped or
 * clamped here and do not fail.
 */
#include "imageprocessing/vexaprocess/ProfileJson.h"

#include <cmath>
#include <limits>

namespace vexaprocess {

using nlohmann::json;

const json* Member(const json& object, const char* key)
{
    // find() on a value that is not an object just reports "not found", so without this test a
    // wrong type would pass for an absent member.
    if (!object.is_object())
        (void)object.at(key); // throws the library's type error naming the type
    const auto found = object.find(key);
    // The pointer leads into object and is good only while that object lives unchanged.
    return found == object.end() ? nullptr : &*found;
}

uint8_t ToByte(const json& value)
{
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        // Beyond the 64-bit range the low 8 bits are all zero.
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
            return 0;
        // Going through int64_t keeps negative numbers defined: -1.5 becomes -1 and then 255, and
        // 300.7 becomes 300 and then 44.
        return uint8_t(uint64_t(int64_t(number)) & 0xffu);
    }
    // Tested before is_number_integer, which is true for unsigned numbers too.
    if (value.is_number_unsigned())
        return uint8_t(value.get<uint64_t>() & 0xffu);
    if (value.is_number_integer())
        return uint8_t(uint64_t(value.get<int64_t>()) & 0xffu);
    return value.get<uint8_t>(); // booleans; anything else throws
}

int64_t ReadInteger(const json& object, const char* key, int64_t fallback)
{
    const json* value = Member(object, key);
    if (!value)
        return fallback;
    if (value->is_number_float()) {
        const double number = std::trunc(value->get<double>());
        if (std::isnan(number))
            return 0;
        // 9.2e18 lies just below 2^63 (about 9.223e18), so the cast at the end cannot overflow.
        if (number >= 9.2e18)
            return std::numeric_limits<int64_t>::max();
        if (number <= -9.2e18)
            return std::numeric_limits<int64_t>::min();
        return int64_t(number);
    }
    if (value->is_number_unsigned()) {
        const uint64_t number = value->get<uint64_t>();
        return number > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                       : int64_t(number);
    }
    return value->get<int64_t>(); // integers and booleans; anything else throws
}

uint32_t ColorWord(const BackgroundColor& color)
{
    // {1, 2, 3, 255} gives 0xFF030201.
    return uint32_t(color[0]) | (uint32_t(color[1]) << 8) | (uint32_t(color[2]) << 16) | (uint32_t(color[3]) << 24);
}

} // namespace vexaprocess
