// The PNG-folder source's readers on arbitrary bytes: the first byte picks
// the frame index, a depth picture or a colour picture; the rest is the
// input. Each is read or refused with a reason, never a crash.
#include "Sources/Device/RealSense/PngFolder/PngFolderSource.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    std::string error;
    switch (data[0] % 3) {
    case 0: {
        std::vector<simscene::PngFrameEntry> entries;
        simscene::ParseFrameIndex(std::string(reinterpret_cast<const char*>(body), length), entries, error);
        break;
    }
    case 1: {
        std::vector<uint16_t> depth;
        int w = 0, h = 0;
        if (simscene::DecodeDepthPng(body, length, depth, w, h, error) && depth.size() != size_t(w) * h)
            __builtin_trap();
        break;
    }
    default: {
        std::vector<uint8_t> bgra;
        int w = 0, h = 0;
        if (simscene::DecodeColorPng(body, length, bgra, w, h, error) && bgra.size() != size_t(w) * h * 4)
            __builtin_trap();
        break;
    }
    }
    return 0;
}
