#pragma once

#include <cstdint>

namespace vvideo {

// Description of an opened video.
class IVideoInfo
{
public:
    virtual ~IVideoInfo() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Quarter turns (0..3) the video is shown turned counter-clockwise.
    virtual int Orientation() const = 0;
    virtual int64_t FrameCount() const = 0;
};

} // namespace vvideo
