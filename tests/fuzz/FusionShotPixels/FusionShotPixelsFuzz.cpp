// Shot bytes as a session or a device hands them in: the first byte picks
// the format and the image side, the rest are the bytes.
#include "Sources/Mesh/Fusion/FusionShotPixels.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int kFormats[] = {1, 3, 6, 7};
    const int format = kFormats[data[0] & 3];
    const int side = 1 + (data[0] >> 2);
    FusionShot shot = FusionShot::Default();
    shot.SetSize(side, side);
    if (fusionshots::DecodeShotPixels(data + 1, size - 1, format, shot)
        && shot.data.size() != static_cast<size_t>(side) * side * 4)
        std::abort();
    return 0;
}
