#pragma once

#include "tests/support/VideoColourTables.h"

#include <cstdint>
#include <vector>

namespace vvideo_test {

// The Y'CbCr-to-sRGB table of a description, cell (Cr << 16) | (Cb << 8) | Y
// holding red, green, blue, built on a few threads.
inline std::vector<uint8_t> MakeFrameTable(const vvideo::ColorDescription& description)
{
    return velmora_test::InverseColourTable(description);
}

} // namespace vvideo_test
