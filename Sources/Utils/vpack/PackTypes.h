#pragma once

#include <cstdint>
#include <vector>

namespace vpack {

// The key of a bank record: the image size of its chunks.
struct RecordSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// How one bank name is cut into packs and subpacks. MiB values become byte
// limits held as int32, so a limit must stay below 2048 MiB.
struct PackParams
{
    // A subpack closes before a chunk that would make it larger; <= 0: none.
    int32_t subpackMaxSizeMB = 0;
    // Element i limits the packs of record i; missing or <= 0: no limit.
    std::vector<int32_t> packMaxSizeMB;
    // Index in record 0 of the first chunk of the first subpack.
    int32_t firstSubpackStart = 0;
    // Chunks in the first subpack; <= 0: no first subpack.
    int32_t firstSubpackImagesCount = 0;
};

} // namespace vpack
