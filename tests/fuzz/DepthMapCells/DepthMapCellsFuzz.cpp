// Depth maps of spline cells (width, height, cells of keys, cell indices):
// loaded, searched, filled and written again.
#include "Sources/Calibration/DepthMaps/RecDepthMap.h"
#include "tests/fuzz/support/FuzzInput.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = velmorafuzz::WriteInputFile(data, size, "cells.ddm");
    RecDepthMap map(RecDeviceInfo("fuzz", RecDeviceInfo::DeviceType::Intel));
    if (!map.Load(path))
        return 0;
    if (map.PixelCount() != map.Width() * map.Height())
        std::abort();
    for (int i = 0; i < map.PixelCount(); ++i)
        if (map.CellIndex(i) < -1 || map.CellIndex(i) >= map.CellCount())
            std::abort();
    // The searches visit the whole grid: keep them to small maps.
    if (map.PixelCount() <= 4096) {
        map.FindNearest(map.Width() / 2, map.Height() / 2);
        map.FindNearest(-3, map.Height() + 3);
        map.FillHoles();
    }
    const std::string written = velmorafuzz::WriteInputFile(nullptr, 0, "cells.out");
    RecDepthMap::Save(map, written);
    RecDepthMap again(map.Info());
    if (!again.Load(written) || again.CellCount() != map.CellCount())
        std::abort();
    return 0;
}
