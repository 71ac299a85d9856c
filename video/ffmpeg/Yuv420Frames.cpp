/*
 * Allocates yuv420p frames, either raw or in an owning holder, and fills them from packed
 * three-byte pixels by table lookup instead of computing the colour conversion. The filler writes
 * only into a frame that already has the image's size and this layout.
 */
#include "video/ffmpeg/Yuv420Frames.h"

#include "imageprocessing/vimage/IImage.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace vvideo {

bool AllocateYuv420Frame(AVFrame** frame, int width, int height)
{
    if (!frame)
        return false;
    *frame = av_frame_alloc();
    if (!*frame)
        return false;
    (*frame)->format = AV_PIX_FMT_YUV420P;
    (*frame)->width = width;
    (*frame)->height = height;
    // An alignment of 0 lets FFmpeg choose the row padding, so rows must be stepped by linesize,
    // not by width.
    return av_frame_get_buffer(*frame, 0) >= 0;
}

AVFramePtr AllocateYuv420Frame(int width, int height)
{
    AVFrame* raw = nullptr;
    const bool allocated = AllocateYuv420Frame(&raw, width, height);
    // The holder takes the raw pointer before the result is checked, so a frame whose buffer
    // failed is freed by the reset.
    AVFramePtr frame(raw);
    if (!allocated)
        frame.reset();
    return frame;
}

void FreeFrame(AVFrame** frame)
{
    av_frame_free(frame);
}

bool FillYuv420FromTable(AVFrame* frame, const std::shared_ptr<vimage::IImage>& image,
                         const std::vector<uint8_t>& table)
{
    if (!frame || !image || table.size() != kYuvTableBytes)
        return false;
    const uint8_t* pixels = image->LockData();
    const size_t dataSize = image->DataSize();
    const int width = image->Width();
    const int height = image->Height();
    const int bytesPerPixel = image->BytesPerPixel();
    bool written = false;
    // av_frame_make_writable comes last because it may move the data to a new buffer. The plane
    // pointers are therefore read only after it, and a mismatch found earlier leaves the frame
    // alone.
    if (width == frame->width && height == frame->height && width > 0 && height > 0 && bytesPerPixel == 3
        && dataSize != 0 && pixels && frame->format == AV_PIX_FMT_YUV420P && av_frame_make_writable(frame) >= 0) {
        uint8_t* planeY = frame->data[0];
        uint8_t* planeU = frame->data[1];
        uint8_t* planeV = frame->data[2];
        for (int i = 0; i < height; ++i) {
            const uint8_t* row = pixels + size_t(i) * size_t(width) * 3;
            uint8_t* rowY = planeY + ptrdiff_t(i) * frame->linesize[0];
            // Two picture rows share one chroma row. A height of 5 uses chroma rows 0 to 2,
            // matching the rounded-up chroma size.
            uint8_t* rowU = planeU + ptrdiff_t(i / 2) * frame->linesize[1];
            uint8_t* rowV = planeV + ptrdiff_t(i / 2) * frame->linesize[2];
            for (int j = 0; j < width; ++j) {
                const uint8_t* pixel = row + size_t(j) * 3;
                // Pixel bytes 1, 2, 3 give entry 66051, at byte offset 198153. The size check at
                // the top keeps even 255, 255, 255 inside the table.
                const uint8_t* entry = table.data() + ((size_t(pixel[0]) * 256 + pixel[1]) * 256 + pixel[2]) * 3;
                rowY[j] = entry[0];
                rowU[j / 2] = entry[1];
                rowV[j / 2] = entry[2];
            }
        }
        written = true;
    }
    // Reached whether or not the checks passed, so every LockData is paired with an unlock.
    image->UnlockData();
    return written;
}

} // namespace vvideo
