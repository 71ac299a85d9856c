#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmoratest {

// What the peer process and the tests agree on.

// The picture bytes of a given length: a pattern that no offset mix-up keeps.
inline std::vector<unsigned char> PatternPicture(unsigned length)
{
    std::vector<unsigned char> bytes(length);
    for (unsigned i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>((i * 131u + 7u) % 251u);
    return bytes;
}

// FNV-1a over the bytes, printed by the peer instead of the bytes.
inline uint64_t Fingerprint(const std::vector<unsigned char>& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

} // namespace velmoratest
