#pragma once

#include "video/ffmpeg/Yuv420Frames.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vimage {
class IImageArray;
}

namespace vvideo {

// Turns the images of an array, one at a time, into the yuv420p frame the
// H.264 encoder takes, through an sRGB-to-Y'CbCr table (one look-up per
// pixel). The frame has image 0's size and is refilled for every image.
class EncoderFrameSource
{
public:
    // Empty when the array is missing or empty, the table is not exactly
    // kYuvTableBytes long, image 0 is missing or its frame cannot be made.
    // The table is copied.
    static std::unique_ptr<EncoderFrameSource> Create(std::shared_ptr<vimage::IImageArray> images,
                                                      const std::vector<uint8_t>& table);

    // The one frame, holding image `index`; null when that image is missing,
    // has another size or is not three bytes a pixel. Send it to the encoder
    // before asking for the next one.
    AVFrame* GetFrame(size_t index);
    int GetWidth() const;
    int GetHeight() const;

private:
    EncoderFrameSource(std::shared_ptr<vimage::IImageArray> images, std::vector<uint8_t> table, AVFramePtr frame);

    std::shared_ptr<vimage::IImageArray> m_images;
    const std::vector<uint8_t> m_table;
    AVFramePtr m_frame;
};

} // namespace vvideo
