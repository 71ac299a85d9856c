#pragma once

// The standard CRC-32 (IEEE 802.3, as zlib computes it) of the bytes, as an
// int holding the 32 bits; 0 for no bytes (and for a negative length).
// Compare it with a published value as unsigned 32-bit.
int Crc32(const char* data, int length);
