// Gzip decompression of arbitrary bytes: fails or succeeds, never crashes.
#include "Sources/Utils/Gzip/Gzip.h"

#include <cstdint>
#include <cstddef>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QByteArray output;
    if (Gzip::Decompress(input, output)) {
        QByteArray again;
        Gzip::Compress(output, again);
    }
    return 0;
}
