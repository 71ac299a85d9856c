/*
 * Feeds the bytes to zlib's crc32 in one call, starting from its initial value.
 */
#include "Module/Cloud/Common/Crc32.h"

#include <zlib.h>

std::uint32_t Crc32(const char* data, int length)
{
    if (!data || length <= 0)
        return 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(length));
    return static_cast<std::uint32_t>(crc);
}
