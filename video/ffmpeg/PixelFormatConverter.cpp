/*
 * Converts decoded frames to another pixel format through one swscale context that is made in the
 * constructor and reused by each Convert call. A context that could not be made stays null, and
 * Convert then returns an empty frame.
 */
#include "video/ffmpeg/PixelFormatConverter.h"

#include "video/ffmpeg/FrameWrap.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace vvideo {

PixelFormatConverter::PixelFormatConverter(int sourceFormat, int targetFormat, int width, int height,
                                           AVRational timeBase)
    : m_sourceFormat(sourceFormat)
    , m_targetFormat(targetFormat)
    , m_timeBase(timeBase)
    , m_width(width)
    , m_height(height)
{
    m_context = sws_getContext(width, height, AVPixelFormat(sourceFormat), width, height, AVPixelFormat(targetFormat),
                               SWS_POINT, nullptr, nullptr, nullptr);
}

PixelFormatConverter::~PixelFormatConverter()
{
    sws_freeContext(m_context);
}

SharedVideoFrame PixelFormatConverter::Convert(const AVFrame* source, int64_t index) const
{
    if (!m_context || !source || source->format != m_sourceFormat)
        return {};
    // The context was made for one size; another would be read outside its planes.
    if (source->width != m_width || source->height != m_height)
        return {};
    // The new frame takes the converter's time base, so the timestamp copied from the source below
    // is read in the stream's units.
    auto frame = std::make_shared<FrameWrap>(m_timeBase);
    if (!frame->Frame() || frame->AllocateBuffer(m_targetFormat, source->width, source->height) < 0)
        return {};
    AVFrame* target = frame->Frame();
    const int rows = sws_scale(m_context, source->data, source->linesize, 0, source->height, target->data,
                               target->linesize);
    // swscale writes only pixels, so the timestamps must be copied separately. A row count below
    // the full height means an incomplete picture, which is dropped.
    if (rows != source->height || av_frame_copy_props(target, source) < 0)
        return {};
    frame->SetIndex(index);
    return frame;
}

} // namespace vvideo
