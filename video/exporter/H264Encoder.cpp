/*
 * Wraps an FFmpeg H.264 encoder context and one reusable packet. Create sets the context up and
 * opens it; Encode then sends a frame and passes on whatever packets are ready, which may be none.
 * Flush has to come last, since it puts the encoder into draining.
 */
#include "video/exporter/H264Encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

namespace vvideo {

std::unique_ptr<H264Encoder> H264Encoder::Create(int width, int height, int bitRate, int frameRate)
{
    std::unique_ptr<H264Encoder> encoder(new H264Encoder());
    encoder->m_packet = av_packet_alloc();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!encoder->m_packet || !codec)
        return {};
    encoder->m_context = avcodec_alloc_context3(codec);
    AVCodecContext* context = encoder->m_context;
    // 4:2:0 H.264 needs even sizes; refused here, as libx264 would refuse
    // them, since its failed open leaks its settings.
    if (!context || frameRate <= 0 || width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0)
        return {};
    context->bit_rate = int64_t(bitRate);
    context->width = width;
    context->height = height;
    // One tick lasts one frame, so a frame's pts can be its index: at 25 frames a second, pts 50
    // is second 2.
    context->time_base = AVRational{1, frameRate};
    context->framerate = AVRational{frameRate, 1};
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->gop_size = kGopSize;
    if (context->priv_data)
        av_opt_set(context->priv_data, "profile", "main", 0);
    // MP4 keeps the parameter sets in the track's header, so they go to the extradata, not into
    // the key frames.
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, codec, nullptr) < 0)
        return {};
    return encoder;
}

H264Encoder::~H264Encoder()
{
    avcodec_free_context(&m_context);
    av_packet_free(&m_packet);
}

bool H264Encoder::Encode(const AVFrame* frame, PacketSink sink)
{
    // A null frame, as Flush sends, starts draining. Emptying the encoder after every send leaves
    // it room for the next frame.
    if (avcodec_send_frame(m_context, frame) < 0)
        return false;
    return DrainPackets([this](AVPacket* packet) { return avcodec_receive_packet(m_context, packet); }, m_packet,
                        sink);
}

bool H264Encoder::Flush(PacketSink sink)
{
    return Encode(nullptr, std::move(sink));
}

} // namespace vvideo
