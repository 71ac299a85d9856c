// Depth-distortion map files ("DDMF", width, height, coefficients) loaded
// into a store twice over a valid map, then corrected at its corners.
#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "tests/fuzz/support/FuzzInput.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = velmorafuzz::WriteInputFile(data, size, "map.ddm");
    const std::size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash);
    // The last 4 characters, the extension, are cut off: "/tmp/map.ddm" would give the folder
    // "/tmp" and the identifier "map".
    const std::string identifier = path.substr(slash + 1, path.size() - slash - 1 - 4);
    const RecDeviceInfo info(identifier, RecDeviceInfo::DeviceType::Intel);

    DepthDistortionStore store;
    DepthDistortionMap* map = store.FindOrMakeMap(identifier);
    if (!map)
        return 0;
    *map = DepthDistortionMap{1, 1, {0.0f, 0.0f, 1.0f}};
    store.LoadDdm(info, folder);
    // A map was stored under this identifier before loading, so one must still be found even when
    // the file is refused.
    const DepthDistortionMap* loaded = store.FindMap(identifier);
    if (!loaded)
        std::abort();
    // Each axis is tried just outside and on both edges: a height of 1 gives rows -1, 0, 0 and 1.
    for (int row : {-1, 0, loaded->height - 1, loaded->height})
        for (int column : {-1, 0, loaded->width - 1, loaded->width})
            store.Correct(identifier, column, row, 1000.0f);
    store.Clear();
    return 0;
}
