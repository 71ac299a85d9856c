#pragma once

#include "imageprocessing/vimagecodecs/EmptyParamsCodecs.h"

// The library's own raw layout, little-endian without alignment:
//   0  u32 width
//   4  u32 height
//   8  u32 bytes per pixel (1, 3 or 4)
//  12  u64 data size = width x height x bytes per pixel
//  20  the pixel rows, top to bottom, channels B, G, R(, A)
namespace vimage {

constexpr int kRawHeaderSize = 20;

class RawEncoderImp : public EncoderWithEmptyParams
{
public:
    // 20 + data size, or 0 (stream back at its start) when any byte is
    // refused or the image has no pixels.
    size_t Encode(const IImage& image, std::shared_ptr<vstreams::IStream> stream) override;
    const char* Extension() const override { return "raw"; }
};

class RawDecoderImp : public DecoderWithEmptyParams
{
public:
    // `size` is not used: the header tells the length. Empty, with the
    // stream back at the header, for a short header, a layout other than
    // 1, 3 or 4 bytes per pixel with positive sides, a data size other than
    // width x height x bytes per pixel, or one larger than the stream holds.
    std::shared_ptr<IImage> Decode(std::shared_ptr<vstreams::IStream> stream, size_t size) override;
    const char* Extension() const override { return "raw"; }
};

std::shared_ptr<IImageEncoder> CreateRawEncoder();
std::shared_ptr<IImageDecoder> CreateRawDecoder();

} // namespace vimage
