#pragma once

#include <cstdint>

// The combined record of one Intel sample that complex-frame listeners
// receive. The pointers stay valid only during the call. A live camera
// gives R, G, B colour bytes; a recorded stream gives B, G, R, A. The UV
// map is null for recorded streams.
struct ComplexFrame
{
    const std::uint8_t* colour = nullptr;
    const std::uint16_t* depth = nullptr;
    const std::uint8_t* colourMappedToDepth = nullptr; // B, G, R, A per depth pixel
    const void* reserved = nullptr;                    // always null
    const float* inverseUVMap = nullptr;               // (x, y) per colour pixel
    const float* uvMap = nullptr;                      // (x, y) per depth pixel
    std::int32_t colourWidth = 0;
    std::int32_t colourHeight = 0;
    std::int32_t colourBytes = 0;
    std::int32_t depthWidth = 0;
    std::int32_t depthHeight = 0;
    std::int32_t depthBytes = 0;
    std::int32_t inverseUVBytes = 0;
    std::int32_t uvBytes = 0;
    std::int32_t mappedColourBytes = 0;
};
