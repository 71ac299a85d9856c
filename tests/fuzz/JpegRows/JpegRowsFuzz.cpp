// The JPEG row decoder: one decoder takes every input in turn, as the
// camera code uses it, and a failure never ends the process.
#include "imageprocessing/vimagejpegrows/JpegRowDecoder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static vimage::libjpeg::JpegRowDecoder decoder;
    BiString jpeg;
    if (size > 0)
        jpeg.Append(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    BiString pixels;
    decoder.Load(&jpeg);
    decoder.Decompress(jpeg, pixels);
    return 0;
}
