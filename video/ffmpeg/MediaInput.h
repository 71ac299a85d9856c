#pragma once

#include "video/ffmpeg/StreamIO.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

namespace vstreams {
class IStream;
}

namespace vvideo {

// The decoder context of one stream, with its thread option or hardware
// device.
class VideoDecoder
{
public:
    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Threads: 0 automatic, more than 0 that many, less than 0 no option at
    // all. Hardware asks for D3D11VA decoding, which has no software
    // fallback: without it the open fails.
    bool Open(const AVCodecParameters* parameters, int threads, bool hardware);
    void Release();
    AVCodecContext* Context() const { return m_context; }

    // The options the decoder gets for a thread count; null for none.
    static AVDictionary* ThreadOptions(int threads);

private:
    AVCodecContext* m_context = nullptr;
    AVBufferRef* m_hardwareDevice = nullptr;
};

// A container opened over a stream, with its first video stream's decoder.
class MediaInput
{
public:
    MediaInput() = default;
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    // The stream must be open, not empty and at position 0.
    bool Open(std::shared_ptr<vstreams::IStream> stream, int decoderThreads, bool hardware);
    void Close();

    AVFormatContext* Format() const { return m_format; }
    AVCodecContext* Codec() const { return m_decoder ? m_decoder->Context() : nullptr; }
    AVStream* Stream() const { return m_format && m_streamIndex >= 0 ? m_format->streams[m_streamIndex] : nullptr; }
    int StreamIndex() const { return m_streamIndex; }

private:
    AVFormatContext* m_format = nullptr;
    std::unique_ptr<StreamIO> m_io;
    std::unique_ptr<VideoDecoder> m_decoder;
    int m_streamIndex = -1;
};

} // namespace vvideo
