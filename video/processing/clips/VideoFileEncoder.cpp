/*
 * Turns packed RGB24 pictures into a one-stream video file through FFmpeg. The constructor picks
 * the container and opens the file, InitVideo opens the codec and writes the header, and
 * WriteFrame converts a picture to YUV420P and passes it to Send, which moves finished packets
 * into the container. Finish drains the encoder, writes the trailer and closes the file; the
 * destructor does whatever of this is still to be done. The steps share m_lastResult, which
 * ErrorText puts into words, so a later step overwrites an earlier error.
 */
#include "video/processing/clips/VideoFileEncoder.h"

#include <QDebug>

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace vvideo {

namespace {

struct FrameDeleter
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

struct PacketDeleter
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// Without a buffer the frame's data pointers stay null for the caller to aim at its own pixels.
// The result is set on failure and by the buffer allocation; otherwise it keeps its old value.
FramePtr NewFrame(AVPixelFormat format, int width, int height, bool withBuffer, int& result)
{
    FramePtr frame(av_frame_alloc());
    if (!frame) {
        result = AVERROR(ENOMEM);
        return {};
    }
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (withBuffer) {
        // Rows are padded for alignment: a luma row 100 pixels wide takes 128 bytes. Code that
        // touches the planes must step by linesize, not by width.
        result = av_frame_get_buffer(frame.get(), 32);
        if (result < 0)
            return {};
    }
    return frame;
}

} // namespace

VideoFileEncoder::VideoFileEncoder(std::string fileName)
    : m_fileName(std::move(fileName))
{
    // With no container for the name the object stays closed: IsOpen is false and, as no FFmpeg
    // call has failed, ErrorText is empty.
    const AVOutputFormat* format = av_guess_format(nullptr, m_fileName.c_str(), nullptr);
    if (!format)
        return;
    m_lastResult = avformat_alloc_output_context2(&m_formatContext, format, nullptr, m_fileName.c_str());
    if (m_lastResult < 0 || !m_formatContext) {
        m_formatContext = nullptr;
        return;
    }
    m_stream = avformat_new_stream(m_formatContext, nullptr);
    m_lastResult = avio_open2(&m_formatContext->pb, m_fileName.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr);
    m_fileOpen = m_lastResult >= 0;
    m_finished = false;
    // Release skips a file that was never opened, so the context has to be freed here.
    if (!m_fileOpen) {
        avformat_free_context(m_formatContext);
        m_formatContext = nullptr;
        m_stream = nullptr;
    }
}

VideoFileEncoder::~VideoFileEncoder()
{
    WriteTrailerOnce();
    Release();
}

bool VideoFileEncoder::InitVideo(int codecChoice, int width, int height, int framesPerSecond, int64_t bitRate,
                                 const std::vector<std::pair<std::string, std::string>>& options)
{
    if (!m_fileOpen || m_encoderReady || width <= 0 || height <= 0 || framesPerSecond <= 0)
        return false;
    AVCodecID id = AV_CODEC_ID_NONE;
    switch (codecChoice) {
    case H264: id = AV_CODEC_ID_H264; break;
    case Mpeg4: id = AV_CODEC_ID_MPEG4; break;
    case Vp8: id = AV_CODEC_ID_VP8; break;
    default: id = m_formatContext->oformat->video_codec; break;
    }
    m_codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_encoder(id);
    if (!m_codec)
        return false;
    m_codecContext = avcodec_alloc_context3(m_codec);
    if (!m_codecContext)
        return false;
    m_codecContext->codec_id = id;
    m_codecContext->codec_type = AVMEDIA_TYPE_VIDEO;
    // A rejected option does not stop the setup: its result is replaced by that of avcodec_open2
    // further down.
    if (id == AV_CODEC_ID_H264) {
        for (const auto& option : options)
            m_lastResult = av_opt_set(m_codecContext->priv_data, option.first.c_str(), option.second.c_str(), 0);
        // Every frame a key frame: the clip is cut and looped by the networks.
        m_codecContext->gop_size = 1;
        m_codecContext->me_cmp |= 1;
        m_codecContext->me_subpel_quality = 7;
        m_codecContext->me_range = 10;
        m_codecContext->keyint_min = 1;
    }
    // Both sizes are the same, so the scaler changes the pixel format and nothing else.
    m_scaler = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P, SWS_FAST_BILINEAR,
                              nullptr, nullptr, nullptr);
    if (!m_scaler)
        return false;
    m_codecContext->width = width;
    m_codecContext->height = height;
    m_codecContext->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, which lets WriteFrame use the frame index as the timestamp: at 30
    // frames per second index 45 is shown at 1.5 seconds.
    m_timeBase = AVRational{1, framesPerSecond};
    m_codecContext->time_base = m_timeBase;
    m_codecContext->framerate = AVRational{framesPerSecond, 1};
    if (bitRate > 0)
        m_codecContext->bit_rate = bitRate;
    // Must be set before avcodec_open2, which then puts the codec headers into the context's
    // extradata; from there they are copied to the stream's parameters for the container header.
    if (m_formatContext->oformat->flags & AVFMT_GLOBALHEADER)
        m_codecContext->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    m_lastResult = avcodec_open2(m_codecContext, m_codec, nullptr);
    if (m_lastResult < 0)
        return false;
    if (!m_stream)
        return false;
    m_stream->time_base = m_timeBase;
    m_lastResult = avcodec_parameters_from_context(m_stream->codecpar, m_codecContext);
    if (m_lastResult < 0)
        return false;
    m_lastResult = avformat_write_header(m_formatContext, nullptr);
    m_encoderReady = m_lastResult >= 0;
    m_headerWritten = m_encoderReady;
    return m_encoderReady;
}

bool VideoFileEncoder::WriteFrame(const uint8_t* rgb, int64_t frameIndex)
{
    if (!m_encoderReady || m_finished || !rgb)
        return false;
    const int width = m_codecContext->width;
    const int height = m_codecContext->height;
    FramePtr source = NewFrame(AV_PIX_FMT_RGB24, width, height, false, m_lastResult);
    if (!source)
        return false;
    // Nothing is copied: the frame points into the caller's pixels, with an alignment of 1 giving
    // rows of exactly 3 x width bytes. The pixels must stay valid until sws_scale returns.
    m_lastResult = av_image_fill_arrays(source->data, source->linesize, rgb, AV_PIX_FMT_RGB24, width, height, 1);
    if (m_lastResult < 0)
        return false;
    FramePtr destination = NewFrame(AV_PIX_FMT_YUV420P, width, height, true, m_lastResult);
    if (!destination)
        return false;
    m_lastResult = sws_scale(m_scaler, source->data, source->linesize, 0, height, destination->data,
                             destination->linesize);
    if (m_lastResult < 0)
        return false;
    destination->pts = frameIndex;
    qDebug() << "Frame " << frameIndex << " was sent";
    const bool sent = Send(destination.get());
    if (sent)
        qDebug() << "Packet " << frameIndex << " was written to the file";
    return sent;
}

bool VideoFileEncoder::WriteFrames(const std::vector<const uint8_t*>& pictures)
{
    for (size_t k = 0; k < pictures.size(); ++k)
        if (!WriteFrame(pictures[k], int64_t(k)))
            return false;
    return true;
}

// Hands one frame to the encoder, or null to flush it, then writes out every packet that is ready.
// EAGAIN means the encoder wants more input and counts as success, even if no packet came out yet.
// A flush ends with AVERROR_EOF instead, so it returns false although all delayed packets were
// written.
bool VideoFileEncoder::Send(AVFrame* frame)
{
    if (!m_codecContext)
        return false;
    m_lastResult = avcodec_send_frame(m_codecContext, frame);
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (!packet)
        return false;
    for (;;) {
        av_packet_unref(packet.get());
        if (m_lastResult == 0)
            m_lastResult = avcodec_receive_packet(m_codecContext, packet.get());
        if (m_lastResult == AVERROR(EAGAIN))
            return true;
        if (m_lastResult < 0)
            return false;
        // One tick per packet before rescaling: with none the MP4's edit
        // list drops the last frame.
        packet->duration = 1;
        // Writing the header may change the stream's time base. MP4 turns 1/30 into 1/15360, so a
        // duration of 1 becomes 512.
        av_packet_rescale_ts(packet.get(), m_codecContext->time_base, m_stream->time_base);
        packet->stream_index = m_stream->index;
        m_lastResult = av_interleaved_write_frame(m_formatContext, packet.get());
        if (m_lastResult < 0)
            return false;
    }
}

void VideoFileEncoder::WriteTrailerOnce()
{
    if (m_finished || !m_headerWritten)
        return;
    if (Send(nullptr))
        qDebug() << "Delayed frame was sent";
    // Written whatever the flush returned, since a complete flush also ends in a negative result.
    m_lastResult = av_write_trailer(m_formatContext);
    qDebug() << "Trailer was written";
    m_finished = true;
}

bool VideoFileEncoder::Finish()
{
    if (!m_finished && m_headerWritten) {
        WriteTrailerOnce();
        // Leaves before Release, whose close would overwrite the trailer's error; the destructor
        // then closes the file.
        if (m_lastResult != 0)
            return false;
    }
    Release();
    return m_lastResult >= 0;
}

void VideoFileEncoder::Release()
{
    // The I/O handle lives inside the context, so it is closed first. Freeing the context also
    // frees the stream. The guards make a second call harmless, as when the destructor follows
    // Finish.
    if (m_fileOpen) {
        m_lastResult = avio_closep(&m_formatContext->pb);
        avformat_free_context(m_formatContext);
        m_formatContext = nullptr;
        m_fileOpen = false;
    }
    if (m_codecContext || m_scaler) {
        avcodec_free_context(&m_codecContext);
        sws_freeContext(m_scaler);
        m_scaler = nullptr;
        m_encoderReady = false;
    }
    m_stream = nullptr;
}

std::string VideoFileEncoder::ErrorText() const
{
    if (m_lastResult >= 0)
        return std::string();
    char buffer[256] = {};
    av_strerror(m_lastResult, buffer, sizeof buffer);
    return buffer;
}

} // namespace vvideo
