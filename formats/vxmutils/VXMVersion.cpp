/*
 * Parses a version from text, prints it and orders versions. The text constructor trims blanks,
 * splits at the first two dots and passes each piece to ToInt; one bad piece sets all three parts
 * to -1, which IsParsed reports as false.
 */
#include "formats/vxmutils/VXMVersion.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <tuple>

namespace vexaformat {

namespace {

std::string StripBlanks(const std::string& text)
{
    const char* blanks = " \n\r\t";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// std::stoi's reading without its exceptions: leading white space and a sign,
// then digits up to the first other character; false without a digit or
// outside the int range.
bool ToInt(const std::string& text, int& out)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        digits = true;
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value stays far from the long long limit. One above INT_MAX
        // may pass because it is valid after a minus sign: -2147483648 is INT_MIN. Without the
        // sign the range test below rejects it.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (!digits)
        return false;
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

VXMVersion::VXMVersion(int16_t majorPart, int16_t minorPart, int16_t patchPart)
    : major(majorPart)
    , minor(minorPart)
    , patch(patchPart)
{
}

VXMVersion::VXMVersion(const std::string& text)
{
    const std::string stripped = StripBlanks(text);
    const size_t firstDot = stripped.find('.');
    const size_t secondDot = firstDot == std::string::npos ? std::string::npos : stripped.find('.', firstDot + 1);
    int parts[3] = {};
    const bool parsed = secondDot != std::string::npos && secondDot + 1 < stripped.size()
        && ToInt(stripped.substr(0, firstDot), parts[0])
        && ToInt(stripped.substr(firstDot + 1, secondDot - firstDot - 1), parts[1])
        && ToInt(stripped.substr(secondDot + 1), parts[2]);
    if (!parsed) {
        major = minor = patch = -1;
        return;
    }
    // Each part keeps its low 16 bits.
    major = static_cast<int16_t>(static_cast<uint16_t>(parts[0]));
    // For example, 40000 turns into -25536, which IsParsed then rejects.
    minor = static_cast<int16_t>(static_cast<uint16_t>(parts[1]));
    patch = static_cast<int16_t>(static_cast<uint16_t>(parts[2]));
}

std::string VXMVersion::ToString() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

bool VXMVersion::operator<(const VXMVersion& other) const
{
    // Compares as numbers, major first, so 1.0.10 comes after 1.0.2 although it sorts before it as
    // text. An unparsed version sorts below every parsed one.
    return std::tie(major, minor, patch) < std::tie(other.major, other.minor, other.patch);
}

bool VXMVersion::operator==(const VXMVersion& other) const
{
    return major == other.major && minor == other.minor && patch == other.patch;
}

} // namespace vexaformat
