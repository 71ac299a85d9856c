#pragma once

#include <cstdint>
#include <string>

// The MD5 of a byte range already in memory, as text. Every range has a
// digest, the empty one included.
namespace vhash {

// 32 upper-case hexadecimal digits, two per digest byte, zero-padded.
std::string MD5ToHex(const void* data, std::uint64_t size);
// The 16 digest bytes in standard padded Base64: 24 characters, no line break.
std::string MD5ToBase64(const void* data, std::uint64_t size);

// The same two texts of a finished 16-byte digest; the running accumulator
// gives its digests through these.
std::string MD5DigestHex(const std::string& digest);
std::string MD5DigestBase64(const std::string& digest);

} // namespace vhash
