#pragma once

#include "tests/video/engine/FixedVideo.h"
#include "video/converter/VideoFrameConverter.h"
#include "video/engine/PlaneVideoFrame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A table that shows Y, U and V as red, green and blue, so a pixel read
// back names the plane bytes that reached it.
inline vvideo::SharedVideoFrameConverter PassThroughTable()
{
    static const vvideo::SharedVideoFrameConverter table = [] {
        std::vector<uint8_t> bytes(vvideo::kFrameTableBytes);
        uint8_t* out = bytes.data();
        for (int v = 0; v < 256; ++v)
            for (int u = 0; u < 256; ++u)
                for (int y = 0; y < 256; ++y) {
                    *out++ = uint8_t(y);
                    *out++ = uint8_t(u);
                    *out++ = uint8_t(v);
                }
        return vvideo::CreateFrameConverter(nullptr, std::move(bytes));
    }();
    return table;
}

// Bytes of a width x height plane of bytesPerPixel, with a padded line.
inline std::vector<uint8_t> Plane(int width, int height, int bytesPerPixel, int lineSize,
                                  const std::function<std::vector<uint8_t>(int x, int y)>& pixel)
{
    std::vector<uint8_t> bytes(size_t(lineSize) * size_t(height), 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::vector<uint8_t> value = pixel(x, y);
            for (int i = 0; i < bytesPerPixel; ++i)
                bytes[size_t(y) * size_t(lineSize) + size_t(x * bytesPerPixel + i)] = value[size_t(i)];
        }
    return bytes;
}

// A square-pixel description of the given size and rotation.
inline std::shared_ptr<vvideo::VideoInfoImp> FixedVideoInfo(int width, int height, int rotation)
{
    return MakeFixedInfo(width, height, rotation, 100);
}
