#pragma once

#include "video/exporter/PacketSink.h"

#include <memory>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace vvideo {

// FFmpeg's H.264 encoder (Main profile, yuv420p, a key frame every 30
// frames) at a bit rate and frame rate; its time base is 1 / frame rate and
// its headers go into the extradata. It carries no colour description: the
// metadata filter writes that.
class H264Encoder
{
public:
    static constexpr int kGopSize = 30;

    // Null when there is no H.264 encoder, a size is odd or the encoder
    // refuses the settings.
    static std::unique_ptr<H264Encoder> Create(int width, int height, int bitRate, int frameRate);
    ~H264Encoder();
    H264Encoder(const H264Encoder&) = delete;
    H264Encoder& operator=(const H264Encoder&) = delete;

    // Sends the frame and hands every packet it yields to the sink.
    bool Encode(const AVFrame* frame, PacketSink sink);
    // Drains the encoder into the sink; no frame may follow.
    bool Flush(PacketSink sink);
    const AVCodecContext* Context() const { return m_context; }

private:
    H264Encoder() = default;

    AVCodecContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
};

} // namespace vvideo
