#pragma once

#include "video/engine/VideoShared.h"

#include <cstdint>
#include <memory>

namespace vimage {
class IImage;
}

namespace vvideo {

// Turns decoded frames of one video into 8-bit blue, green, red (alpha)
// images through the video's Y'CbCr-to-sRGB table. Each conversion gives an
// empty pointer for frame layouts it does not take. Read-only once made:
// any number of threads may convert at once.
class IVideoFrameConverter
{
public:
    virtual ~IVideoFrameConverter() = default;

    // Packed red, green, blue frames.
    virtual std::shared_ptr<vimage::IImage> ConvertRgb24(const SharedVideoFrame& frame) const = 0;
    // Packed alpha, red, green, blue frames; four channels.
    virtual std::shared_ptr<vimage::IImage> ConvertArgb(const SharedVideoFrame& frame) const = 0;
    // Planar and semi-planar Y'CbCr; 4:2:0 with alpha is laid over white.
    virtual std::shared_ptr<vimage::IImage> ConvertYuv(const SharedVideoFrame& frame) const = 0;
    // 4:2:0 with alpha, keeping the alpha; four channels.
    virtual std::shared_ptr<vimage::IImage> ConvertYuva(const SharedVideoFrame& frame) const = 0;
    // One channel: the luma plane, or grey of packed RGB.
    virtual std::shared_ptr<vimage::IImage> ConvertGray(const SharedVideoFrame& frame) const = 0;
    // The table: 256 x 256 x 256 cells of red, green, blue; cell
    // (Cr << 16) | (Cb << 8) | Y' at byte 3 x cell.
    virtual uint64_t GetLutSize() const = 0;
    virtual const uint8_t* GetLutData() const = 0;
};

} // namespace vvideo
