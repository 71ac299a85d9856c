#pragma once

#include <cstdint>

// The standard CRC-32 (IEEE 802.3, as zlib computes it) of the bytes; 0 for
// no bytes (and for a negative length). Any thread.
std::uint32_t Crc32(const char* data, int length);
