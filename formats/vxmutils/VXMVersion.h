#pragma once

#include <cstdint>
#include <string>

namespace vexaformat {

// The container format version: major.minor.patch, each a signed 16-bit
// number. The default is the version new containers are written with. A text
// that does not parse gives -1 in every part; users check IsParsed before
// comparing.
struct VXMVersion
{
    int16_t major = 1;
    int16_t minor = 0;
    int16_t patch = 2;

    VXMVersion() = default;
    VXMVersion(int16_t majorPart, int16_t minorPart, int16_t patchPart);
    explicit VXMVersion(const std::string& text);

    bool IsParsed() const { return major >= 0 && minor >= 0 && patch >= 0; }
    // "major.minor.patch" in decimal.
    std::string ToString() const;

    bool operator<(const VXMVersion& other) const;
    bool operator==(const VXMVersion& other) const;
};

} // namespace vexaformat
