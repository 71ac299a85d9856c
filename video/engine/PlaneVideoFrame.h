#pragma once

#include "video/engine/IVideoFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vvideo {

// A frame whose planes live in memory: what decoders hand over after
// copying, and what synthetic sources build.
class PlaneVideoFrame : public IVideoFrame
{
public:
    PlaneVideoFrame(int width, int height, int pixelFormat);

    // Appends a plane of rows of lineSize bytes; a line size that is not
    // positive makes the plane not count.
    void AddPlane(std::vector<uint8_t> bytes, int lineSize);

    int PlaneCount() const override;
    const uint8_t* PlaneData(int plane) const override;
    int LineSize(int plane) const override;
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int PixelFormat() const override { return m_pixelFormat; }

private:
    struct Plane
    {
        std::vector<uint8_t> bytes;
        int lineSize = 0;
    };

    int m_width = 0;
    int m_height = 0;
    int m_pixelFormat = 0;
    std::vector<Plane> m_planes;
};

} // namespace vvideo
