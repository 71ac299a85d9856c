#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Conversions of numbers read from files and JSON that stay defined for any
// input: a plain cast of NaN or of an out-of-range value is undefined.
namespace VexaImgProc::numbers {

// Values beyond float's range become ±infinity.
inline float ToFloat(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax)
        return std::numeric_limits<float>::infinity();
    if (value < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// NaN becomes 0; values beyond int's range are clamped.
inline int ToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The low `bytes` bytes of value, least significant first.
inline void PutLe(char* at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline uint64_t GetLe(const char* at, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return value;
}

} // namespace VexaImgProc::numbers
