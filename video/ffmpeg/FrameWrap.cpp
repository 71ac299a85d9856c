/*
 * Gives the engine one view of an AVFrame: its planes, size, time and layout kind. A producer
 * fills the frame after construction, through AllocateBuffer or by handing Frame() to FFmpeg, and
 * the getters then read straight from it. The constructor leaves the frame null when its
 * allocation fails, so the getters that read it answer 0, null or -1 in that case. Times pass
 * through 128-bit arithmetic that saturates, and layout kinds come from one lookup table.
 */
#include "video/ffmpeg/FrameWrap.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <limits>
#include <unordered_map>

namespace vvideo {

namespace {

// Built on the first call and only read afterwards; the language lets a single thread do the
// building while others wait. The YUVJ formats share a kind with their plain counterparts because
// their planes are laid out alike. YUVA420P has a kind of its own, apart from the other alpha
// formats.
const std::unordered_map<int, int>& KindTable()
{
    static const std::unordered_map<int, int> table = {
        {AV_PIX_FMT_YUV420P, FrameFormatKind::Yuv420},
        {AV_PIX_FMT_YUVJ420P, FrameFormatKind::Yuv420},
        {AV_PIX_FMT_YUV422P, FrameFormatKind::Yuv422},
        {AV_PIX_FMT_YUVJ422P, FrameFormatKind::Yuv422},
        {AV_PIX_FMT_YUV444P, FrameFormatKind::Yuv444},
        {AV_PIX_FMT_YUVJ444P, FrameFormatKind::Yuv444},
        {AV_PIX_FMT_YUVA422P, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA444P, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA420P9BE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA420P9LE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA422P9BE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA422P9LE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA444P9BE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA444P9LE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA420P10BE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA420P10LE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA422P10BE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA422P10LE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA444P10BE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA444P10LE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA420P16BE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA420P16LE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA422P16BE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA422P16LE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA444P16BE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA444P16LE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA422P12BE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA422P12LE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA444P12BE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA444P12LE, FrameFormatKind::YuvAlpha},
        {AV_PIX_FMT_YUVA420P, FrameFormatKind::Yuva420},
        {AV_PIX_FMT_NV12, FrameFormatKind::Nv12},
        {AV_PIX_FMT_NV21, FrameFormatKind::Nv21},
    };
    return table;
}

} // namespace

int FormatKindOf(int pixelFormat)
{
    // A pixel format missing from the table, including the -1 that GetPixelFormat gives without a
    // frame, ends as Unknown.
    const auto& table = KindTable();
    const auto found = table.find(pixelFormat);
    return found == table.end() ? FrameFormatKind::Unknown : found->second;
}

int64_t SaturatedMulDiv(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    // Two 64-bit factors fit 127 bits; the quotient is then clamped.
    __extension__ using Wide = __int128;
    // Dividing last keeps the precision: 1000000 x 45000 / 90000 gives 500000, while dividing
    // first would give 11 x 45000 = 495000.
    const Wide quotient = Wide(a) * Wide(b) / Wide(c);
    if (quotient > Wide(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    if (quotient < Wide(std::numeric_limits<int64_t>::min()))
        return std::numeric_limits<int64_t>::min();
    return int64_t(quotient);
}

int64_t TimestampToMicroseconds(AVRational timeBase, int64_t timestamp)
{
    // The numerator is widened before the multiplication, as a 32-bit product would overflow from
    // a numerator of 2148 on.
    return SaturatedMulDiv(int64_t(timeBase.num) * 1000000, timestamp, timeBase.den);
}

FrameWrap::FrameWrap(AVRational timeBase)
    : m_frame(av_frame_alloc())
    , m_timeBase(timeBase)
{
}

FrameWrap::~FrameWrap()
{
    av_frame_free(&m_frame);
}

int FrameWrap::AllocateBuffer(int format, int width, int height)
{
    if (!m_frame)
        return AVERROR(ENOMEM);
    // av_frame_get_buffer sizes the planes from these three fields, so they must be set before it.
    // Its alignment of 0 lets FFmpeg choose, so a line can be longer than the picture is wide.
    m_frame->format = format;
    m_frame->width = width;
    m_frame->height = height;
    return av_frame_get_buffer(m_frame, 0);
}

int FrameWrap::GetPlaneCount() const
{
    if (!m_frame)
        return 0;
    int count = 0;
    // A plane counts when its line size is positive: YUV420P gives 3, NV12 gives 2 and a frame
    // without buffers 0.
    for (int plane = 0; plane < AV_NUM_DATA_POINTERS; ++plane)
        if (m_frame->linesize[plane] > 0)
            ++count;
    return count;
}

int FrameWrap::GetLineSize(int plane) const
{
    return m_frame && plane >= 0 && plane < AV_NUM_DATA_POINTERS ? m_frame->linesize[plane] : 0;
}

const uint8_t* FrameWrap::GetPlaneData(int plane) const
{
    return m_frame && plane >= 0 && plane < AV_NUM_DATA_POINTERS ? m_frame->data[plane] : nullptr;
}

int FrameWrap::GetWidth() const
{
    return m_frame ? m_frame->width : 0;
}

int FrameWrap::GetHeight() const
{
    return m_frame ? m_frame->height : 0;
}

int64_t FrameWrap::GetDataSize() const
{
    if (!m_frame)
        return 0;
    const int64_t height = m_frame->height;
    // Planes 1 and 2 count half the rows, rounded up. With 1080 rows and line sizes 1920, 960 and
    // 960 this is 2073600 + 540 x 1920 = 3110400. Padding at the line ends is included.
    return height * m_frame->linesize[0] + ((height + 1) / 2) * (int64_t(m_frame->linesize[1]) + m_frame->linesize[2]);
}

int64_t FrameWrap::GetTime() const
{
    return m_frame ? TimestampToMicroseconds(m_timeBase, m_frame->best_effort_timestamp) : 0;
}

int FrameWrap::GetFormatKind() const
{
    return FormatKindOf(GetPixelFormat());
}

int FrameWrap::GetPixelFormat() const
{
    return m_frame ? m_frame->format : -1;
}

} // namespace vvideo
