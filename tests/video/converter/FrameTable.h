#pragma once

#include "video/colormath/VideoColorMath.h"

#include <cstdint>
#include <thread>
#include <vector>

namespace vvideo_test {

// The Y'CbCr-to-sRGB table of a description, cell (Cr << 16) | (Cb << 8) | Y
// holding red, green, blue, built on a few threads.
inline std::vector<uint8_t> MakeFrameTable(const vvideo::ColorDescription& description)
{
    std::vector<uint8_t> table(size_t(256) * 256 * 256 * 3);
    std::vector<std::thread> workers;
    const int threads = 4;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&table, &description, t] {
            for (int cr = t; cr < 256; cr += threads)
                for (int cb = 0; cb < 256; ++cb)
                    for (int y = 0; y < 256; ++y) {
                        const vvideo::Byte3 rgb
                            = vvideo::YCbCrToRgb({{uint8_t(y), uint8_t(cb), uint8_t(cr)}}, description);
                        uint8_t* cell = table.data() + ((size_t(cr) << 16 | size_t(cb) << 8 | size_t(y)) * 3);
                        cell[0] = rgb[0];
                        cell[1] = rgb[1];
                        cell[2] = rgb[2];
                    }
        });
    for (std::thread& worker : workers)
        worker.join();
    return table;
}

} // namespace vvideo_test
