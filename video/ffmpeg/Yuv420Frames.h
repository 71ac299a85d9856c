#pragma once

extern "C" {
#include <libavutil/frame.h>
}

#include <cstdint>
#include <memory>
#include <vector>

namespace vimage {
class IImage;
}

namespace vvideo {

struct AVFrameDeleter
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using AVFramePtr = std::unique_ptr<AVFrame, AVFrameDeleter>;

// A yuv420p frame of the size into *frame. On a failed buffer the frame
// stays in *frame for the caller to free.
bool AllocateYuv420Frame(AVFrame** frame, int width, int height);
// The same as an owning holder; empty on any failure.
AVFramePtr AllocateYuv420Frame(int width, int height);
void FreeFrame(AVFrame** frame);

// Bytes of a table mapping every 24-bit pixel (b0 x 65536 + b1 x 256 + b2)
// to Y, U, V.
constexpr size_t kYuvTableBytes = size_t(256) * 256 * 256 * 3;

// Writes a three-byte-per-pixel image of the frame's size into a yuv420p
// frame through the table. Chroma is not averaged: the last pixel of each
// 2 x 2 block in scan order decides it. False, with the frame unchanged,
// for a null image, a table of another size, another size or layout.
bool FillYuv420FromTable(AVFrame* frame, const std::shared_ptr<vimage::IImage>& image,
                         const std::vector<uint8_t>& table);

} // namespace vvideo
