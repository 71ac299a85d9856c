#include "Sources/Mesh/MeshFiles/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace vmesh {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// Eight digit characters at once, as a number; false when any of the eight
// bytes is not a digit.
inline bool ReadEightDigits(const char* at, uint64_t& value)
{
    uint64_t chunk = 0;
    std::memcpy(&chunk, at, sizeof(chunk));
    // Every byte is 0x30..0x39: its high half is 3, and adding 6 keeps it so.
    if (((chunk & 0xF0F0F0F0F0F0F0F0u) | (((chunk + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) !=
        0x3333333333333333u)
        return false;
    chunk -= 0x3030303030303030u;
    // Pairs, then fours, then all eight (the first character is the highest).
    chunk = chunk * 10 + (chunk >> 8);
    chunk = (((chunk & 0x000000FF000000FFu) * (100 + (uint64_t(1000000) << 32))) +
             (((chunk >> 16) & 0x000000FF000000FFu) * (1 + (uint64_t(10000) << 32)))) >>
            32;
    value = chunk & 0xFFFFFFFFu;
    return true;
}

// Reads digits at at (advancing it) into digits while count stays within
// kMaxDigits + 1, so that a longer run is seen as one; eight at a time
// first where asked (runs of decimals are long, of whole digits short).
constexpr int kMaxDigits = 18;
inline void ReadDigits(const char*& at, const char* end, uint64_t& digits, int& count, bool byEight)
{
    uint64_t eight = 0;
    while (byEight && end - at >= 8 && count + 8 <= kMaxDigits && ReadEightDigits(at, eight)) {
        digits = digits * 100000000u + eight;
        at += 8;
        count += 8;
    }
    const char* const limit = end - at > kMaxDigits + 1 - count ? at + (kMaxDigits + 1 - count) : end;
    const char* const first = at;
    while (at < limit && IsDigit(*at)) {
        digits = digits * 10 + static_cast<uint64_t>(*at - '0');
        ++at;
    }
    count += static_cast<int>(at - first);
}

// The common short form "digits[.digits]" (no exponent, at most 18
// digits): the digits make an integer below 2^53, which like the power of
// ten is an exact double, so one division gives the correctly rounded
// double. Rounding that to float gives the correctly rounded float (the
// same as from_chars) unless the double lies exactly half way between two
// floats, which is left to from_chars. False, with nothing read, for any
// other text.
bool ParseShortDecimal(const char*& cursor, const char* end, float& value)
{
    const char* at = cursor;
    uint64_t digits = 0;
    int count = 0;
    ReadDigits(at, end, digits, count, false);
    if (count == 0)
        return false;
    int decimals = 0;
    if (at < end && *at == '.') {
        ++at;
        const int before = count;
        ReadDigits(at, end, digits, count, true);
        decimals = count - before;
        if (decimals == 0)
            return false;
    }
    if (count > kMaxDigits || digits > (uint64_t(1) << 53) ||
        (at < end && (*at == '.' || *at == 'e' || *at == 'E' || IsDigit(*at))))
        return false;
    const double wide = static_cast<double>(digits) / kExactPowers[decimals];
    uint64_t bits = 0;
    std::memcpy(&bits, &wide, sizeof(bits));
    // The 29 bits a float drops are exactly one half: a tie.
    if ((bits & 0x1FFFFFFFu) == 0x10000000u)
        return false;
    value = static_cast<float>(wide);
    cursor = at;
    return true;
}

constexpr uint32_t kDecimalPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// "00" to "99".
struct DigitPairs
{
    char text[200] = {};
    constexpr DigitPairs()
    {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs kDigitPairs;

void PutPair(char* at, uint32_t pair)
{
    std::memcpy(at, kDigitPairs.text + 2 * pair, 2);
}

// The count digits of value (below 10^count) at at, with leading zeros.
void PutDigits(char* at, uint32_t value, int count)
{
    if (count == 8) {
        // Two halves of four, each two pairs: short chains of divisions.
        const uint32_t high = value / 10000;
        const uint32_t low = value % 10000;
        PutPair(at, high / 100);
        PutPair(at + 2, high % 100);
        PutPair(at + 4, low / 100);
        PutPair(at + 6, low % 100);
        return;
    }
    char* out = at + count;
    while (count >= 2) {
        out -= 2;
        PutPair(out, value % 100);
        value /= 100;
        count -= 2;
    }
    if (count == 1)
        *--out = static_cast<char>('0' + value);
}

int DigitCount(uint32_t value)
{
    static constexpr uint32_t kLimits[] = {0,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};
    // log10 from the bit length (1233 / 4096 is just above log10(2)), less
    // one where the value is below that power.
#if defined(__GNUC__)
    const int bits = 32 - __builtin_clz(value | 1);
#else
    int bits = 1;
    while (bits < 32 && (value >> bits) != 0)
        ++bits;
#endif
    const int guess = (bits * 1233) >> 12;
    return guess + 1 - (value < kLimits[guess] ? 1 : 0);
}

char* PutUnsigned(char* at, uint32_t value)
{
    const int count = DigitCount(value);
    PutDigits(at, value, count);
    return at + count;
}

// "%.*f" of a value that a float holds exactly, with one to eight decimals
// and below 2^31 in size: the float's 24 bits times 5^decimals (19 bits)
// fit a double, so the value scaled by 10^decimals is exact and rounding
// it to an integer (half to even, as printf and to_chars round an exact
// tie) gives the digits. False, with nothing written, for other values.
bool PutShortFixed(char*& at, double value, int decimals)
{
    if (decimals < 1 || decimals > 8 || !(std::fabs(value) < 2147483648.0) ||
        static_cast<double>(static_cast<float>(value)) != value)
        return false;
    const double scaled = std::fabs(value) * kExactPowers[decimals];
    // Below 2^63: truncation is the floor, and the rest is exact.
    auto units = static_cast<int64_t>(scaled);
    const double rest = scaled - static_cast<double>(units);
    if (rest > 0.5 || (rest == 0.5 && (units & 1) != 0))
        ++units;
    char* out = at;
    if (std::signbit(value))
        *out++ = '-';
    const int64_t whole = units / kDecimalPowers[decimals];
    if (whole < 10)
        *out++ = static_cast<char>('0' + whole);
    else
        out = PutInteger(out, whole);
    *out++ = '.';
    PutDigits(out, static_cast<uint32_t>(units % kDecimalPowers[decimals]), decimals);
    at = out + decimals;
    return true;
}

} // namespace

void AppendFixed(std::string& out, double value, int decimals)
{
    char buffer[400];
    char* end = buffer;
    if (!PutShortFixed(end, value, decimals))
        end = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals).ptr;
    out.append(buffer, end);
}

void AppendInteger(std::string& out, int64_t value)
{
    char buffer[kMaxIntegerChars];
    out.append(buffer, PutInteger(buffer, value));
}

char* PutFixed(char* at, double value, int decimals)
{
    if (PutShortFixed(at, value, decimals))
        return at;
    return std::to_chars(at, at + kMaxFixedChars, value, std::chars_format::fixed, decimals).ptr;
}

char* PutInteger(char* at, int64_t value)
{
    if (value >= 0 && value <= UINT32_MAX)
        return PutUnsigned(at, static_cast<uint32_t>(value));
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
    if (ParseShortDecimal(start, end, parsed)) {
        value = negative ? -parsed : parsed;
        cursor = start;
        return true;
    }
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
    // Up to nine digits cannot leave the range: read them here.
    const char* digit = start < end && *start == '-' ? start + 1 : start;
    const char* const shortEnd = end - digit > 9 ? digit + 9 : end;
    uint32_t magnitude = 0;
    const char* at = digit;
    while (at < shortEnd && IsDigit(*at)) {
        magnitude = magnitude * 10 + static_cast<uint32_t>(*at - '0');
        ++at;
    }
    if (at > digit && (at == end || !IsDigit(*at))) {
        value = digit == start ? static_cast<int32_t>(magnitude) : -static_cast<int32_t>(magnitude);
        cursor = at;
        return true;
    }
    int32_t parsed = 0;
    const std::from_chars_result result = std::from_chars(start, end, parsed);
    if (result.ec != std::errc())
        return false;
    value = parsed;
    cursor = result.ptr;
    return true;
}

} // namespace vmesh
