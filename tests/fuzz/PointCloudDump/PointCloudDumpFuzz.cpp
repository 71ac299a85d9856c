// Raw point-cloud dumps: header, point records and grid cells.
#include "recorder/RecPointCloud.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    RecPointCloud cloud;
    if (cloud.LoadDump(file)) {
        // Every cell a loaded dump holds names one of its points.
        for (int row = 0; row < cloud.height; ++row)
            for (int column = 0; column < cloud.width; ++column)
                if (cloud.GridIndexAt(column, row) >= cloud.GetPointCount())
                    __builtin_trap();
    }
    std::fclose(file);
    return 0;
}
