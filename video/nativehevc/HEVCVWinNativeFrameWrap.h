#pragma once

#include "video/engine/IVideoFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vvideo::win {

// An NV12 picture that owns copies of its two planes: Y of width x height
// bytes, then height / 2 rows of interleaved U and V (width bytes apart,
// (height rounded down to even) x (width / 2) bytes in all). It outlives
// the reader that made it.
class HEVCVWinNativeFrameWrap : public IVideoFrame
{
public:
    HEVCVWinNativeFrameWrap(std::vector<uint8_t> y, std::vector<uint8_t> uv, int64_t width, int64_t height,
                            int64_t time, int64_t index);

    int GetPlaneCount() const override { return 2; }
    int GetLineSize(int plane) const override;
    const uint8_t* GetPlaneData(int plane) const override;
    int GetWidth() const override { return int(m_width); }
    int GetHeight() const override { return int(m_height); }
    int64_t GetDataSize() const override { return int64_t(m_y.size() + m_uv.size()); }
    int64_t GetTime() const override { return m_time; }
    int64_t GetIndex() const override { return m_index; }
    int GetFormatKind() const override { return FrameFormatKind::Nv12; }
    int GetPixelFormat() const override { return -1; }

    // Bytes of the UV plane for a picture of that size.
    static size_t UvPlaneSize(int64_t width, int64_t height) { return size_t((height & ~int64_t(1)) * (width / 2)); }

private:
    std::vector<uint8_t> m_y;
    std::vector<uint8_t> m_uv;
    int64_t m_lineSizeY;
    int64_t m_lineSizeUv;
    int64_t m_width;
    int64_t m_height;
    int64_t m_time;
    int64_t m_index;
};

} // namespace vvideo::win
