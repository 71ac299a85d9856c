#pragma once

#include "video/engine/ColorTable.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/PlaneVideoFrame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A table that shows Y, U and V as red, green and blue, so a pixel read
// back names the plane bytes that reached it.
inline std::shared_ptr<vvideo::ColorTable> PassThroughTable()
{
    static const std::shared_ptr<vvideo::ColorTable> table = [] {
        std::vector<uint8_t> bytes(vvideo::ColorTable::ByteCount);
        uint8_t* out = bytes.data();
        for (int v = 0; v < 256; ++v)
            for (int u = 0; u < 256; ++u)
                for (int y = 0; y < 256; ++y) {
                    *out++ = uint8_t(y);
                    *out++ = uint8_t(u);
                    *out++ = uint8_t(v);
                }
        return vvideo::ColorTable::FromBytes(std::move(bytes));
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

class FixedVideoInfo : public vvideo::IVideoInfo
{
public:
    FixedVideoInfo(int width, int height, int orientation)
        : m_width(width)
        , m_height(height)
        , m_orientation(orientation)
    {
    }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int Orientation() const override { return m_orientation; }
    int64_t FrameCount() const override { return 100; }

private:
    int m_width;
    int m_height;
    int m_orientation;
};
