/*
 * Runs encoded packets through a bitstream filter that rewrites the colour fields in the H.264
 * headers, without re-encoding a picture. Create configures the filter from an output stream and
 * writes the changed parameters back, so it has to run before the muxer writes its header from
 * them. Filter and Flush then pass packets on through one reused packet.
 */
#include "video/exporter/H264MetadataFilter.h"

extern "C" {
#include <libavcodec/bsf.h>
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <string>

namespace vvideo {

int StreamColourCode(int code)
{
    return code == 0 ? 2 : code;
}

H264MetadataFilter::H264MetadataFilter()
    : m_packet(av_packet_alloc())
{
}

H264MetadataFilter::~H264MetadataFilter()
{
    av_bsf_free(&m_context);
    av_packet_free(&m_packet);
}

std::unique_ptr<H264MetadataFilter> H264MetadataFilter::Create(const ColorDescription& color,
                                                               AVStream* outputStream)
{
    std::unique_ptr<H264MetadataFilter> filter(new H264MetadataFilter());
    if (!filter->m_packet || !outputStream || !filter->Configure(color, outputStream))
        return {};
    return filter;
}

bool H264MetadataFilter::Configure(const ColorDescription& color, AVStream* outputStream)
{
    if (m_context)
        return false;
    const AVBitStreamFilter* kind = av_bsf_get_by_name("h264_metadata");
    if (!kind || av_bsf_alloc(kind, &m_context) < 0)
        return false;
    if (avcodec_parameters_copy(m_context->par_in, outputStream->codecpar) < 0)
        return false;
    m_context->time_base_in = outputStream->time_base;
    void* options = m_context->priv_data;
    if (color.range == 2 && av_opt_set(options, "video_full_range_flag", "1", 0) < 0)
        return false;
    // The matrix code skips StreamColourCode because 0 is a valid matrix code (identity), while a
    // primaries code of 0 is written as 2.
    if (av_opt_set(options, "colour_primaries", std::to_string(StreamColourCode(color.primaries)).c_str(), 0) < 0
        || av_opt_set(options, "transfer_characteristics", std::to_string(StreamColourCode(color.transfer)).c_str(), 0)
               < 0
        || av_opt_set(options, "matrix_coefficients", std::to_string(color.matrix).c_str(), 0) < 0)
        return false;
    if (av_bsf_init(m_context) < 0)
        return false;
    // The output parameters are filled in by the initialisation, so they can be copied back only
    // after it.
    if (avcodec_parameters_copy(outputStream->codecpar, m_context->par_out) < 0)
        return false;
    outputStream->time_base = m_context->time_base_out;
    return true;
}

bool H264MetadataFilter::Filter(AVPacket* packet, PacketSink sink)
{
    // On success the filter takes over the packet's contents and leaves it blank; the caller's
    // later unreference then does nothing. Null marks the end of the stream.
    if (av_bsf_send_packet(m_context, packet) < 0)
        return false;
    return DrainPackets([this](AVPacket* out) { return av_bsf_receive_packet(m_context, out); }, m_packet, sink);
}

bool H264MetadataFilter::Flush(PacketSink sink)
{
    return Filter(nullptr, std::move(sink));
}

} // namespace vvideo
