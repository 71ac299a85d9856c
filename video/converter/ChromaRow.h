#pragma once

#include <cstdint>

namespace vvideo {
namespace layouts {

// Where the chroma samples of one output row come from.
struct ChromaRow
{
    const uint8_t* cb = nullptr;
    const uint8_t* cr = nullptr;
    int step = 1;  // bytes between samples
    int shift = 0; // column shift: 1 for half-width chroma
};

} // namespace layouts
} // namespace vvideo
