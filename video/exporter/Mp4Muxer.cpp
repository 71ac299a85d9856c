#include "video/exporter/Mp4Muxer.h"

#include "video/ffmpeg/StreamIO.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace vvideo {

std::unique_ptr<Mp4Muxer> Mp4Muxer::Create(std::shared_ptr<vstreams::IStream> output, const AVCodecContext* codec,
                                           int frameRate)
{
    if (!output || !codec || frameRate <= 0)
        return {};
    std::unique_ptr<Mp4Muxer> muxer(new Mp4Muxer());
    muxer->m_io = StreamIO::Create(std::move(output), false);
    if (!muxer->m_io)
        return {};
    if (avformat_alloc_output_context2(&muxer->m_format, nullptr, "mp4", nullptr) < 0 || !muxer->m_format)
        return {};
    muxer->m_format->pb = muxer->m_io->Context();
    // Ours: the format context must not close or free it.
    muxer->m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    muxer->m_stream = avformat_new_stream(muxer->m_format, nullptr);
    if (!muxer->m_stream)
        return {};
    muxer->m_stream->id = int(muxer->m_format->nb_streams) - 1;
    muxer->m_stream->time_base = AVRational{1, frameRate};
    if (avcodec_parameters_from_context(muxer->m_stream->codecpar, codec) < 0)
        return {};
    return muxer;
}

Mp4Muxer::~Mp4Muxer()
{
    // The I/O context goes after the format context that still points at it.
    avformat_free_context(m_format);
    m_io.reset();
}

bool Mp4Muxer::WriteHeader()
{
    return avformat_write_header(m_format, nullptr) >= 0;
}

bool Mp4Muxer::Write(AVPacket* packet, const AVCodecContext* codec)
{
    // Every packet lasts one frame; without a duration the edit list of
    // the MP4 drops the last frame.
    packet->duration = 1;
    av_packet_rescale_ts(packet, codec->time_base, m_stream->time_base);
    packet->stream_index = m_stream->index;
    return av_interleaved_write_frame(m_format, packet) >= 0;
}

bool Mp4Muxer::WriteTrailer()
{
    return av_write_trailer(m_format) >= 0;
}

} // namespace vvideo
