#pragma once

#include <cstdint>

namespace vvideo {

// The plane layout of a decoded frame: what the converter, the players and
// the video widget switch on instead of reading decoder pixel formats.
namespace FrameFormatKind {
enum Value : int
{
    Unknown = 0,  // no layout of its own; needs a converter
    Yuv420 = 1,   // Y, U, V planes; chroma at half width and height
    Yuv422 = 2,   // Y, U, V planes; chroma at half width, full height
    Yuv444 = 3,   // Y, U, V planes, all full size
    YuvAlpha = 4, // planar YUV with alpha at another depth or subsampling; needs a converter
    Yuva420 = 5,  // as 4:2:0 plus a full-size alpha plane
    Nv12 = 6,     // Y plane, then interleaved U,V pairs at half size
    Nv21 = 7,     // Y plane, then interleaved V,U pairs at half size
    Rgb24 = 8,    // one plane, three bytes per pixel, red first
    Argb = 9,     // one plane, four bytes per pixel, alpha first
};
} // namespace FrameFormatKind

// A decoded frame. Planes 0..7 may be asked for; a plane counts when its
// line size is positive, and its data holds its rows LineSize bytes apart.
class IVideoFrame
{
public:
    virtual ~IVideoFrame() = default;

    virtual int GetPlaneCount() const = 0;
    virtual int GetLineSize(int plane) const = 0;
    virtual const uint8_t* GetPlaneData(int plane) const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The byte size of a three-plane 4:2:0 picture with these line sizes:
    // height x line 0 + ((height + 1) / 2) x (line 1 + line 2).
    virtual int64_t GetDataSize() const = 0;
    // Microseconds from the stream's best-effort timestamp.
    virtual int64_t GetTime() const = 0;
    // Position in the reader's frame index; -1 after its last entry.
    virtual int64_t GetIndex() const = 0;
    // A FrameFormatKind value.
    virtual int GetFormatKind() const = 0;
    // The decoder's pixel format; -1 for frames of other producers.
    virtual int GetPixelFormat() const = 0;
};

} // namespace vvideo
