#pragma once

#include <memory>

struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;
struct AVStream;

namespace vstreams {
class IStream;
}

namespace vvideo {

class StreamIO;

// FFmpeg's MP4 muxer with one video stream, writing through a stream of
// ours; it never opens a file and never closes or truncates the stream.
class Mp4Muxer
{
public:
    // Null when the output is empty or FFmpeg refuses. The stream takes the
    // encoder's parameters and the time base 1 / frame rate.
    static std::unique_ptr<Mp4Muxer> Create(std::shared_ptr<vstreams::IStream> output, const AVCodecContext* codec,
                                            int frameRate);
    ~Mp4Muxer();
    Mp4Muxer(const Mp4Muxer&) = delete;
    Mp4Muxer& operator=(const Mp4Muxer&) = delete;

    bool WriteHeader();
    // A packet in the codec's time base, one frame long.
    bool Write(AVPacket* packet, const AVCodecContext* codec);
    bool WriteTrailer();
    AVStream* Stream() const { return m_stream; }

private:
    Mp4Muxer() = default;

    AVFormatContext* m_format = nullptr;
    AVStream* m_stream = nullptr; // owned by m_format
    std::unique_ptr<StreamIO> m_io;
};

} // namespace vvideo
