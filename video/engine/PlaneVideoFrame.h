#pragma once

#include "video/engine/IVideoFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vvideo {

// A frame whose planes live in memory: what synthetic sources build.
class PlaneVideoFrame : public IVideoFrame
{
public:
    PlaneVideoFrame(int width, int height, int formatKind, int64_t timeUs = 0, int64_t index = 0);

    // Appends a plane of rows of lineSize bytes; a line size that is not
    // positive makes the plane not count.
    void AddPlane(std::vector<uint8_t> bytes, int lineSize);

    int GetPlaneCount() const override;
    int GetLineSize(int plane) const override;
    const uint8_t* GetPlaneData(int plane) const override;
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    int64_t GetDataSize() const override;
    int64_t GetTime() const override { return m_timeUs; }
    int64_t GetIndex() const override { return m_index; }
    int GetFormatKind() const override { return m_formatKind; }
    int GetPixelFormat() const override { return -1; }

private:
    struct Plane
    {
        std::vector<uint8_t> bytes;
        int lineSize = 0;
    };

    int m_width = 0;
    int m_height = 0;
    int m_formatKind = 0;
    int64_t m_timeUs = 0;
    int64_t m_index = 0;
    std::vector<Plane> m_planes;
};

} // namespace vvideo
