#pragma once

#include <cstdint>

namespace vvideo {

// Pixel layouts a decoded frame reports.
enum VideoPixelFormat : int
{
    VideoPixelFormatOther = 0,
    VideoPixelFormatYuv420 = 1,    // Y, U, V planes; chroma at half width and height
    VideoPixelFormatYuv422 = 2,    // Y, U, V planes; chroma at half width, full height
    VideoPixelFormatYuv444 = 3,    // Y, U, V planes, all full size
    VideoPixelFormatDecoderGroup = 4,
    VideoPixelFormatYuva420 = 5,   // as 4:2:0 plus a full-size alpha plane
    VideoPixelFormatNv12 = 6,      // Y plane, then interleaved U,V pairs at half size
    VideoPixelFormatBgr24 = 8,     // one plane, three bytes per pixel, blue first
    VideoPixelFormatArgb32 = 9,    // one plane, four bytes per pixel, alpha first
};

// A decoded frame. Planes with a positive line size count; the data of a
// plane holds height (or the plane's own height) rows of LineSize bytes.
class IVideoFrame
{
public:
    virtual ~IVideoFrame() = default;

    virtual int PlaneCount() const = 0;
    virtual const uint8_t* PlaneData(int plane) const = 0;
    virtual int LineSize(int plane) const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int PixelFormat() const = 0;
};

} // namespace vvideo
